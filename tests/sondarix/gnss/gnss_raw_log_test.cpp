// The raw log's own failures: a log that cannot be opened or written says so
// and why, and a line that failed leaves nothing behind for the next one.
#include <gtest/gtest.h>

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

}  // namespace
