// The one-pass reading of a coordinate line against the scanner's two
// readings and its check for refused numbers, on seeded random lines built
// from plain numbers, numbers in other forms, words, and every separator:
// wherever the one pass answers, it answers as the scanner does on the
// blanked line, and a line read without blanking gives the point its blanked
// form gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinatePoint.h"

namespace {

const std::vector<std::string> kPlain = {"12",        "-0.5",  "+3.",    ".25",   "-.75",   "007",
                                         "41.123456", "0",     "-0",     "99999", "1.0000", "-12.5",
                                         "123456789012345678901234.5", "0.000000000000000000000001",
                                         "413677.7485", "4164377.4738"};
const std::vector<std::string> kOther = {"1e5", "2E-3", "1e",   "-1e400", "P1",  "abc", "N12", "inf", "nan", "-nan",
                                         "Inf", "0x1F", "12a",  "-",      "+",   ".",   "e5",  "x",   "-P",  "1.2.3",
                                         "é",   "P,1",  "1..2", "i",      "+nan"};
const std::vector<std::string> kSeparators = {" ", ",", "\t", ", ", "  ", "\t,", " \t "};
const std::vector<std::string> kOtherSpace = {"\v", "\f", "\r", "\n"};

std::string RandomLine(std::mt19937_64& random) {
  std::string line;
  if (random() % 4 == 0) line += kSeparators[random() % kSeparators.size()];
  const int fields = static_cast<int>(random() % 11);
  for (int i = 0; i < fields; ++i) {
    if (i > 0) line += kSeparators[random() % kSeparators.size()];
    if (random() % 4 == 0) {
      line += kOther[random() % kOther.size()];
    } else {
      line += kPlain[random() % kPlain.size()];
    }
    if (random() % 64 == 0) line += kOtherSpace[random() % kOtherSpace.size()];
  }
  if (random() % 4 == 0) line += kSeparators[random() % kSeparators.size()];
  return line;
}

TEST(CoordinateFieldsOnePass, AnswersAsTheScannerDoes) {
  std::mt19937_64 random(20261215);
  int answered = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string line = RandomLine(random);
    std::string blanked = line;
    BlankSeparators(blanked);
    for (const int numbers : {2, 3, kMaxLayoutNumbers}) {
      LineFields fields;
      if (!SplitLineFields(line, numbers, fields)) continue;
      ++answered;
      LineFields fromBlanked;
      ASSERT_TRUE(SplitLineFields(blanked, numbers, fromBlanked)) << line;
      ASSERT_FALSE(HasRefusedNumber(blanked, numbers)) << line;
      for (int n = 0; n <= numbers; ++n) {
        std::string name = "unset";
        double named[kMaxLayoutNumbers] = {};
        double plain[kMaxLayoutNumbers] = {};
        const int namedCount = ReadNamedFields(blanked, n, name, named);
        const int numberCount = ReadNumberFields(blanked, n, plain);
        ASSERT_EQ(fields.NamedCount(n), namedCount) << "[" << line << "] " << n;
        ASSERT_EQ(fields.NumberCount(n), numberCount) << "[" << line << "] " << n;
        ASSERT_EQ(fromBlanked.NamedCount(n), namedCount) << "[" << line << "] " << n;
        if (namedCount > 0) {
          ASSERT_EQ(fields.first, name) << line;
        }
        for (int k = 0; k + 1 < namedCount; ++k) ASSERT_EQ(fields.values[static_cast<size_t>(k + 1)], named[k]) << line;
        for (int k = 0; k < numberCount; ++k) ASSERT_EQ(fields.values[static_cast<size_t>(k)], plain[k]) << line;
      }
    }
  }
  EXPECT_GT(answered, 100000);  // the one pass answers for most such lines
}

bool SamePoint(const CoordinatePoint& a, const CoordinatePoint& b) {
  if (a.name != b.name || a.kind != b.kind || a.form != b.form || a.numbers != b.numbers) return false;
  for (int k = 0; k < a.numbers; ++k)
    if (a.values[k] != b.values[k]) return false;
  return true;
}

TEST(CoordinateFieldsOnePass, UnblankedLineGivesTheBlankedLinesPoint) {
  const CoordinateLayouts layouts[] = {{CoordinateKind::kGeographic, true, true},
                                       {CoordinateKind::kGeographic, true, false},
                                       {CoordinateKind::kGeographic, false, false},
                                       {CoordinateKind::kGrid},
                                       {CoordinateKind::kEcef}};
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 100000; ++i) {
    const std::string line = RandomLine(random);
    std::string blanked = line;
    BlankSeparators(blanked);
    for (const CoordinateLayouts& layout : layouts) {
      CoordinatePoint plain, full;
      const std::optional<bool> read = ReadPlainCoordinatePoint(line, layout, plain);
      if (!read) continue;
      ASSERT_EQ(*read, ReadCoordinatePoint(blanked, layout, full)) << line;
      if (*read) {
        ASSERT_TRUE(SamePoint(plain, full)) << line;
      }
    }
  }
}

}  // namespace
