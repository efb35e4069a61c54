#include "sondarix/StartupSettings.h"

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "sondarix/canvas/DisplaySettings.h"

std::string ReadStartupSettings(const IniFile& ini) {
  const std::string style = ini.ReadString("APPLICATION", "ThemeStyle", "Light");
  DisplaySettings.OverlayFontSize = StrToIntDef(ini.ReadString("OVERLAY_SETTINGS", "FontSize", "40"), 40);
  DisplaySettings.OverlayDepthColor = ini.ReadInteger("OVERLAY_SETTINGS", "DepthColor", clNavy);
  DisplaySettings.OverlaySpeedColor = ini.ReadInteger("OVERLAY_SETTINGS", "SpeedColor", clBlack);
  return style;
}

bool StyleNeedsApplying(const std::string& styleName) { return styleName != kBuiltInStyleName; }
