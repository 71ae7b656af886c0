#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fc {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, Result* result) {
#ifdef __EMSCRIPTEN__
  // In a browser the saves are shared by every tab of the page, and no file
  // lock reaches past one tab: the page holds the browser's lock on them
  // (Web Locks, let go when the tab closes) and says here how it went.
  (void)dir;
  const int state = MAIN_THREAD_EM_ASM_INT({
    return Module.savesLock == "held" ? 1 : Module.savesLock == "taken" ? 0 : -1;
  });
  *result = state == 1 ? Result::Held : state == 0 ? Result::Taken : Result::Unusable;
  return state == 1 ? std::unique_ptr<DataDirLock>(new DataDirLock(-1)) : nullptr;
#endif
  // Close-on-exec: a browser started by the address opener must not keep the
  // lock after the game has ended.
  const std::string path = (dir / kFileName).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only directory may still hold one
  if (fd < 0) {
    *result = Result::Unusable;
    return nullptr;
  }
  int rc;
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    *result = taken ? Result::Taken : Result::Unusable;
    return nullptr;
  }
  *result = Result::Held;
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace fc
