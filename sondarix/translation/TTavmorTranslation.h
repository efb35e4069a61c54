#pragma once
// Sondarix's caption translation: English captions (the keys) to the texts of
// one language file per language in the program's "Languages" folder, and
// translated captions back to their keys. English ("en") is built in. Keys,
// texts and codes are Windows-1254 text; every comparison is exact.
//
// The service never touches a window; the main window feeds captions through
// Translate. Captions without a translation are listed once each in
// "missing.log" for the translator.
#include <set>
#include <string>
#include <vector>

#include "sondarix/translation/LanguageFile.h"

class TTavmorTranslation {
 public:
  // Starts in English with the Turkish pairs loaded, so Turkish captions
  // already map back to their keys. Creates the folder when it is missing.
  explicit TTavmorTranslation(std::string languagesPath = DefaultLanguagesPath());

  TranslationMap TextsByKey;     // pairs of the language last loaded
  TranslationMap KeysByText;     // their reverse; the key that sorts last wins a shared text
  std::string CurrentLanguage = "en";
  std::string LanguagesPath;     // the folder, with a trailing separator
  std::vector<std::string> Languages;

  // The program folder + "Languages" + separator.
  static std::string DefaultLanguagesPath();

  std::string Translate(const std::string& text);
  void SetLanguage(const std::string& code);
  void ScanLanguages();
  void LoadLanguageFile(const std::string& code, TranslationMap& map) const;
  void BuildReverseMap();
  std::vector<std::string> GetAllKeys() const;
  std::string GetText(const std::string& code, const std::string& key) const;
  void SetText(const std::string& code, const std::string& key, const std::string& text);
  // False when the file was not written (English, a language that is not the
  // current one, or a failed write); the earlier file then stays whole.
  bool SaveLanguage(const std::string& code);
  // Writes the file of a language that is not held in memory: its stored
  // pairs with `texts` replacing or added. False for English or a failed write.
  bool SaveLanguageTexts(const std::string& code, const TranslationMap& texts) const;
  void Reload();
  // False when "missing.log" could not be read or written.
  bool LogMissing(const std::string& key);

  // True once after a missing.log failure since the last call: the caption
  // pass reports it in one line instead of stopping half-way.
  bool TakeMissingLogFailure();

  std::string LanguageFilePath(const std::string& code) const;

 private:
  enum class LogEncoding { Ansi, Utf8, Utf16Le, Utf16Be };
  // missing.log's lines as read at its first use and extended since, so a
  // pass over many captions does not read the whole log for each one; a new
  // key is still appended to the file at once.
  struct MissingLog {
    bool loaded = false;
    LogEncoding encoding = LogEncoding::Ansi;  // as its byte-order mark shows; new lines keep it
    bool needsLineEnd = false;  // the file's last line has no line end yet
    std::set<std::string> lines;
  };
  bool LoadMissingLog();
  MissingLog missing_;
  bool missingLogFailed_ = false;
};

// The one service, created by the main window's creation and kept for the run.
extern TTavmorTranslation* Translation;
