#include "sondarix/gnss/RtcmMessageName.h"

#include <map>

namespace {

struct MsmBlock {
  int base;
  const char* system;
  bool fullSeven;  // k = 7 reads "<system> MSM7 (Full <system>)"
};

constexpr MsmBlock kMsmBlocks[] = {
    {1070, "GPS", true},  {1080, "GLONASS", true}, {1090, "Galileo", true}, {1100, "SBAS", false},
    {1110, "QZSS", false}, {1120, "BeiDou", true}, {1130, "NavIC", false},
};

const std::map<int, std::string>& Names() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> table = {
        {1001, "GPS L1 Observations"},
        {1002, "GPS L1 Extended Observations"},
        {1003, "GPS L1/L2 Observations"},
        {1004, "GPS L1/L2 Extended Observations"},
        {1005, "Station ARP (Antenna Reference Point)"},
        {1006, "Station ARP with Height"},
        {1007, "Antenna Descriptor"},
        {1008, "Antenna Descriptor & Serial"},
        {1009, "GLONASS L1 Observations"},
        {1010, "GLONASS L1 Extended Observations"},
        {1011, "GLONASS L1/L2 Observations"},
        {1012, "GLONASS L1/L2 Extended Observations"},
        {1013, "System Parameters"},
        {1019, "GPS Ephemeris"},
        {1020, "GLONASS Ephemeris"},
        {1029, "Text String (Unicode)"},
        {1030, "GPS Network RTK Residual"},
        {1031, "GLONASS Network RTK Residual"},
        {1032, "Physical Reference Station Position"},
        {1033, "Receiver & Antenna Descriptors"},
        {1230, "GLONASS Code-Phase Biases"},
        {4072, "u-blox Proprietary"},
        {4073, "u-blox Proprietary"},
    };
    for (const MsmBlock& block : kMsmBlocks) {
      for (int k = 1; k <= 7; ++k) {
        std::string name = std::string(block.system) + " MSM" + std::to_string(k);
        if (k == 7 && block.fullSeven) name += std::string(" (Full ") + block.system + ")";
        table[block.base + k] = name;
      }
    }
    return table;
  }();
  return names;
}

}  // namespace

std::string RTCMMessageName(int number) {
  const auto& names = Names();
  const auto found = names.find(number);
  return found == names.end() ? "Unknown" : found->second;
}
