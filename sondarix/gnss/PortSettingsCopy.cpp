#include "sondarix/gnss/PortSettingsCopy.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/NumberText.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

bool TryTextToBool(const std::string& text, bool& value) {
  long double number = 0;
  if (TryStrToFloat(text, number)) {
    value = number != 0;
    return true;
  }
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") {
    value = true;
    return true;
  }
  if (lower == "false") {
    value = false;
    return true;
  }
  return false;
}

namespace {

PortSettingsCopyResult Stopped(const std::string& box, const std::string& reason) {
  PortSettingsCopyResult result;
  result.complete = false;
  result.failedBox = box;
  result.reason = reason;
  return result;
}

// Converts a boolean box; false (and the member untouched) when it does not convert.
bool CopyBool(const std::string& text, bool& member) {
  bool value = false;
  if (!TryTextToBool(text, value)) return false;
  member = value;
  return true;
}

std::string NotBoolean(const std::string& text) {
  return "'" + text + "' is not a valid boolean value";
}

}  // namespace

PortSettingsCopyResult CopyPortSettings(const PortSettingsBoxes& boxes,
                                        const std::string& logFileName,
                                        TTavmorSerialGPS& receiver) {
  receiver.Port = TTavmorSerialGPS::PortNumberFromName(boxes.port);
  try {
    receiver.BaudRate = TTavmorSerialGPS::ValidBaudRate(StrToInt(boxes.baudRate));
  } catch (const ConversionError& error) {
    return Stopped("BaudRate", error.what());
  }
  receiver.DataWidth = boxes.dataWidthIndex + 1;
  receiver.StopBits = boxes.stopBitsIndex + 1;
  // The parity box is shown and stored, but the port always opens without parity.
  receiver.Parity = 0;
  receiver.Priority = boxes.priorityIndex + 1;
  try {
    receiver.Delay = StrToInt(boxes.delay);
  } catch (const ConversionError& error) {
    return Stopped("Delay", error.what());
  }
  const std::tuple<const char*, const std::string&, bool&> flags[] = {
      {"NMEALog", boxes.nmeaLog, receiver.NMEALog},
      {"LogTime", boxes.logTime, receiver.LogTime},
      {"EnableDTR", boxes.enableDTR, receiver.EnableDTR},
      {"EnableRTS", boxes.enableRTS, receiver.EnableRTS}};
  for (const auto& [box, text, member] : flags)
    if (!CopyBool(text, member)) return Stopped(box, NotBoolean(text));
  receiver.LogFileName = logFileName;
  return {};
}
