#include "exchange/XmlText.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/TextFiles.h"

namespace {

constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";

// The character of a numeric reference body ("#38", "#x26"), or 0 when it is
// not one XML allows.
uint32_t NumericReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return 0;
  uint32_t code = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return 0;
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  return allowed ? code : 0;
}

constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {
    {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};

// The character that `body` (between "&" and ";") stands for, appended; false
// when it stands for none.
bool AppendReference(std::string& out, std::string_view body) {
  for (const auto& [name, character] : kEntities) {
    if (body == name) {
      out += character;
      return true;
    }
  }
  const uint32_t code = NumericReference(body);
  if (code == 0) return false;
  AppendUtf8(out, code);
  return true;
}

bool NameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool NameChar(char c) { return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '<'; }

// After a markup construct that is no element (comment, CDATA, declaration)
// starting at `at`, or `at` itself when it is none of them.
size_t SkipNonElement(std::string_view text, size_t at) {
  const auto past = [&](std::string_view close) {
    const size_t found = text.find(close, at);
    return found == std::string_view::npos ? text.size() : found + close.size();
  };
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("<!--")) return past("-->");
  if (rest.starts_with(kCdataOpen)) return past(kCdataClose);
  if (rest.starts_with("<!") || rest.starts_with("<?")) return past(">");
  return at;
}

std::string_view LocalName(std::string_view qualified) {
  const size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The tag starting at `at` ('<' or "</"): its local name and the position
// after its closing '>'. Quoted attribute values may hold '>' but never '<':
// a '<' before the tag closes means this was no tag, and `resume` says where
// the scan goes on; at the end of the text `end` and `resume` are npos.
struct Tag {
  std::string_view name;
  size_t end = std::string_view::npos;
  size_t resume = std::string_view::npos;
  bool selfClosing = false;
};

Tag ReadTag(std::string_view text, size_t at) {
  Tag tag;
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  if (i >= text.size()) return tag;
  if (!NameStart(text[i])) {
    tag.resume = i;
    return tag;
  }
  const size_t nameBegin = i;
  while (i < text.size() && NameChar(text[i])) ++i;
  tag.name = LocalName(text.substr(nameBegin, i - nameBegin));
  char quote = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      tag.resume = i;
      return tag;
    }
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      tag.selfClosing = text[i - 1] == '/';
      tag.end = tag.resume = i + 1;
      return tag;
    }
  }
  return tag;
}

struct FoundTag {
  size_t at = 0;
  Tag tag;
};

// The next opening (or closing) tag named `localName` from `from`, stepping
// over other tags, comments, CDATA and stray '<'.
std::optional<FoundTag> NextTag(std::string_view text, size_t from, bool closing, std::string_view localName) {
  size_t at = text.find('<', from);
  while (at != std::string_view::npos) {
    const size_t skipped = SkipNonElement(text, at);
    if (skipped != at) {
      at = text.find('<', skipped);
      continue;
    }
    const Tag tag = ReadTag(text, at);
    if (tag.resume == std::string_view::npos) return std::nullopt;
    if (tag.end != std::string_view::npos && (text[at + 1] == '/') == closing && tag.name == localName)
      return FoundTag{at, tag};
    at = text.find('<', tag.resume);
  }
  return std::nullopt;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string XmlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, kCdataOpen.size(), kCdataOpen) == 0) {
      const size_t end = text.find(kCdataClose, i + kCdataOpen.size());
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      out.append(text.substr(i + kCdataOpen.size(), stop - i - kCdataOpen.size()));
      i = end == std::string_view::npos ? text.size() : end + kCdataClose.size();
      continue;
    }
    if (text[i] == '&') {
      const size_t semicolon = text.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= 12 &&
          AppendReference(out, text.substr(i + 1, semicolon - i - 1))) {
        i = semicolon + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::optional<XmlElement> FindXmlElement(std::string_view text, std::string_view localName, size_t from) {
  const auto open = NextTag(text, from, false, localName);
  if (!open) return std::nullopt;
  if (open->tag.selfClosing) return XmlElement{open->tag.end, open->tag.end, open->tag.end};
  const auto close = NextTag(text, open->tag.end, true, localName);
  if (!close) return std::nullopt;
  return XmlElement{open->tag.end, close->at, close->tag.end};
}
