#include "sondarix/gnss/PortBoxEntries.h"

namespace {

std::vector<std::string> NumberedPorts() {
  std::vector<std::string> ports;
  for (int i = 1; i <= 256; ++i) ports.push_back("COM" + std::to_string(i));
  return ports;
}

}  // namespace

const std::vector<std::string>& PortEntries() {
  static const std::vector<std::string> entries = NumberedPorts();
  return entries;
}

const std::vector<std::string>& BaudRateEntries() {
  static const std::vector<std::string> entries{
      "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
      "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
  return entries;
}

const std::vector<std::string>& DataWidthEntries() {
  static const std::vector<std::string> entries{"5", "6", "7", "8"};
  return entries;
}

const std::vector<std::string>& StopBitsEntries() {
  static const std::vector<std::string> entries{"1", "1.5", "2"};
  return entries;
}

const std::vector<std::string>& ParityEntries() {
  static const std::vector<std::string> entries{"Even", "Mark", "None", "Odd", "Space"};
  return entries;
}

const std::vector<std::string>& PriorityEntries() {
  static const std::vector<std::string> entries{"Higher", "Highest", "Idle",        "Lower",
                                                "Lowest", "Normal",  "TimeCritical"};
  return entries;
}

const std::vector<std::string>& DelayEntries() {
  static const std::vector<std::string> entries{
      "1",   "5",   "10",   "100",  "200",  "300",   "400",   "500",   "600",   "700",
      "800", "900", "1000", "2000", "3000", "5000", "10000", "20000", "50000", "100000"};
  return entries;
}

const std::vector<std::string>& BooleanEntries() {
  static const std::vector<std::string> entries{"True", "False"};
  return entries;
}

int EntryPosition(const std::vector<std::string>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == text) return static_cast<int>(i);
  return -1;
}
