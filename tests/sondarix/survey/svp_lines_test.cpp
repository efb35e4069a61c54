// The profile window's compact lists: lines as a text file splits them (the
// same lines as the string lists everywhere else), files an editor saved with
// a byte-order mark, the lists' own file text, and their edits.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/TextFiles.h"
#include "sondarix/survey/SvpLines.h"

namespace {

using Lines = std::vector<std::string>;

Lines ReadBack(const std::string& bytes) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("probe.txt").toStdString();
  EXPECT_TRUE(WriteFileAtomic(path, bytes));
  SvpLines lines;
  EXPECT_TRUE(SvpLines::FromFile(path, lines));
  return lines.ToVector();
}

}  // namespace

TEST(SvpLines, SplitAsEveryStringListIs) {
  const std::vector<std::string> cases = {"",           "a",          "a\r\n",     "a\rb",      "a\r\r\nb",
                                          "\n\n",       "a\n\nb\r",   "\r\n",      "a\n\rb",    "ab\r\ncd\ref\ngh",
                                          "\r",         "x\r\n\r\ny", "tail\r\nx"};
  for (const std::string& bytes : cases) {
    EXPECT_EQ(SvpLines::FromFileBytes(bytes).ToVector(), SplitLines(bytes)) << bytes;
    EXPECT_EQ(ReadBack(bytes), SplitLines(bytes)) << bytes;
  }
  // Random texts of the three line ends, long enough for several reads.
  std::mt19937 random(42);
  const char alphabet[] = {'a', 'b', '\r', '\n', ' ', ','};
  for (int round = 0; round < 20; ++round) {
    std::string bytes(static_cast<size_t>(random() % 200000), 'x');
    for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
    EXPECT_EQ(ReadBack(bytes), SplitLines(bytes)) << round;
  }
}

TEST(SvpLines, AByteOrderMarkIsNoPartOfTheFirstLine) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // "Sıcaklık,SV" and a sample, as editors save them.
  const std::string utf8 = "S\xC4\xB1" "cakl\xC4\xB1k,SV\r\n2024-05-06T10:15:30.000 1500,0\r\n";
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  const std::u16string text = u"S\u0131cakl\u0131k,SV\r\n2024-05-06T10:15:30.000 1500,0\r\n";
  for (const char16_t unit : text) {
    utf16le += static_cast<char>(unit & 0xFF), utf16le += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit >> 8), utf16be += static_cast<char>(unit & 0xFF);
  }
  const Lines expected = {"S\xFD" "cakl\xFDk,SV", "2024-05-06T10:15:30.000 1500,0"};  // Windows-1254
  for (const Case& c : {Case{"UTF-8", "\xEF\xBB\xBF" + utf8}, Case{"UTF-16 LE", utf16le},
                        Case{"UTF-16 BE", utf16be}, Case{"Windows-1254", "S\xFD" "cakl\xFDk,SV\r\n"
                                                                           "2024-05-06T10:15:30.000 1500,0\r\n"}}) {
    EXPECT_EQ(SvpLines::FromFileBytes(c.bytes).ToVector(), expected) << c.name;
    EXPECT_EQ(ReadBack(c.bytes), expected) << c.name;
  }
}

TEST(SvpLines, BuiltListsAppendAndFileText) {
  SvpLines read = SvpLines::FromFileBytes("a\r\nb");  // the last line without its line end
  SvpLines more = {"c", ""};
  read.push_back("d");
  read.Append(more);
  EXPECT_EQ(read.ToVector(), (Lines{"a", "b", "d", "c", ""}));
  EXPECT_EQ(read.FileBytes(), "a\r\nb\r\nd\r\nc\r\n\r\n");
  EXPECT_EQ(read, SvpLines(Lines{"a", "b", "d", "c", ""}));
  EXPECT_FALSE(read == SvpLines(Lines{"a", "b", "d", "c"}));
  EXPECT_EQ(SvpLines().FileBytes(), "");
}

// The edits of a list: lines replaced, removed or inserted anywhere, with
// lists read from files that keep their own line ends (the last line maybe
// without one), and the list edited stays as it was.
TEST(SvpLines, ReplacedLinesMakeANewListAndLeaveTheOldOne) {
  const SvpLines read = SvpLines::FromFileBytes("a\r\nb\rc\n\nd");
  const Lines before = read.ToVector();
  ASSERT_EQ(before, (Lines{"a", "b", "c", "", "d"}));
  const struct {
    size_t first, count;
    std::string with;  // the new lines as file bytes
  } cases[] = {
      {0, 1, ""},          {4, 1, ""},       {1, 2, "x"},        {5, 0, "e\r\nf"}, {0, 0, "top\n"},
      {2, 0, "\n"},        {0, 5, ""},       {3, 100, "z\r\n"},  {9, 1, "end"},    {4, 1, "p\r\nq"},
      {0, 2, "p\rq\r\n"},  {2, 1, "c"},
  };
  for (const auto& c : cases) {
    const SvpLines with = SvpLines::FromFileBytes(c.with);
    Lines expected = before;
    const size_t first = std::min(c.first, expected.size());
    const size_t count = std::min(c.count, expected.size() - first);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(first),
                   expected.begin() + static_cast<std::ptrdiff_t>(first + count));
    const Lines added = with.ToVector();
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
    const SvpLines edited = read.Replaced(c.first, c.count, with);
    EXPECT_EQ(edited.ToVector(), expected) << c.first << " " << c.count << " " << c.with;
    EXPECT_EQ(edited.FileBytes(), SvpLines(expected).FileBytes()) << c.first << " " << c.count << " " << c.with;
    EXPECT_EQ(read.ToVector(), before);
  }
  // Edits of edits: every line struck out one by one from the front.
  SvpLines list = read;
  for (size_t left = before.size(); left > 0; --left) {
    list = list.Replaced(0, 1, {});
    EXPECT_EQ(list.ToVector(), Lines(before.end() - static_cast<std::ptrdiff_t>(left - 1), before.end()));
  }
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.FileBytes(), "");
}
