#pragma once
// Copying one group of port boxes of the settings window into a receiver
// component ("GPS Set" / "SBES Set"). Each member is written as soon as its
// value is known; a text that does not convert ends the copy there, so the
// members before it keep their new values and the later ones their old ones.
// The result names the box that stopped the copy, so the window can say so.
#include <string>

class TTavmorSerialGPS;

// The texts and list positions the window reads (position: zero-based index
// of the shown entry in the box's list, -1 when the text is none of them).
struct PortSettingsBoxes {
  std::string port;          // "COM7"
  std::string baudRate;      // "115200"
  int dataWidthIndex = -1;   // "5".."8" -> 0..3
  int stopBitsIndex = -1;    // "1", "1.5", "2" -> 0..2
  int priorityIndex = -1;    // 0..6
  std::string delay;         // poll interval in ms
  std::string nmeaLog;       // booleans: a number (0 false) or True/False in any case
  std::string logTime;
  std::string enableDTR;
  std::string enableRTS;
};

struct PortSettingsCopyResult {
  bool complete = true;
  std::string failedBox;   // "BaudRate", "Delay", "NMEALog", "LogTime", "EnableDTR" or "EnableRTS"
  std::string reason;      // the conversion error text, e.g. "'abc' is not a valid integer value"
};

// `logFileName` is the raw log path the window built (session LOG folder,
// today's date and the receiver's log name); it is written last.
PortSettingsCopyResult CopyPortSettings(const PortSettingsBoxes& boxes,
                                        const std::string& logFileName,
                                        TTavmorSerialGPS& receiver);

// A boolean box text: a decimal integer (0 false, any other true) or
// "True"/"False" in any letter case. False when it is none of these.
bool TryTextToBool(const std::string& text, bool& value);
