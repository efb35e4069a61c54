// IniFile against hand-written files: what is on disk after each write, and
// what reads return for what other programs (or people) wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <string>

#include "platform/IniFile.h"
#include "platform/TextFiles.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override { SetAtomicWriteHook({}); }

  std::string Path() const { return dir_.filePath("Sondarix.INI").toStdString(); }
  void Put(const std::string& bytes) const { ASSERT_TRUE(WriteFileAtomic(Path(), bytes)); }
  std::string Disk() const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(Path(), bytes));
    return bytes;
  }
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

TEST_F(IniFileTest, PaddedKeyIsWrittenAsGivenAndFoundByTheBareNameInAnyCase) {
  IniFile ini(Path());
  ini.WriteString("FILE", "Last File Saved       ", "/home/s/VXN/a.vxn");
  EXPECT_EQ(Disk(), "[FILE]\r\nLast File Saved       =/home/s/VXN/a.vxn\r\n");
  for (const char* key : {"Last File Saved", "last file saved", "  LAST FILE SAVED ", "Last File Saved       "}) {
    EXPECT_EQ(ini.ReadString("FILE", key, "none"), "/home/s/VXN/a.vxn") << key;
  }
  // Writing again through the bare name keeps the stored spelling and padding.
  ini.WriteString("file", "last file saved", "b.vxn");
  EXPECT_EQ(Disk(), "[FILE]\r\nLast File Saved       =b.vxn\r\n");
}

TEST_F(IniFileTest, SectionsMatchRegardlessOfCaseAndBlanks) {
  Put("[FILE]\r\nA=1\r\n[ Grid_Settings ]\r\nB=2\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("file", "a", ""), "1");
  EXPECT_EQ(ini.ReadString("GRID_SETTINGS", "b", ""), "2");
  EXPECT_TRUE(ini.SectionExists("File"));
  ini.WriteString("file", "C", "3");
  EXPECT_EQ(Disk(), "[FILE]\r\nA=1\r\nC=3\r\n[ Grid_Settings ]\r\nB=2\r\n");
}

TEST_F(IniFileTest, ValuesRoundTripExactly) {
  IniFile ini(Path());
  const std::string values[] = {
      "c:\\VXN\\2024-05-01\\VXN\\layout.vxn", "a,b,,c", "x=y=z", "=", "", "1;2;3", "a\\\\b",
      "Şişli İğdır ığüöç €", "tab\tinside", "[not a section]",
  };
  for (const auto& value : values) {
    ini.WriteString("Values", "Key", value);
    EXPECT_EQ(ini.ReadString("Values", "Key", "default"), value) << value;
  }
}

TEST_F(IniFileTest, ReadingStripsBlanksAndOnePairOfEnclosingQuotes) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"  value  ", "value"},
      {"\t value\t", "value"},
      {"\"quoted\"", "quoted"},
      {"'single'", "single"},
      {"  \" padded inside \"  ", " padded inside "},
      {"\"\"twice\"\"", "\"twice\""},
      {"\"unbalanced", "\"unbalanced"},
      {"\"mixed'", "\"mixed'"},
      {"\"", "\""},
      {"\"\"", ""},
      {"a \"b\" c", "a \"b\" c"},
  };
  std::string file = "[S]\r\n";
  for (size_t i = 0; i < std::size(cases); ++i) file += "K" + std::to_string(i) + "=" + cases[i].stored + "\r\n";
  Put(file);
  IniFile ini(Path());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadString("S", "K" + std::to_string(i), "default"), cases[i].read) << cases[i].stored;
  }
}

TEST_F(IniFileTest, RewriteKeepsUnknownSectionsKeysCommentsAndSpelling) {
  Put("; written by hand\r\nstray line before any section\r\n[Other]\r\nUnknown = keep me \r\n\r\n"
      "[OVERLAY_SETTINGS]\r\n  fontSIZE  =  12\r\nDepthColor=8388608\r\nno equals sign here\r\n\r\n"
      "[Tail]\r\nX=1\r\n");
  IniFile ini(Path());
  ini.WriteInteger("overlay_settings", "FontSize", 40);
  ini.WriteInteger("OVERLAY_SETTINGS", "SpeedColor", 0);
  EXPECT_EQ(Disk(),
            "; written by hand\r\nstray line before any section\r\n[Other]\r\nUnknown = keep me \r\n\r\n"
            "[OVERLAY_SETTINGS]\r\n  fontSIZE  =40\r\nDepthColor=8388608\r\nno equals sign here\r\n"
            "SpeedColor=0\r\n\r\n[Tail]\r\nX=1\r\n");
  EXPECT_EQ(ini.ReadString("Other", "unknown", ""), "keep me");
}

TEST_F(IniFileTest, NewSectionIsAppendedAfterABlankLine) {
  Put("[A]\r\nX=1");  // no final line end
  IniFile ini(Path());
  ini.WriteString("B", "Y", "2");
  EXPECT_EQ(Disk(), "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n");
}

TEST_F(IniFileTest, LfAndCrLinesAreReadAndTheRewriteUsesCrLf) {
  Put("[A]\nX=1\nY=2\r\n[B]\rZ=3\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("A", "X", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "Y", ""), "2");
  EXPECT_EQ(ini.ReadString("B", "Z", ""), "3");
  ini.WriteString("A", "Y", "5");
  EXPECT_EQ(Disk(), "[A]\r\nX=1\r\nY=5\r\n[B]\r\nZ=3\r\n");
}

TEST_F(IniFileTest, TextIsWindows1254OnDisk) {
  Put("[Dil]\r\nAd=\xDE" "ebnem \xFD\xF0\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Dil", "Ad", ""), "Şebnem ığ");
  ini.WriteString("Dil", "Şehir", "İzmir");
  EXPECT_EQ(Disk(), "[Dil]\r\nAd=\xDE" "ebnem \xFD\xF0\r\n\xDE" "ehir=\xDDzmir\r\n");
  EXPECT_EQ(ini.ReadString("dil", "şEHIR", ""), "İzmir");  // accented letters fold too
}

TEST_F(IniFileTest, FailedWriteAfterTheTemporaryFileLeavesTheOldFileIntact) {
  const std::string original = "[FILE]\r\nLast File Saved=a.vxn\r\n[Keep]\r\nK=v\r\n";
  Put(original);
  int calls = 0;
  SetAtomicWriteHook([&](const std::string& temporary) {
    ++calls;
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(temporary, bytes));
    EXPECT_EQ(bytes, "[FILE]\r\nLast File Saved=b.vxn\r\n[Keep]\r\nK=v\r\n");  // the complete new file
    return false;
  });
  IniFile ini(Path());
  try {
    ini.WriteString("FILE", "Last File Saved", "b.vxn");
    FAIL() << "no error";
  } catch (const IniFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + Path());
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Disk(), original);
  EXPECT_EQ(Entries(), QStringList{"Sondarix.INI"});  // no temporary file left behind
  SetAtomicWriteHook({});
  ini.WriteString("FILE", "Last File Saved", "b.vxn");
  EXPECT_EQ(ini.ReadString("FILE", "Last File Saved", ""), "b.vxn");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  // A directory in place of the file: reading fails although something exists.
  ASSERT_TRUE(QDir(QString::fromStdString(dir_.path().toStdString())).mkdir("Sondarix.INI"));
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("A", "B", "default"), "default");
  EXPECT_THROW(ini.WriteString("A", "B", "C"), IniFileError);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Path())).isDir());
}

TEST_F(IniFileTest, MissingFileOrFolderReadsDefaultsAndWritingIntoAMissingFolderFails) {
  IniFile ini(dir_.filePath("no/such/dir/x.ini").toStdString());
  EXPECT_EQ(ini.ReadString("A", "B", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("A", "B", 7), 7);
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_THROW(ini.WriteString("A", "B", "C"), IniFileError);
}

TEST_F(IniFileTest, ReadIntegerAcceptsDecimalAndTheClassLibraryHexForms) {
  const struct {
    const char* stored;
    int read;
  } cases[] = {
      {"42", 42},         {"-7", -7},
      {"+5", 5},          {"  12  ", 12},
      {"007", 7},         {"$1F", 31},
      {"0x10", 16},       {"0X1f", 31},
      {"-$10", -16},      {"$FF00000F", static_cast<int>(0xFF00000Fu)},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", -1}, {"$100000000", -1},
      {"1.5", -1},        {"12abc", -1},
      {"abc", -1},        {"", -1},
      {"- 5", -1},        {"1 2", -1},
      {"$", -1},          {"0x", -1},
      {"1e3", -1},        {"\"8\"", 8},
  };
  std::string file = "[N]\r\n";
  for (size_t i = 0; i < std::size(cases); ++i) file += "K" + std::to_string(i) + "=" + cases[i].stored + "\r\n";
  Put(file);
  IniFile ini(Path());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadInteger("N", "K" + std::to_string(i), -1), cases[i].read) << cases[i].stored;
  }
  EXPECT_EQ(ini.ReadInteger("N", "missing", 60), 60);
}

TEST_F(IniFileTest, BooleansAreOneAndZero) {
  Put("[B]\r\nOn=1\r\nOff=0\r\nTwo=2\r\nWord=yes\r\nNegative=-1\r\n");
  IniFile ini(Path());
  EXPECT_TRUE(ini.ReadBool("B", "On", false));
  EXPECT_FALSE(ini.ReadBool("B", "Off", true));
  EXPECT_TRUE(ini.ReadBool("B", "Two", false));
  EXPECT_TRUE(ini.ReadBool("B", "Negative", false));
  EXPECT_TRUE(ini.ReadBool("B", "Word", true));   // not an integer: the default
  EXPECT_FALSE(ini.ReadBool("B", "Word", false));
  EXPECT_TRUE(ini.ReadBool("B", "Missing", true));
  ini.WriteBool("B", "On", false);
  ini.WriteBool("B", "New", true);
  EXPECT_EQ(ini.ReadString("B", "On", ""), "0");
  EXPECT_EQ(ini.ReadString("B", "New", ""), "1");
}

TEST_F(IniFileTest, FloatsAreStrictDecimalText) {
  Put("[F]\r\nA=1.5\r\nB= -2.25E3 \r\nC=inf\r\nD=nan\r\nE=0x10\r\nG=1,5\r\nH=\r\nI=12abc\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadFloat("F", "A", 9), 1.5);
  EXPECT_EQ(ini.ReadFloat("F", "B", 9), -2250.0);
  for (const char* key : {"C", "D", "E", "G", "H", "I", "Missing"}) EXPECT_EQ(ini.ReadFloat("F", key, 9), 9.0) << key;
  ini.WriteFloat("F", "A", 0.1 + 0.2);
  ini.WriteFloat("F", "Flattening", 1 / 298.257223563);
  ini.WriteInteger("F", "Int", -12);
  EXPECT_EQ(ini.ReadString("F", "A", ""), "0.3");
  EXPECT_EQ(ini.ReadString("F", "Flattening", ""), "0.00335281066474748");
  EXPECT_EQ(ini.ReadString("F", "Int", ""), "-12");
}

TEST_F(IniFileTest, SectionListingErasingAndDeleting) {
  Put("[A]\r\nOne=1\r\n  Two  =2\r\n; comment\r\n[b]\r\nX=1\r\n[a]\r\nDup=1\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "b", "a"}));
  EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"One", "Two"}));  // the first of duplicates
  EXPECT_TRUE(ini.ValueExists("A", "two"));
  EXPECT_FALSE(ini.ValueExists("A", "comment"));
  EXPECT_FALSE(ini.ValueExists("Nope", "One"));
  ini.DeleteKey("A", "ONE");
  EXPECT_EQ(Disk(), "[A]\r\n  Two  =2\r\n; comment\r\n[b]\r\nX=1\r\n[a]\r\nDup=1\r\n");
  ini.DeleteKey("A", "missing");
  ini.EraseSection("A");
  EXPECT_EQ(Disk(), "[b]\r\nX=1\r\n");
  EXPECT_TRUE(ini.ReadSection("A").empty());
  EXPECT_FALSE(ini.SectionExists("A"));
}

}  // namespace
