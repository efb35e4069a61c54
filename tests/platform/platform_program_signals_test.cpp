// The program's signal handling, in child processes given real signals and a
// real file-size limit: an ending signal removes the temporary files of the
// writes under way and still ends the program by that signal; a signal
// ignored from the start stays ignored; a write beyond the file-size limit
// fails with its reason instead of ending the program; and both programs,
// started for real, handle the signals so from their start.
#include <gtest/gtest.h>

#include <QDir>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/ProgramSignals.h"
#include "tests/support/TestFolderFiles.h"
#include "tests/support/WaitLimit.h"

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

// A signal mask line of /proc/<pid>/status ("SigCgt:\t0000000000004a02"); 0
// when the process has gone.
std::uint64_t SignalMask(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1), nullptr, 16);
  }
  return 0;
}

constexpr std::uint64_t Bit(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST_F(ProgramSignals, BothProgramsHandleTheSignalsFromTheirStart) {
  for (const char* program : {"geodarix/geodarix", "sondarix/sondarix"}) {
    SCOPED_TRACE(program);
    const std::string path = std::string(VX_BINARY_DIR) + "/" + program;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not built in this tree";
    const std::string folder = Path(program);
    std::filesystem::create_directories(folder);
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Its own program folder, session root and home: nothing of the user's is touched.
      for (const char* name : {"GEODARIX_PROGRAM_DIR", "SONDARIX_PROGRAM_DIR", "VXN_ROOT", "HOME"}) {
        ::setenv(name, folder.c_str(), 1);
      }
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const std::uint64_t ending = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);
    PollUntil([&] { return (SignalMask(pid, "SigCgt") & ending) == ending; });
    EXPECT_EQ(SignalMask(pid, "SigCgt") & ending, ending);
    EXPECT_EQ(SignalMask(pid, "SigIgn") & Bit(SIGXFSZ), Bit(SIGXFSZ));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
}

}  // namespace
