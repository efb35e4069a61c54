#pragma once
// INI files with Windows profile semantics: sections and keys match
// case-insensitively with surrounding blanks trimmed; an existing key keeps
// its spelling, a new key is written exactly as given; on reading, surrounding
// blanks and one pair of enclosing quotes are removed; booleans are 1/0;
// unknown sections and keys survive; CRLF or LF read, CRLF written; every
// write reaches the disk at once through a temporary file and rename.
// Strings are UTF-8 in memory and Windows-1254 on disk.
#include <stdexcept>
#include <string>
#include <vector>

class IniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniFile {
 public:
  explicit IniFile(std::string path);
  const std::string& FileName() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal with an optional sign, or hexadecimal written "$1F" / "0x1F" (up to
  // eight digits, taken as a 32-bit pattern), as the class library read
  // integers, so hand-edited colour values keep their meaning; anything else,
  // or a value out of the 32-bit range, gives the default.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // True when the value reads as a non-zero integer; the default when it is no integer.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // Strict decimal number text; anything else (also "inf", "nan", hex) gives the default.
  double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

  // Throw IniFileError ("Unable to write to <file>") when the file cannot be
  // read back or written; the old file stays intact.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteFloat(const std::string& section, const std::string& key, double value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // key names
  std::vector<std::string> ReadSections() const;
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);

 private:
  std::string path_;
};
