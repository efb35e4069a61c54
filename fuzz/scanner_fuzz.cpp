// Fuzzes the template scanner: the input is a template and a line separated
// by a NUL byte (without one, one of the programs' templates is chosen by the
// first byte). Checks: nothing is written outside or past the assigned slots,
// the count never exceeds the conversions, an unsupported template writes
// nothing, and wherever glibc's result is defined it is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/platform/platform_scanner_glibc.h"

namespace {

const char* const kTemplates[] = {
    "%*6s,%lf,%*lf,%*1s,%*lf,%*1s,%d,%*d,%*lf,%lf,%*1s,%lf",
    "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s",
    "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf",
    "%*8s,%*lf,%*8s,%lf",
    "%*[^,],%lf,%*[^,],%lf",
    "%s %lf %lf %lf %lf",
    "%*7s %lf",
    "%Lf %Lf %Lf",
    "%*d %f",
    "%*23s %lf,%lf",
};

[[noreturn]] void Fail(const char* what, const std::string& line, const std::string& templ) {
  std::fprintf(stderr, "%s\n  line: [%s]\n  template: [%s]\n", what, line.c_str(), templ.c_str());
  std::abort();
}

// Every slot target sits between guard bytes that must survive the call.
template <typename T>
struct Guarded {
  unsigned char before[16];
  T value;
  unsigned char after[16];
};

void CheckGuards(const std::string& line, const std::string& templ) {
  // An int slot beside a long double template: a typed write of the wrong
  // width would hit the guard bytes that ASan watches around the object.
  Guarded<int> slot{};
  std::memset(slot.before, 0x77, sizeof slot.before);
  std::memset(slot.after, 0x77, sizeof slot.after);
  slot.value = 12345;
  const int count = ScanTemplate(line, templ, {&slot.value});
  for (unsigned char b : slot.before) {
    if (b != 0x77) Fail("guard before the slot changed", line, templ);
  }
  for (unsigned char b : slot.after) {
    if (b != 0x77) Fail("guard after the slot changed", line, templ);
  }
  if (count > 1) Fail("more values than slots", line, templ);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scan_oracle;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string templ;
  std::string line;
  const std::size_t nul = input.find('\0');
  if (nul != std::string::npos) {
    templ = input.substr(0, nul);
    line = input.substr(nul + 1);
  } else if (!input.empty()) {
    templ = kTemplates[static_cast<unsigned char>(input[0]) % (sizeof kTemplates / sizeof *kTemplates)];
    line = input.substr(1);
  }
  // glibc's %s and %[ write into fixed cells; the line also ends at a NUL.
  if (line.size() >= kCellBytes) line.resize(kCellBytes - 1);
  line = line.substr(0, line.find('\0'));

  CheckGuards(line, templ);

  const std::optional<std::vector<char>> kinds = Kinds(templ);
  if (!kinds) {
    OurResult none = RunOurs(line, templ, {'d', 'i', 's'});
    if (none.count != 0 || none.doubles[0] != kUntouchedFloat || none.ints[1] != kUntouchedInt ||
        none.texts[2] != kUntouchedText) {
      Fail("an unsupported template gave values", line, templ);
    }
    return 0;
  }
  if (kinds->size() > kMaxSlots) return 0;
  const OurResult ours = RunOurs(line, templ, *kinds);
  if (ours.count > static_cast<int>(kinds->size()) || ours.count < -1) Fail("count out of range", line, templ);
  if (!WidthsFitCells(templ)) return 0;
  const GlibcResult glibc = RunGlibc(line, templ, kinds->size());
  if (!Defined(line, templ, *kinds, glibc)) return 0;
  const std::string difference = Compare(glibc, ours, *kinds);
  if (!difference.empty()) Fail(difference.c_str(), line, templ);
  return 0;
}
