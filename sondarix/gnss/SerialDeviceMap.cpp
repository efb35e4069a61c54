#include "sondarix/gnss/SerialDeviceMap.h"

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"

std::string SerialDevicePath(int port) { return SerialDevicePath(port, Paths::IniPath()); }

std::string SerialDevicePath(int port, const std::string& iniPath) {
  std::string mapped;
  try {
    mapped = IniFile(iniPath).ReadString("SERIAL_DEVICES", "COM" + IntToStr(port), "");
  } catch (const IniFileError&) {
    // An unreadable INI maps nothing; the default device name still applies.
  }
  if (!mapped.empty()) return mapped;
  return "/dev/ttyS" + IntToStr(port - 1);
}
