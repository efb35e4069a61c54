#include "sondarix/gnss/NmeaSentence.h"

#include <string>

#include "platform/NumberText.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

unsigned char XorOf(std::string_view body) {
  unsigned char sum = 0;
  for (char c : body) sum = static_cast<unsigned char>(sum ^ static_cast<unsigned char>(c));
  return sum;
}

}  // namespace

std::string NmeaChecksumText(std::string_view body) {
  static const char kDigits[] = "0123456789ABCDEF";
  const unsigned char sum = XorOf(body);
  return std::string{kDigits[sum >> 4], kDigits[sum & 0x0F]};
}

NmeaChecksum CheckNmeaChecksum(std::string_view line) {
  // The sentence runs from the first '$' to the first '*' after it; a
  // truncated sentence glued to a later one then fails the check.
  const std::size_t dollar = line.find('$');
  if (dollar == std::string_view::npos) return NmeaChecksum::Absent;
  const std::size_t star = line.find('*', dollar);
  if (star == std::string_view::npos) return NmeaChecksum::Absent;
  const std::string_view given = line.substr(star + 1);
  if (given.size() != 2) return NmeaChecksum::Invalid;
  const int high = HexValue(given[0]);
  const int low = HexValue(given[1]);
  if (high < 0 || low < 0) return NmeaChecksum::Invalid;
  const unsigned char sum = XorOf(line.substr(dollar + 1, star - dollar - 1));
  return sum == high * 16 + low ? NmeaChecksum::Valid : NmeaChecksum::Invalid;
}

int NmeaInteger(std::string_view field) {
  int value = 0;
  if (!TryStrToInt(std::string(field), value)) return 0;
  return value;
}
