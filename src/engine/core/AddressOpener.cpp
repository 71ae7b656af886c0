#include "engine/core/AddressOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <thread>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace fc {

namespace {
std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

bool AddressOpener::IsAcceptable(const std::string& a) {
  bool http = a.rfind("http://", 0) == 0, https = a.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  if (a.size() <= (https ? 8u : 7u)) return false;
  for (unsigned char ch : a)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

void AddressOpener::SetHandler(std::function<void(const std::string&)> handler) { Handler() = std::move(handler); }

bool AddressOpener::Open(const std::string& address) {
  if (!IsAcceptable(address)) {
    Log::Warning("address opener: refused \"" + address + "\" (only http and https addresses open)");
    return false;
  }
  if (Handler()) {
    Handler()(address);
    return true;
  }
#ifdef __EMSCRIPTEN__
  // In the browser a link opens in a new tab, which knows nothing of the
  // game's page (noopener); a pop-up blocker may keep it closed.
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return true;
#else
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("address opener: could not start xdg-open");
    return false;
  }
  // xdg-open may run for a long time (it can wait for the browser), so it is
  // not waited for here; a thread of its own reaps it whenever it ends, so
  // that no finished opener is left behind as a zombie.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
#endif
}

}  // namespace fc
