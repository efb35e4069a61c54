// FloatToStr and FloatToStrF(ffFixed) against Free Pascal's SysUtils, an
// independent runtime with the same number texts, on seeded random values.
// Left out by design (the table test pins our texts there): values from
// 0.00001 to 0.0001, which Free Pascal writes in fixed notation while the
// class library switches to the exponent form below 0.0001; fixed texts wider
// than 18 significant digits, where Free Pascal ignores the precision; and
// values whose exact expansion lies just below a tie, within 10^-17 relative:
// Free Pascal computes its digits to about 17 or 18 places and rounds those,
// so its first rounding carries into the tie and the second goes up, while
// ours rounds the exact value once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/NumberDigits.h"
#include "platform/NumberText.h"

namespace {

namespace fs = std::filesystem;

constexpr int kValues = 120000;
constexpr int kMaxDigits = 10;

bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Builds the Pascal peer into the build tree; empty path when fpc is missing.
fs::path BuildPeer() {
  const fs::path out = fs::path(VX_BINARY_DIR) / "fpc";
  fs::create_directories(out);
  const fs::path source = fs::path(VX_SOURCE_DIR) / "tests/platform/fpc/number_text_peer.pas";
  const std::string command = "fpc -O2 -FE'" + out.string() + "' -FU'" + out.string() + "' '" + source.string() +
                              "' > '" + (out / "build.log").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return out / "number_text_peer";
}

// Random finite values: raw double patterns, raw extended patterns, survey-sized
// decimals and exact binary fractions whose decimal expansion ends in a 5 (ties).
std::vector<long double> RandomValues() {
  std::mt19937_64 random(0x5EED2026);
  std::vector<long double> values;
  values.reserve(kValues);
  while (values.size() < static_cast<std::size_t>(kValues)) {
    long double v = 0;
    switch (values.size() % 5) {
      case 0: {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v = d;
        break;
      }
      case 1: {
        const long double mantissa = static_cast<long double>(random() | (1ULL << 63)) / 18446744073709551616.0L;
        v = std::ldexp(mantissa, static_cast<int>(random() % 260) - 130);
        break;
      }
      case 2: {
        const double scale = std::pow(10.0, static_cast<double>(random() % 16) - 6);
        v = static_cast<double>(static_cast<std::int64_t>(random() % 2000000001) - 1000000000) / 1000.0 * scale;
        break;
      }
      case 3:
        v = std::ldexp(static_cast<long double>(random() % 100000000), -static_cast<int>(random() % 12));
        break;
      default:
        v = static_cast<double>(random() % 360000000) / 1e6 - 180.0;
        break;
    }
    if (random() % 2) v = -v;
    if (std::isfinite(v) && !(v == 0 && std::signbit(v))) values.push_back(v);
  }
  return values;
}

// True when |v|, with exact digits `d`, lies just below a tie at the digit
// after the `keep` digits kept: the digits from there read 4 followed by
// nines up to the 17th significant digit, or, when 17 digits are kept, 4
// followed by 5 or more.
bool PeerRoundsTwice(const DecimalDigits& d, int keep) {
  if (keep < 0 || keep > 17) return false;
  if (d.digits[static_cast<std::size_t>(keep)] != 4) return false;
  if (keep == 17) return d.digits[18] >= 5;
  for (int i = keep + 1; i < 17; ++i) {
    if (d.digits[static_cast<std::size_t>(i)] != 9) return false;
  }
  return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

TEST(NumberTextFpcOracle, SameTextsAsFreePascal) {
  const fs::path peer = BuildPeer();
  if (peer.empty()) {
    if (OnCi()) FAIL() << "fpc (Free Pascal) is missing or the peer did not build";
    GTEST_SKIP() << "fpc not installed";
  }
  const std::vector<long double> values = RandomValues();
  const fs::path dir = peer.parent_path();
  {
    std::ofstream input(dir / "values.txt");
    for (const long double v : values) {
      std::uint64_t mantissa;
      std::uint16_t signExponent;
      std::memcpy(&mantissa, &v, 8);
      std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
      input << mantissa << ' ' << signExponent << '\n';
    }
  }
  const std::string run = "'" + peer.string() + "' < '" + (dir / "values.txt").string() + "' > '" +
                          (dir / "texts.txt").string() + "'";
  ASSERT_EQ(std::system(run.c_str()), 0);
  std::ifstream output(dir / "texts.txt");
  std::string line;
  int failures = 0;
  int generalCompared = 0;
  int fixedCompared = 0;
  for (const long double v : values) {
    ASSERT_TRUE(std::getline(output, line)) << "peer output ends early";
    const std::vector<std::string> peerTexts = SplitTabs(line);
    ASSERT_EQ(peerTexts.size(), static_cast<std::size_t>(kMaxDigits + 2)) << line;
    const long double magnitude = std::fabs(v);
    const DecimalDigits exact = v == 0 ? DecimalDigits{} : TruncatedDigits(magnitude, 19);
    std::vector<std::string> mismatches;
    if (!(magnitude >= 0.99999e-5L && magnitude < 1.00001e-4L) && !(v != 0 && PeerRoundsTwice(exact, 15))) {
      ++generalCompared;
      if (FloatToStr(v) != peerTexts[0]) mismatches.push_back("FloatToStr " + FloatToStr(v) + " peer " + peerTexts[0]);
    }
    for (int digits = 0; digits <= kMaxDigits; ++digits) {
      if (magnitude >= std::pow(10.0L, 17 - digits)) continue;
      if (v != 0 && PeerRoundsTwice(exact, std::min(18, exact.exponent + 1 + digits))) continue;
      ++fixedCompared;
      const std::string ours = FloatToStrF(v, ffFixed, 18, digits);
      const std::string& theirs = peerTexts[static_cast<std::size_t>(digits + 1)];
      if (ours != theirs) {
        mismatches.push_back("FloatToStrF " + std::to_string(digits) + ": " + ours + " peer " + theirs);
      }
    }
    for (const std::string& m : mismatches) {
      if (++failures <= 20) ADD_FAILURE() << m << " (value " << FloatToStrF(v, ffGeneral, 18, 0) << ")";
    }
  }
  EXPECT_EQ(failures, 0);
  // The comparison covered what it claims: most values in both forms.
  EXPECT_GT(generalCompared, kValues * 9 / 10);
  EXPECT_GT(fixedCompared, kValues * 4);
}

}  // namespace
