#include "sondarix/translation/TTavmorTranslation.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/TextFiles.h"

TTavmorTranslation* Translation = nullptr;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kExtension = ".json";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Utf16Bytes(const std::string& utf8, bool littleEndian) {
  std::string bytes;
  for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
    const auto low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

bool AppendBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << bytes;
  file.close();
  return !file.fail();
}

}  // namespace

std::string TTavmorTranslation::DefaultLanguagesPath() {
  return Paths::Join({Paths::ProgramDir(), "Languages"}) + "/";
}

TTavmorTranslation::TTavmorTranslation(std::string languagesPath) : LanguagesPath(std::move(languagesPath)) {
  if (!EndsWith(LanguagesPath, "/")) LanguagesPath += '/';
  // Not reported: without the folder the reads simply find no files.
  Paths::ForceDirectories(LanguagesPath);
  ScanLanguages();
  CurrentLanguage = "en";
  LoadLanguageFile("tr", TextsByKey);
  BuildReverseMap();
}

std::string TTavmorTranslation::LanguageFilePath(const std::string& code) const {
  return LanguagesPath + code + std::string(kExtension);
}

void TTavmorTranslation::ScanLanguages() {
  Languages.clear();
  std::error_code error;
  for (std::filesystem::directory_iterator it(LanguagesPath, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (EndsWith(name, kExtension)) Languages.push_back(name.substr(0, name.size() - kExtension.size()));
  }
  for (const char* builtIn : {"en", "tr"})
    if (std::find(Languages.begin(), Languages.end(), builtIn) == Languages.end()) Languages.push_back(builtIn);
}

void TTavmorTranslation::LoadLanguageFile(const std::string& code, TranslationMap& map) const {
  map.clear();
  std::string bytes;
  if (!ReadWholeFile(LanguageFilePath(code), bytes)) return;
  ParseLanguageFile(bytes, map);
}

void TTavmorTranslation::BuildReverseMap() {
  KeysByText.clear();
  for (const auto& [key, text] : TextsByKey)
    if (!text.empty()) KeysByText[text] = key;
}

std::string TTavmorTranslation::Translate(const std::string& text) {
  const auto known = KeysByText.find(text);
  const std::string& key = known != KeysByText.end() ? known->second : text;
  if (CurrentLanguage == "en") return key;
  const auto translated = TextsByKey.find(key);
  if (translated != TextsByKey.end() && !translated->second.empty()) return translated->second;
  LogMissing(key);
  return key;
}

void TTavmorTranslation::SetLanguage(const std::string& code) {
  if (code == CurrentLanguage) return;
  CurrentLanguage = code;
  // English keeps the former language's pairs, so its captions turn back into keys.
  if (code == "en") return;
  LoadLanguageFile(code, TextsByKey);
  BuildReverseMap();
}

std::vector<std::string> TTavmorTranslation::GetAllKeys() const {
  TranslationMap reference;
  LoadLanguageFile("tr", reference);
  std::vector<std::string> keys;
  keys.reserve(reference.size());
  for (const auto& pair : reference) keys.push_back(pair.first);
  return keys;
}

std::string TTavmorTranslation::GetText(const std::string& code, const std::string& key) const {
  if (code == "en") return key;
  TranslationMap other;
  const TranslationMap* pairs = &TextsByKey;
  if (code != CurrentLanguage) {
    LoadLanguageFile(code, other);
    pairs = &other;
  }
  const auto found = pairs->find(key);
  return found != pairs->end() ? found->second : key;
}

void TTavmorTranslation::SetText(const std::string& code, const std::string& key, const std::string& text) {
  if (code == "en" || code != CurrentLanguage) return;
  TextsByKey[key] = text;
}

bool TTavmorTranslation::SaveLanguage(const std::string& code) {
  if (code == "en" || code != CurrentLanguage) return false;
  return WriteFileAtomic(LanguageFilePath(code), LanguageFileText(TextsByKey));
}

bool TTavmorTranslation::SaveLanguageTexts(const std::string& code, const TranslationMap& texts) const {
  if (code == "en") return false;
  TranslationMap pairs;
  LoadLanguageFile(code, pairs);
  for (const auto& [key, text] : texts) pairs[key] = text;
  return WriteFileAtomic(LanguageFilePath(code), LanguageFileText(pairs));
}

void TTavmorTranslation::Reload() {
  ScanLanguages();
  if (CurrentLanguage == "en") return;
  LoadLanguageFile(CurrentLanguage, TextsByKey);
  BuildReverseMap();
}

bool TTavmorTranslation::LoadMissingLog() {
  if (missing_.loaded) return true;
  const std::string path = LanguagesPath + "missing.log";
  std::string bytes;
  if (Paths::FileExists(path)) {
    if (!ReadWholeFile(path, bytes)) return false;
    missing_.encoding = bytes.starts_with(kUtf8Bom)     ? LogEncoding::Utf8
                        : bytes.starts_with(kUtf16LeBom) ? LogEncoding::Utf16Le
                        : bytes.starts_with(kUtf16BeBom) ? LogEncoding::Utf16Be
                                                         : LogEncoding::Ansi;
    const bool ansi = missing_.encoding == LogEncoding::Ansi;
    // Keys are compared as Windows-1254 text, whatever the file holds.
    const std::string text = ansi ? bytes : DecodeTextBytes(bytes);
    missing_.needsLineEnd = !text.empty() && text.back() != '\n' && text.back() != '\r';
    for (const std::string& line : SplitLines(text)) missing_.lines.insert(ansi ? line : Utf8ToCp1254(line));
  }
  missing_.loaded = true;
  return true;
}

bool TTavmorTranslation::LogMissing(const std::string& key) {
  if (!LoadMissingLog()) {
    missingLogFailed_ = true;
    return false;
  }
  if (missing_.lines.count(key)) return true;
  std::string line = (missing_.needsLineEnd ? "\r\n" : "") + key + "\r\n";
  if (missing_.encoding != LogEncoding::Ansi) line = Cp1254ToUtf8(line);
  if (missing_.encoding == LogEncoding::Utf16Le || missing_.encoding == LogEncoding::Utf16Be)
    line = Utf16Bytes(line, missing_.encoding == LogEncoding::Utf16Le);
  if (!AppendBytes(LanguagesPath + "missing.log", line)) {
    missingLogFailed_ = true;
    return false;
  }
  missing_.needsLineEnd = false;
  missing_.lines.insert(key);
  return true;
}

bool TTavmorTranslation::TakeMissingLogFailure() {
  const bool failed = missingLogFailed_;
  missingLogFailed_ = false;
  return failed;
}
