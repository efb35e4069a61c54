// The program's signal handling, in child processes given real signals and a
// real file-size limit: an ending signal removes the temporary files of the
// writes under way and still ends the program by that signal; a signal
// ignored from the start stays ignored; a write beyond the file-size limit
// fails with its reason instead of ending the program.
#include <gtest/gtest.h>

#include <QDir>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/ProgramSignals.h"
#include "tests/support/TestFolderFiles.h"

namespace {

class ProgramSignals : public ::testing::Test, protected TestFolderFiles {
 protected:
  // Runs `child` in a forked process and, once it has called its `ready`,
  // `parent` here with the child's id; returns the child's wait status. The
  // child ends with the status `child` returns, unless a signal ends it.
  static int Fork(const std::function<int(const std::function<void()>& ready)>& child,
                  const std::function<void(pid_t)>& parent) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipe[0]);
      ::_exit(child([&] {
        const char byte = 'r';
        if (::write(pipe[1], &byte, 1) != 1) ::_exit(100);
      }));
    }
    ::close(pipe[1]);
    char byte = 0;
    const bool ready = ::read(pipe[0], &byte, 1) == 1;
    ::close(pipe[0]);
    if (ready) parent(pid);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(ready) << "the child ended before it was ready, status " << status;
    return status;
  }
  // The folder's files, blank-separated.
  std::string Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(); }
};

TEST_F(ProgramSignals, AnEndingSignalRemovesTheTemporaryFilesAndStillEndsTheProgram) {
  const std::string old = Write("old.txt", "old");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const int status = Fork(
        [&](const std::function<void()>& ready) {
          HandleProgramSignals();
          // Two files on their way, one of them to replace an old one.
          AtomicFileWriter replacing(old), fresh(Path("new.txt"));
          if (!replacing.Write("half of the new") || !fresh.Write("half")) return 1;
          ready();
          for (;;) ::pause();
        },
        [&](pid_t child) { ::kill(child, signal); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Files(), "old.txt");
    EXPECT_EQ(Read(old), "old");
  }
}

TEST_F(ProgramSignals, ASignalIgnoredFromTheStartStaysIgnored) {
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const int status = Fork(
      [&](const std::function<void()>& ready) {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        HandleProgramSignals();
        AtomicFileWriter file(Path("new.txt"));
        ready();
        // The signal is on its way before this read can return.
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) return 2;
        return file.Write("all") && file.Commit() ? 0 : 3;
      },
      [&](pid_t child) {
        ::kill(child, SIGHUP);
        EXPECT_EQ(::write(go[1], "g", 1), 1);
      });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(Path("new.txt")), "all");
  ::close(go[0]);
  ::close(go[1]);
}

TEST_F(ProgramSignals, AWriteBeyondTheFileSizeLimitFailsWithItsReason) {
  const std::string old = Write("old.txt", "old");
  const int status = Fork(
      [&](const std::function<void()>& ready) {
        ::signal(SIGXFSZ, SIG_DFL);  // whatever the test was started with
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        HandleProgramSignals();
        ready();
        AtomicFileWriter file(old);
        if (file.Write(std::string(10000, 'x')) || file.Commit()) return 3;
        return file.ErrorText() == std::strerror(EFBIG) ? 0 : 4;
      },
      [](pid_t) {});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Files(), "old.txt");
  EXPECT_EQ(Read(old), "old");
}

}  // namespace
