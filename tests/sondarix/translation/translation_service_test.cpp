// The translation service on a temporary Languages folder: language files as
// written by hand, the switch between languages, missing.log, and the file
// reader's and writer's edge cases.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/translation/LanguageFile.h"
#include "sondarix/translation/TTavmorTranslation.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class TranslationService : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.path().toStdString() + "/program/Languages/"; }
  void Write(const std::string& name, const std::string& bytes) {
    Paths::ForceDirectories(Folder());
    ASSERT_TRUE(WriteFileAtomic(Folder() + name, bytes));
  }
  std::string Read(const std::string& name) const {
    std::string bytes;
    ReadWholeFile(Folder() + name, bytes);
    return bytes;
  }
  TTavmorTranslation Service() const { return TTavmorTranslation(Folder()); }
  QTemporaryDir dir_;
};

// Two keys sharing one text, a key with an empty text, Turkish letters.
const std::string kTurkish = kBom +
    "{\r\n  \"Open\": \"A\xC3\xA7\",\r\n  \"Save\": \"Kaydet\",\r\n  \"Exit\": \"\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F\","
    "\r\n  \"Quit\": \"\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F\",\r\n  \"Empty\": \"\"\r\n}\r\n";
const std::string kAc = "A\xE7";                   // "Aç" in Windows-1254
const std::string kCikis = "\xC7\xFDk\xFD\xFE";     // "Çıkış"

TEST_F(TranslationService, FirstStartWithoutFolderCreatesItAndTranslatesNothing) {
  TTavmorTranslation service = Service();
  EXPECT_TRUE(Paths::DirectoryExists(Folder()));
  EXPECT_EQ(service.Languages, (std::vector<std::string>{"en", "tr"}));
  EXPECT_EQ(service.CurrentLanguage, "en");
  for (const char* text : {"Open", "", "3.5"}) EXPECT_EQ(service.Translate(text), text);
  service.SetLanguage("tr");
  EXPECT_EQ(service.Translate("Open"), "Open");
  EXPECT_TRUE(service.GetAllKeys().empty());
}

TEST_F(TranslationService, TurkishEnglishTurkishRoundTrip) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  // Turkish texts already map back while English is current.
  EXPECT_EQ(service.Translate(kAc), "Open");
  service.SetLanguage("tr");
  const std::vector<std::string> english = {"Open", "Save"};
  std::vector<std::string> shown;
  for (const auto& key : english) shown.push_back(service.Translate(key));
  EXPECT_EQ(shown, (std::vector<std::string>{kAc, "Kaydet"}));
  // A caption already Turkish stays Turkish and is not missing.
  EXPECT_EQ(service.Translate(kAc), kAc);
  service.SetLanguage("en");
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = service.Translate(shown[i]);
  EXPECT_EQ(shown, english);
  service.SetLanguage("tr");
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = service.Translate(shown[i]);
  EXPECT_EQ(shown, (std::vector<std::string>{kAc, "Kaydet"}));
  EXPECT_FALSE(Paths::FileExists(Folder() + "missing.log"));
}

TEST_F(TranslationService, SharedTextTurnsBackIntoTheKeyThatSortsLast) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  service.SetLanguage("tr");
  EXPECT_EQ(service.Translate("Exit"), kCikis);
  service.SetLanguage("en");
  EXPECT_EQ(service.Translate(kCikis), "Quit");
  // A caption equal to a translation is taken for it, in English too.
  EXPECT_EQ(service.Translate("Kaydet"), "Save");
}

TEST_F(TranslationService, CodeWithoutFileListsEachCaptionOnceWithoutBom) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  service.SetLanguage("de");
  for (int round = 0; round < 3; ++round)
    for (const char* caption : {"Open", "Width", "", "Open"}) EXPECT_EQ(service.Translate(caption), caption);
  EXPECT_EQ(Read("missing.log"), "Open\r\nWidth\r\n\r\n");
  EXPECT_FALSE(service.TakeMissingLogFailure());
}

TEST_F(TranslationService, EmptyTextCountsAsMissingButGetTextReturnsIt) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  service.SetLanguage("tr");
  EXPECT_EQ(service.Translate("Empty"), "Empty");
  EXPECT_EQ(service.Translate(""), "");
  EXPECT_EQ(Read("missing.log"), "Empty\r\n\r\n");
  EXPECT_EQ(service.GetText("tr", "Empty"), "");
  EXPECT_EQ(service.GetText("tr", "Unknown"), "Unknown");
  EXPECT_EQ(service.GetText("en", "Save"), "Save");
}

TEST_F(TranslationService, EnglishNeverLogs) {
  TTavmorTranslation service = Service();
  for (const char* caption : {"Open", ""}) service.Translate(caption);
  EXPECT_FALSE(Paths::FileExists(Folder() + "missing.log"));
}

TEST_F(TranslationService, CodesAreExactUpperCaseEnIsALanguageOfItsOwn) {
  Write("tr.json", kTurkish);
  Write("EN.json", "{\"Open\": \"Open it\"}");
  Write("en.json", "{\"Open\": \"never read\"}");
  TTavmorTranslation service = Service();
  EXPECT_EQ(std::count(service.Languages.begin(), service.Languages.end(), "en"), 1);
  EXPECT_EQ(std::count(service.Languages.begin(), service.Languages.end(), "EN"), 1);
  EXPECT_EQ(std::count(service.Languages.begin(), service.Languages.end(), "missing"), 0);
  service.SetLanguage("EN");
  EXPECT_EQ(service.Translate("Open"), "Open it");
  service.SetLanguage("en");
  EXPECT_EQ(service.Translate("Open it"), "Open");
  EXPECT_EQ(service.GetText("en", "Open"), "Open");
}

TEST_F(TranslationService, SwitchBetweenTwoOtherLanguagesDoesNotRecogniseTheFormer) {
  Write("tr.json", kTurkish);
  Write("de.json", "{\"Open\": \"Offnen\"}");
  TTavmorTranslation service = Service();
  service.SetLanguage("tr");
  service.SetLanguage("de");
  EXPECT_EQ(service.Translate(kAc), kAc);
  EXPECT_EQ(Read("missing.log"), kAc + "\r\n");
}

// What each file gives for the key "k" (or the whole map when noted).
TEST_F(TranslationService, FileValuesAsWritten) {
  struct Case {
    const char* name;
    std::string file;
    TranslationMap expected;
  };
  const std::vector<Case> cases = {
      {"bom", kBom + "{\"k\": \"v\"}", {{"k", "v"}}},
      {"no bom", "{\"k\": \"v\"}", {{"k", "v"}}},
      {"numbers as written", "{\"a\": 1.50, \"b\": -0, \"c\": 1E+3, \"d\": 12345678901234567890}",
       {{"a", "1.50"}, {"b", "-0"}, {"c", "1E+3"}, {"d", "12345678901234567890"}}},
      {"literals", "{\"t\": true, \"f\": false, \"n\": null}", {{"t", "true"}, {"f", "false"}, {"n", "null"}}},
      {"containers empty", "{\"o\": {\"x\": \"y\"}, \"a\": [1, [2]]}", {{"o", ""}, {"a", ""}}},
      {"later duplicate counts", "{\"k\": \"first\", \"k\": \"second\"}", {{"k", "second"}}},
      {"escapes", R"({"k\"\\\/": "\b\f\n\r\t\u0041\u00e7\u011f"})", {{"k\"\\/", "\b\f\n\r\tA\xE7\xF0"}}},
      {"unmappable", R"({"k": "\u4e2d\ud83d\ude00\ud800x"})", {{"k", "???x"}}},
      {"empty object", " {\r\n} \r\n", {}},
      {"top-level array", "[{\"k\": \"v\"}]", {}},
      {"top-level string", "\"k\"", {}},
      {"truncated", kBom + "{\"k\": \"v\",", {}},
      {"trailing comma", "{\"k\": \"v\",}", {}},
      {"text after the object", "{\"k\": \"v\"} x", {}},
      {"raw control character", "{\"k\": \"a\x01\"}", {}},
      {"bad number", "{\"k\": 01}", {}},
      {"empty file", "", {}},
      {"nesting at the limit", "{\"k\": " + std::string(63, '[') + std::string(63, ']') + ", \"m\": \"v\"}",
       {{"k", ""}, {"m", "v"}}},
      {"nesting too deep", "{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}", {}},
  };
  for (const Case& c : cases) {
    Write("xx.json", c.file);
    TTavmorTranslation service = Service();
    TranslationMap map = {{"stale", "pair"}};
    service.LoadLanguageFile("xx", map);
    EXPECT_EQ(map, c.expected) << c.name;
  }
}

TEST_F(TranslationService, SavedFileLayout) {
  Write("tr.json", "{}");
  TTavmorTranslation service = Service();
  service.SetLanguage("tr");
  ASSERT_TRUE(service.SaveLanguage("tr"));
  EXPECT_EQ(Read("tr.json"), kBom + "{\r\n}\r\n");
  service.SetText("tr", "b", "x");
  service.SetText("tr", "B", "\"q\\/\x01\x1F\t\x7F");
  service.SetText("tr", "\xC7", "\xFE");
  service.SetText("en", "never", "stored");
  service.SetText("de", "never", "stored");
  ASSERT_TRUE(service.SaveLanguage("tr"));
  EXPECT_EQ(Read("tr.json"), kBom +
                                 "{\r\n  \"B\": \"\\\"q\\\\/\\u0001\\u001F\\t\x7F\",\r\n  \"b\": \"x\",\r\n"
                                 "  \"\xC3\x87\": \"\xC5\x9F\"\r\n}\r\n");
  EXPECT_FALSE(service.SaveLanguage("en"));
  EXPECT_FALSE(service.SaveLanguage("de"));
  EXPECT_FALSE(Paths::FileExists(Folder() + "de.json"));
  // The reverse map catches up with the new texts at the next reload.
  EXPECT_EQ(service.Translate("x"), "x");
  service.Reload();
  service.SetLanguage("en");
  EXPECT_EQ(service.Translate("x"), "b");
}

TEST_F(TranslationService, SaveOfALanguageThatIsNotCurrentMergesIntoItsFile) {
  Write("de.json", "{\"Open\": \"Offnen\", \"Save\": \"Speichern\"}");
  const TTavmorTranslation service = Service();
  EXPECT_TRUE(service.SaveLanguageTexts("de", {{"Save", "Sichern"}, {"Exit", "Ende"}}));
  EXPECT_EQ(Read("de.json"), kBom +
                                 "{\r\n  \"Exit\": \"Ende\",\r\n  \"Open\": \"Offnen\",\r\n"
                                 "  \"Save\": \"Sichern\"\r\n}\r\n");
  EXPECT_FALSE(service.SaveLanguageTexts("en", {{"Save", "x"}}));
}

TEST_F(TranslationService, FailedSaveKeepsTheEarlierFileWhole) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  service.SetLanguage("tr");
  service.SetText("tr", "New", "Yeni");
  SetAtomicWriteHook([](const std::string&) { return false; });
  EXPECT_FALSE(service.SaveLanguage("tr"));
  SetAtomicWriteHook({});
  EXPECT_EQ(Read("tr.json"), kTurkish);
}

TEST_F(TranslationService, GetTextOfAnotherLanguageReadsItsFileEachTime) {
  Write("tr.json", kTurkish);
  TTavmorTranslation service = Service();
  EXPECT_EQ(service.GetAllKeys(), (std::vector<std::string>{"Empty", "Exit", "Open", "Quit", "Save"}));
  EXPECT_EQ(service.GetText("tr", "Save"), "Kaydet");
  Write("tr.json", "{\"Save\": \"Sakla\"}");
  EXPECT_EQ(service.GetText("tr", "Save"), "Sakla");
  EXPECT_EQ(service.GetText("de", "Save"), "Save");
}

std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

TEST_F(TranslationService, ExistingLogKeepsItsEncodingAnsiLogStaysAnsi) {
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {kBom + "A\xC3\xA7\r\n", kBom + "A\xC3\xA7\r\n\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F\r\n"},
      {kAc + "\r\n", kAc + "\r\n" + kCikis + "\r\n"},
      {kAc, kAc + "\r\n" + kCikis + "\r\n"},  // a last line without its line end
      {kBom, kBom + "A\xC3\xA7\r\n\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F\r\n"},
      // UTF-16 logs, as a text editor saves them, stay UTF-16 of their byte order.
      {Utf16(u"\uFEFFA\u00E7\r\n", true), Utf16(u"\uFEFFA\u00E7\r\n\u00C7\u0131k\u0131\u015F\r\n", true)},
      {Utf16(u"\uFEFFA\u00E7", false), Utf16(u"\uFEFFA\u00E7\r\n\u00C7\u0131k\u0131\u015F\r\n", false)},
  };
  for (const Case& c : cases) {
    Write("missing.log", c.before);
    TTavmorTranslation service = Service();
    service.SetLanguage("de");
    service.Translate(kAc);  // already listed
    service.Translate(kCikis);
    service.Translate(kCikis);
    EXPECT_EQ(Read("missing.log"), c.after);
  }
}

// The folder replaced by a file while the program runs: no log can be opened,
// whoever the user is.
TEST_F(TranslationService, UnwritableFolderFailsTheLogWithoutRaising) {
  TTavmorTranslation service = Service();
  service.SetLanguage("de");
  const std::string folder = Folder().substr(0, Folder().size() - 1);
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(folder, "not a folder"));
  EXPECT_EQ(service.Translate("Open"), "Open");
  EXPECT_EQ(service.Translate("Save"), "Save");
  EXPECT_TRUE(service.TakeMissingLogFailure());
  EXPECT_FALSE(service.TakeMissingLogFailure());
  // Once the folder is back, the keys are listed after all.
  ASSERT_EQ(unlink(folder.c_str()), 0);
  Paths::ForceDirectories(folder);
  service.Translate("Open");
  EXPECT_EQ(Read("missing.log"), "Open\r\n");
}

TEST_F(TranslationService, UnreadableLogFailsWithoutRaisingOrAppending) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  Write("missing.log", "Open\r\n");
  chmod((Folder() + "missing.log").c_str(), 0200);
  TTavmorTranslation service = Service();
  service.SetLanguage("de");
  EXPECT_EQ(service.Translate("Open"), "Open");
  EXPECT_TRUE(service.TakeMissingLogFailure());
  chmod((Folder() + "missing.log").c_str(), 0600);
  EXPECT_EQ(Read("missing.log"), "Open\r\n");
}

}  // namespace
