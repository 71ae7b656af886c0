#pragma once
// Runs a program (no shell) with the given arguments and collects its exit
// status, stdout and stderr.

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace fctest {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

namespace detail {

// The child's stdout and stderr pipes, and its argv (program first).
struct Child {
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  std::vector<std::string> storage;
  std::vector<char*> argv;

  bool Open(const std::string& program, const std::vector<std::string>& args) {
    if (pipe(outPipe) != 0) return false;
    if (pipe(errPipe) != 0) {
      close(outPipe[0]);
      close(outPipe[1]);
      return false;
    }
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return true;
  }

  // After the start (pid -1 when it failed): reads both pipes until the child
  // closes them, waits for it, and closes our ends.
  void Collect(pid_t pid, ProgramResult& result) {
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid > 0) {
      pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
      std::string* sinks[2] = {&result.out, &result.err};
      int open = 2;
      while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
          if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
          char buf[4096];
          ssize_t n = read(fds[i].fd, buf, sizeof buf);
          if (n > 0) {
            sinks[i]->append(buf, static_cast<size_t>(n));
          } else {
            fds[i].fd = -1;
            --open;
          }
        }
      }
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    close(outPipe[0]);
    close(errPipe[0]);
  }
};

}  // namespace detail

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ProgramResult result;
  detail::Child child;
  if (!child.Open(program, args)) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child.outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, child.errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, child.outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, child.errPipe[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, child.argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  child.Collect(pid, result);
  return result;
}

// The same, with `inChild` run in the child just before the program starts
// (a resource limit, another user). A failing inChild ends the child with 127.
inline ProgramResult RunProgramWith(const std::string& program, const std::vector<std::string>& args,
                                    const std::function<bool()>& inChild) {
  ProgramResult result;
  detail::Child child;
  if (!child.Open(program, args)) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(child.outPipe[1], 1);
    dup2(child.errPipe[1], 2);
    close(child.outPipe[0]);
    close(child.errPipe[0]);
    if (!inChild()) _exit(127);
    execve(program.c_str(), child.argv.data(), environ);
    _exit(127);
  }
  child.Collect(pid, result);
  return result;
}

}  // namespace fctest
