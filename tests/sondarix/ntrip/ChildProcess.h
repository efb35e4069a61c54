#pragma once
// A child process for the NTRIP tests and benchmarks (str2str as caster or
// client), started with posix_spawn and ended with a signal (SIGTERM unless
// told otherwise) when it goes out of scope. Not QProcess: Qt starts its
// children with clone(CLONE_VM | CLONE_VFORK), and the thread sanitizer's
// clone handling then runs in the parent's memory, after which it no longer
// sees the window thread's locks and reports races on every guarded value
// the NTRIP worker shares.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace ntriptest {

class ChildProcess {
 public:
  // Output and errors go to /dev/null.
  explicit ChildProcess(std::vector<std::string> args, int stopSignal = SIGTERM) : stopSignal_(stopSignal) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, stopSignal_);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when the program could not be run.
  bool Started() const { return pid_ > 0; }

 private:
  const int stopSignal_;
  pid_t pid_ = -1;
};

}  // namespace ntriptest
