// The port layer tells a device that cannot be opened from one that opened
// and refused its line settings: the NTRIP window's output port logs the two
// differently.
#include <gtest/gtest.h>

#include "GnssTestSupport.h"
#include "sondarix/gnss/SerialPortLink.h"

namespace {

TEST(SerialPortLink, FailedOpenSaysWhetherTheSettingsWereRefused) {
  gnsstest::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  SerialLineSettings good;
  good.baudRate = 115200;
  SerialLineSettings nineBits = good;
  nineBits.dataBits = 9;
  struct Case {
    const char* name;
    std::string device;
    SerialLineSettings settings;
    bool opens;
    bool refusedSettings;
  };
  const Case cases[] = {
      {"missing device", "/nonexistent/tty", good, false, false},
      {"settings refused", pty.path(), nineBits, false, true},
      {"opens", pty.path(), good, true, false},
  };
  SerialPortLink link;  // one link: each Open forgets the last one's failure
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(link.Open(c.device, c.settings, error), c.opens) << c.name;
    EXPECT_EQ(link.IsOpen(), c.opens) << c.name;
    EXPECT_EQ(link.RefusedSettings(), c.refusedSettings) << c.name;
    EXPECT_EQ(error.empty(), c.opens) << c.name << ": " << error;
  }
}

}  // namespace
