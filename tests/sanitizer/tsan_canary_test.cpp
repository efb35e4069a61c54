// The thread sanitizer's canary: races planted on purpose, each run in a
// child process under the project's own suppressions file, must each be
// reported. A suppression broad enough to hide one of them hides the same
// race in the program's code, and the thread sanitizer run could then never
// fail. Built only in the thread sanitizer build.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* const kChildVariable = "VX_TSAN_CANARY_CHILD";
const char* const kSuppressions = VX_SOURCE_DIR "/tests/support/tsan_suppressions.txt";
// The sanitizer's exit status once it has reported.
const int kReportedExitCode = 66;

// Puts the window thread's access after the worker's without an ordering the
// sanitizer can see: relaxed atomics synchronise nothing for it, so each race
// is both certain to happen in this order and visible as a race.
class Steps {
 public:
  void Reach(int step) { step_.store(step, std::memory_order_relaxed); }
  void Await(int step) const {
    while (step_.load(std::memory_order_relaxed) < step) std::this_thread::yield();
  }

 private:
  std::atomic<int> step_{0};
};

bool InChild() { return std::getenv(kChildVariable) != nullptr; }

}  // namespace

// The races themselves; each runs only in a child started by the canary below.

TEST(CanaryRace, FillWhileTheWindowThreadReads) {
  if (!InChild()) GTEST_SKIP() << "run by TsanCanary";
  QByteArray shared(4096, 'a');
  Steps steps;
  std::thread worker([&] {
    shared.fill('b');
    steps.Reach(1);
  });
  steps.Await(1);
  const char seen = shared.constData()[100];  // unlocked
  worker.join();
  EXPECT_EQ(seen, 'b');
}

TEST(CanaryRace, AppendFreesTheBlockTheWindowThreadStillReads) {
  if (!InChild()) GTEST_SKIP() << "run by TsanCanary";
  QByteArray shared(64, 'a');
  const char* kept = shared.constData();
  Steps steps;
  std::thread worker([&] {
    shared.append(QByteArray(1 << 20, 'b'));  // outgrows the block: it is reallocated
    steps.Reach(1);
  });
  steps.Await(1);
  [[maybe_unused]] volatile char seen = kept[10];  // read after the free
  worker.join();
}

TEST(CanaryRace, UnguardedCounterInADirectlyInvokedFunctor) {
  if (!InChild()) GTEST_SKIP() << "run by TsanCanary";
  QObject context;
  int counter = 0;
  Steps steps;
  std::thread worker([&] {
    QMetaObject::invokeMethod(&context, [&counter] { ++counter; }, Qt::DirectConnection);
    steps.Reach(1);
  });
  steps.Await(1);
  ++counter;
  worker.join();
  EXPECT_EQ(counter, 2);
}

// The same hand-over as the fill race, made safe by the join: the child and
// the suppressions file together report nothing of their own.
TEST(CanaryRace, FillReadAfterTheJoin) {
  if (!InChild()) GTEST_SKIP() << "run by TsanCanary";
  QByteArray shared(4096, 'a');
  std::thread worker([&] { shared.fill('b'); });
  worker.join();
  EXPECT_EQ(shared.constData()[100], 'b');
}

namespace {

struct ChildRun {
  int exitCode = -1;
  std::string log;
};

// Runs one CanaryRace test in a child of this program under the project's
// suppressions. posix_spawn, not QProcess: Qt starts a child with
// clone(CLONE_VM | CLONE_VFORK), which the sanitizer's clone handling does
// not survive in the parent.
ChildRun RunRace(const std::string& test, const std::string& logFile) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind("TSAN_OPTIONS=", 0) != 0) environment.emplace_back(*entry);
  environment.push_back(std::string("TSAN_OPTIONS=halt_on_error=1 exitcode=") + std::to_string(kReportedExitCode) +
                        " suppressions=" + kSuppressions);
  environment.push_back(std::string(kChildVariable) + "=1");
  std::vector<std::string> args{"/proc/self/exe", "--gtest_filter=CanaryRace." + test};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (spawned != 0) return run;
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  QFile log(QString::fromStdString(logFile));
  if (log.open(QIODevice::ReadOnly)) run.log = log.readAll().toStdString();
  return run;
}

}  // namespace

TEST(TsanCanary, EachPlantedRaceIsReportedUnderTheProjectSuppressions) {
  if (InChild()) GTEST_SKIP() << "the canary's own child";
  ASSERT_TRUE(QFile::exists(kSuppressions));
  struct Case {
    const char* test;
    const char* report;  // empty: no report at all
  };
  const Case cases[] = {
      {"FillWhileTheWindowThreadReads", "WARNING: ThreadSanitizer: data race"},
      {"AppendFreesTheBlockTheWindowThreadStillReads", "WARNING: ThreadSanitizer: heap-use-after-free"},
      {"UnguardedCounterInADirectlyInvokedFunctor", "WARNING: ThreadSanitizer: data race"},
      {"FillReadAfterTheJoin", ""},
  };
  QTemporaryDir logs;
  ASSERT_TRUE(logs.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    const ChildRun run = RunRace(c.test, logs.filePath(QString(c.test) + ".log").toStdString());
    if (*c.report) {
      EXPECT_EQ(run.exitCode, kReportedExitCode) << run.log;
      EXPECT_NE(run.log.find(c.report), std::string::npos) << "not reported; the child's output:\n" << run.log;
      // The report is of the planted race: the window thread's access is in the test's body.
      EXPECT_NE(run.log.find(std::string("CanaryRace_") + c.test + "_Test::TestBody"), std::string::npos) << run.log;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.log;
      EXPECT_EQ(run.log.find("WARNING: ThreadSanitizer"), std::string::npos) << run.log;
      EXPECT_NE(run.log.find("[  PASSED  ] 1 test"), std::string::npos) << run.log;
    }
  }
}
