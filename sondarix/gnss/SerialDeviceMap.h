#pragma once
// Logical port names stay "COMn" in settings, messages and logs. On Linux a
// port resolves through the [SERIAL_DEVICES] section of the program's INI
// ("COM3=/dev/ttyUSB0", any device path, a pseudo-terminal included); an
// unmapped COMn is /dev/ttyS<n-1>.
#include <string>

// Resolves through the program's INI file (Paths::IniPath()).
std::string SerialDevicePath(int port);
// Resolves through the given INI file.
std::string SerialDevicePath(int port, const std::string& iniPath);
