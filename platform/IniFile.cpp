#include "platform/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/NumberText.h"
#include "platform/TextFiles.h"

// Every call reads the file from disk and every write rewrites it at once, as
// the Windows profile functions do, so two windows writing the same file never
// overwrite each other's keys with a stale copy. Parsing works on the
// Windows-1254 bytes, so lines nobody touches are written back byte for byte.

namespace {

// Serialises read-modify-write cycles of all IniFile objects in the process.
std::mutex fileMutex;

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Case folding of Windows-1254 letters: ASCII and the accented pairs that
// differ by 0x20 or 0x10. The Turkish dotted/dotless I pair is left alone,
// since folding it depends on the language.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7 && c != 0xDD) return static_cast<unsigned char>(c + 0x20);
  if (c == 0x8A || c == 0x8C) return static_cast<unsigned char>(c + 0x10);
  if (c == 0x9F) return 0xFF;
  return c;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The file as lines of Windows-1254 bytes, with the line ends removed.
class IniLines {
 public:
  std::vector<std::string> lines;

  // Name of a section header line, or nothing for any other line.
  static std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    std::string_view name = trimmed.substr(1);
    const size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    return Trim(name);
  }

  // Key of a "key=value" line inside a section; comments and lines without '=' have none.
  static std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
  }

  // [begin, end) of the first section with this name: begin is the header line.
  bool FindSection(std::string_view section, size_t& begin, size_t& end) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto name = SectionName(lines[i]);
      if (name && SameName(*name, section)) {
        begin = i;
        end = i + 1;
        while (end < lines.size() && !SectionName(lines[end])) ++end;
        return true;
      }
    }
    return false;
  }

  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const {
    size_t begin = 0, end = 0;
    if (!FindSection(section, begin, end)) return std::nullopt;
    for (size_t i = begin + 1; i < end; ++i) {
      const auto name = KeyName(lines[i]);
      if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
  }

  // The stored value: surrounding blanks and one pair of enclosing quotes removed.
  static std::string Value(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
};

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// A missing or unreadable file reads as empty, as the profile functions treat it.
IniLines LoadForReading(const std::string& path) {
  IniLines ini;
  std::string bytes;
  if (ReadWholeFile(path, bytes)) ini.lines = SplitLines(bytes);
  return ini;
}

// Before a rewrite the old content must be read completely: an existing file
// that cannot be read is never replaced by one holding only the new key.
IniLines LoadForWriting(const std::string& path) {
  IniLines ini;
  std::string bytes;
  if (ReadWholeFile(path, bytes)) {
    ini.lines = SplitLines(bytes);
  } else if (FileExists(path)) {
    throw IniFileError("Unable to write to " + path);
  }
  return ini;
}

void Save(const std::string& path, const IniLines& ini) {
  std::string bytes;
  for (const auto& line : ini.lines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (!WriteFileAtomic(path, bytes)) throw IniFileError("Unable to write to " + path);
}

// Parses what the class library's integer reading accepted: optional sign,
// then decimal digits or "$"/"0x" hexadecimal.
std::optional<int> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 16) {
    const auto pattern = static_cast<uint32_t>(magnitude);
    const auto value = static_cast<int32_t>(pattern);
    return negative ? static_cast<int>(0u - static_cast<uint32_t>(value)) : value;
  }
  if (negative) {
    if (magnitude > 0x80000000ull) return std::nullopt;
    return static_cast<int>(-static_cast<int64_t>(magnitude));
  }
  if (magnitude > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<int>(magnitude);
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  std::lock_guard lock(fileMutex);
  const IniLines ini = LoadForReading(path_);
  const auto line = ini.FindKey(Utf8ToCp1254(section), Utf8ToCp1254(key));
  if (!line) return defaultValue;
  return Cp1254ToUtf8(IniLines::Value(ini.lines[*line]));
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  const auto value = ParseInteger(ReadString(section, key, ""));
  return value ? *value : defaultValue;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double defaultValue) const {
  const std::string text = ReadString(section, key, "");
  double value = 0;
  if (text.empty() || !TryStrToFloat(text, value)) return defaultValue;
  return value;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string sectionBytes = Utf8ToCp1254(section);
  const std::string keyBytes = Utf8ToCp1254(key);
  const std::string valueBytes = Utf8ToCp1254(value);
  std::lock_guard lock(fileMutex);
  IniLines ini = LoadForWriting(path_);
  if (const auto line = ini.FindKey(sectionBytes, keyBytes)) {
    // The stored key keeps its spelling and padding; only the value changes.
    std::string& text = ini.lines[*line];
    text = text.substr(0, text.find('=') + 1) + valueBytes;
  } else {
    size_t begin = 0, end = 0;
    if (ini.FindSection(sectionBytes, begin, end)) {
      // After the section's last entry, before the blank lines that separate it from the next.
      size_t insertAt = end;
      while (insertAt > begin + 1 && Trim(ini.lines[insertAt - 1]).empty()) --insertAt;
      ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyBytes + "=" + valueBytes);
    } else {
      if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.emplace_back();
      ini.lines.push_back("[" + sectionBytes + "]");
      ini.lines.push_back(keyBytes + "=" + valueBytes);
    }
  }
  Save(path_, ini);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

bool IniFile::SectionExists(const std::string& section) const {
  std::lock_guard lock(fileMutex);
  const IniLines ini = LoadForReading(path_);
  size_t begin = 0, end = 0;
  return ini.FindSection(Utf8ToCp1254(section), begin, end);
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  std::lock_guard lock(fileMutex);
  return LoadForReading(path_).FindKey(Utf8ToCp1254(section), Utf8ToCp1254(key)).has_value();
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::lock_guard lock(fileMutex);
  const IniLines ini = LoadForReading(path_);
  std::vector<std::string> keys;
  size_t begin = 0, end = 0;
  if (!ini.FindSection(Utf8ToCp1254(section), begin, end)) return keys;
  for (size_t i = begin + 1; i < end; ++i) {
    if (const auto name = IniLines::KeyName(ini.lines[i])) keys.push_back(Cp1254ToUtf8(*name));
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::lock_guard lock(fileMutex);
  const IniLines ini = LoadForReading(path_);
  std::vector<std::string> sections;
  for (const auto& line : ini.lines) {
    if (const auto name = IniLines::SectionName(line)) sections.push_back(Cp1254ToUtf8(*name));
  }
  return sections;
}

void IniFile::EraseSection(const std::string& section) {
  const std::string sectionBytes = Utf8ToCp1254(section);
  std::lock_guard lock(fileMutex);
  IniLines ini = LoadForWriting(path_);
  size_t begin = 0, end = 0;
  bool changed = false;
  // Every section of that name goes, so no stale duplicate resurfaces later.
  while (ini.FindSection(sectionBytes, begin, end)) {
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(begin),
                    ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
    changed = true;
  }
  if (changed) Save(path_, ini);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
  const std::string sectionBytes = Utf8ToCp1254(section);
  const std::string keyBytes = Utf8ToCp1254(key);
  std::lock_guard lock(fileMutex);
  IniLines ini = LoadForWriting(path_);
  const auto line = ini.FindKey(sectionBytes, keyBytes);
  if (!line) return;
  ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*line));
  Save(path_, ini);
}
