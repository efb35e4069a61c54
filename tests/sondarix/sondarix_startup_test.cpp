// What start-up reads before any window exists.
#include <gtest/gtest.h>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "sondarix/StartupSettings.h"
#include "sondarix/canvas/DisplaySettings.h"

using sondarix_test::Sandbox;

TEST(StartupSettings, DefaultsAndStoredValues) {
  struct Case {
    const char* ini;
    const char* style;
    int fontSize;
    TColor depthColor;
    TColor speedColor;
  };
  const Case cases[] = {
      {"", "Light", 40, clNavy, clBlack},
      {"[APPLICATION]\r\nThemeStyle=Dark\r\n[OVERLAY_SETTINGS]\r\nFontSize=28\r\nDepthColor=255\r\nSpeedColor=65280\r\n",
       "Dark", 28, clRed, clLime},
      {"[OVERLAY_SETTINGS]\r\nFontSize=abc\r\nDepthColor=x\r\n", "Light", 40, clNavy, clBlack},
      {"[application]\r\nthemestyle=Sondarix - Default\r\n", "Sondarix - Default", 40, clNavy, clBlack},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteIni(c.ini);
    DisplaySettings = TDisplaySettings();
    DisplaySettings.OverlayFontSize = -1;
    EXPECT_EQ(ReadStartupSettings(IniFile(box.IniPath())), c.style) << c.ini;
    EXPECT_EQ(DisplaySettings.OverlayFontSize, c.fontSize) << c.ini;
    EXPECT_EQ(DisplaySettings.OverlayDepthColor, c.depthColor) << c.ini;
    EXPECT_EQ(DisplaySettings.OverlaySpeedColor, c.speedColor) << c.ini;
  }
}

TEST(StartupSettings, OnlyTheBuiltInNameSkipsTheStyle) {
  EXPECT_FALSE(StyleNeedsApplying("Sondarix - Default"));
  EXPECT_TRUE(StyleNeedsApplying("sondarix - default"));  // case-sensitive
  EXPECT_TRUE(StyleNeedsApplying("Light"));
  EXPECT_TRUE(StyleNeedsApplying(""));
}
