#include "sondarix/translation/LanguageFile.h"

#include <cstdint>

#include "platform/TextFiles.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A strict JSON reader (RFC 8259) that keeps what a language file needs:
// strings decoded to UTF-8, scalars as written, containers only checked.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool ReadTopObject(TranslationMap& pairs) {
    SkipBlanks();
    if (Peek() != '{') return false;
    if (!ReadObject(0, &pairs)) return false;
    SkipBlanks();
    return pos_ == text_.size();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;

  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }

  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // One value; `asText` receives its text in the file's sense (see header).
  bool ReadValue(int depth, std::string* asText) {
    SkipBlanks();
    const size_t start = pos_;
    switch (Peek()) {
      case '{':
        if (asText) asText->clear();
        return ReadObject(depth + 1, nullptr);
      case '[':
        if (asText) asText->clear();
        return ReadArray(depth + 1);
      case '"':
        return ReadString(asText);
      case 't':
      case 'f':
      case 'n':
        if (!Literal("true") && !Literal("false") && !Literal("null")) return false;
        break;
      default:
        if (!ReadNumber()) return false;
    }
    if (asText) asText->assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool ReadObject(int depth, TranslationMap* pairs) {
    if (depth > kLanguageFileMaxDepth) return false;
    ++pos_;  // '{'
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    std::string name, value;
    for (;;) {
      SkipBlanks();
      if (Peek() != '"' || !ReadString(&name)) return false;
      SkipBlanks();
      if (Peek() != ':') return false;
      ++pos_;
      if (!ReadValue(depth, pairs ? &value : nullptr)) return false;
      if (pairs) (*pairs)[Utf8ToCp1254(name)] = Utf8ToCp1254(value);
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != '}') return false;
      ++pos_;
      return true;
    }
  }

  bool ReadArray(int depth) {
    if (depth > kLanguageFileMaxDepth) return false;
    ++pos_;  // '['
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      if (!ReadValue(depth, nullptr)) return false;
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != ']') return false;
      ++pos_;
      return true;
    }
  }

  bool Digits() {
    const size_t start = pos_;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool ReadNumber() {
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == '.') {
      ++pos_;
      if (!Digits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!Digits()) return false;
    }
    return true;
  }

  bool Hex4(char32_t& unit) {
    if (pos_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') unit |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') unit |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') unit |= static_cast<char32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // A \u escape, a surrogate pair joined; a lone surrogate becomes U+FFFD,
  // which the 8-bit conversion turns into '?' like any unmappable character.
  bool UnicodeEscape(std::string& out) {
    char32_t unit = 0;
    if (!Hex4(unit)) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      const size_t back = pos_;
      pos_ += 2;
      char32_t low = 0;
      if (!Hex4(low)) return false;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      pos_ = back;
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : unit);
    return true;
  }

  bool ReadString(std::string* out) {
    ++pos_;  // '"'
    std::string scratch;
    std::string& text = out ? *out : scratch;
    text.clear();
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        text += static_cast<char>(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      switch (text_[pos_++]) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u':
          if (!UnicodeEscape(text)) return false;
          break;
        default: return false;
      }
    }
    return false;
  }
};

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

bool ParseLanguageFile(std::string_view utf8, TranslationMap& pairs) {
  pairs.clear();
  if (utf8.substr(0, kBom.size()) == kBom) utf8.remove_prefix(kBom.size());
  if (Reader(utf8).ReadTopObject(pairs)) return true;
  pairs.clear();
  return false;
}

std::string LanguageFileText(const TranslationMap& pairs) {
  std::string out(kBom);
  out += "{\r\n";
  size_t left = pairs.size();
  for (const auto& [key, text] : pairs) {
    out += "  ";
    AppendJsonString(out, Cp1254ToUtf8(key));
    out += ": ";
    AppendJsonString(out, Cp1254ToUtf8(text));
    out += --left > 0 ? ",\r\n" : "\r\n";
  }
  out += "}\r\n";
  return out;
}
