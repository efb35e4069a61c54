// The raw log's own failures: a log that cannot be opened or written says so
// and why, and a line that failed leaves nothing behind for the next one.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>

#include "GnssTestSupport.h"
#include "sondarix/gnss/RawLog.h"

namespace {

using gnsstest::ReadFile;
using gnsstest::ScratchDir;

TEST(GnssRawLog, LinesReachTheFileAtOnce) {
  const ScratchDir scratch;
  const std::string path = scratch.File("raw.log");
  RawLog log;
  ASSERT_TRUE(log.Open(path));
  EXPECT_TRUE(log.WriteLine("$GPGGA,1", false));
  // Read while the log is still open: nothing waits in a buffer.
  EXPECT_EQ(ReadFile(path), "$GPGGA,1\r\n");
  EXPECT_TRUE(log.Error().empty());
}

TEST(GnssRawLog, OpeningFailuresSayWhy) {
  const ScratchDir scratch;
  std::ofstream(scratch.File("plain")) << "a file, not a folder";
  // Failures that hold for every user, root included.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {scratch.File("plain/raw.log"), "Not a directory"},
      {scratch.File("missing/raw.log"), "No such file or directory"},
      {scratch.path(), "Is a directory"},
  };
  for (const auto& c : cases) {
    RawLog log;
    EXPECT_FALSE(log.Open(c.path)) << c.path;
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.Error(), c.path + ": " + c.reason);
    EXPECT_FALSE(log.WriteLine("$GPGGA,1", false));
  }
}

TEST(GnssRawLog, AFullDeviceFailsEveryLineAndStaysOpen) {
  RawLog log;
  ASSERT_TRUE(log.Open("/dev/full"));
  for (bool withTime : {false, true}) {
    EXPECT_FALSE(log.WriteLine("$GPGGA,1", withTime));
    EXPECT_EQ(log.Error(), "/dev/full: No space left on device");
  }
  EXPECT_TRUE(log.IsOpen());
}

// A disk that has room for only part of a line: with a file size limit the
// kernel writes what fits below the limit and refuses the rest, as a file
// system filling up mid-line does. Holds for every user, root included.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldSignal_)(int) = SIG_DFL;
};

TEST(GnssRawLog, ALineThatDoesNotFitLeavesNothingBehind) {
  for (bool withTime : {false, true}) {
    SCOPED_TRACE(withTime ? "with time" : "without time");
    const ScratchDir scratch;
    const std::string path = scratch.File("raw.log");
    RawLog log;
    ASSERT_TRUE(log.Open(path));
    ASSERT_TRUE(log.WriteLine("$GPZDA,1", withTime));
    const std::string first = ReadFile(path);
    {
      // Room for 12 more bytes: part of the next line.
      const FileSizeLimit limit(first.size() + 12);
      EXPECT_FALSE(log.WriteLine("$GPGGA,101530.00,4100.0000,N,02900.0000,E", withTime));
      EXPECT_EQ(log.Error(), path + ": File too large");
      EXPECT_EQ(ReadFile(path), first);
    }
    // Space is back: the next line starts a line of its own.
    ASSERT_TRUE(log.WriteLine("$GPZDA,2", withTime));
    const std::string all = ReadFile(path);
    ASSERT_EQ(all.substr(0, first.size()), first);
    EXPECT_EQ(all.size(), 2 * first.size());
    EXPECT_EQ(all.substr(all.size() - 10), "$GPZDA,2\r\n");
  }
}

}  // namespace
