#include "sondarix/formats/KmlScanner.h"

#include <cstdint>

namespace {

constexpr std::string_view kCdataOpen = "<![CDATA[";

bool NameChar(char c) {
  return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// After a markup construct that is no element (comment, CDATA, declaration)
// starting at `at`, or `at` itself when it starts an element tag.
size_t SkipNonElement(std::string_view text, size_t at) {
  const auto past = [&](std::string_view close) {
    const size_t found = text.find(close, at);
    return found == std::string_view::npos ? text.size() : found + close.size();
  };
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("<!--")) return past("-->");
  if (rest.starts_with(kCdataOpen)) return past("]]>");
  if (rest.starts_with("<!") || rest.starts_with("<?")) return past(">");
  return at;
}

std::string_view LocalName(std::string_view qualified) {
  const size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The tag starting at `at` ('<' or "</"): its local name, and the position
// after its closing '>' (npos when the tag never closes). Quoted attribute
// values may hold '>'.
struct Tag {
  std::string_view name;
  size_t end = std::string_view::npos;
  bool selfClosing = false;
};

Tag ReadTag(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  const size_t nameBegin = i;
  while (i < text.size() && NameChar(text[i])) ++i;
  Tag tag;
  tag.name = LocalName(text.substr(nameBegin, i - nameBegin));
  char quote = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      tag.selfClosing = text[i - 1] == '/';
      tag.end = i + 1;
      break;
    }
  }
  return tag;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character of a reference body ("amp", "#233", "#xE9"), or none.
std::optional<uint32_t> ReferenceCode(std::string_view body) {
  if (body == "lt") return '<';
  if (body == "gt") return '>';
  if (body == "amp") return '&';
  if (body == "quot") return '"';
  if (body == "apos") return '\'';
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t code = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // No NUL, surrogates or values past Unicode: they have no UTF-8 form.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

struct FoundTag {
  size_t at = 0;
  Tag tag;
};

// The next opening (or closing) tag named `localName` from `from`, stepping
// over other tags, comments and CDATA; none when a tag never closes.
std::optional<FoundTag> NextTag(std::string_view text, size_t from, bool closing,
                                std::string_view localName) {
  size_t at = text.find('<', from);
  while (at != std::string_view::npos) {
    const size_t skipped = SkipNonElement(text, at);
    if (skipped != at) {
      at = text.find('<', skipped);
      continue;
    }
    const Tag tag = ReadTag(text, at);
    if (tag.end == std::string_view::npos) return std::nullopt;
    if ((text[at + 1] == '/') == closing && tag.name == localName) return FoundTag{at, tag};
    at = text.find('<', tag.end);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KmlElement> FindKmlElement(std::string_view text, std::string_view localName,
                                         size_t from) {
  const auto open = NextTag(text, from, false, localName);
  if (!open) return std::nullopt;
  if (open->tag.selfClosing) return KmlElement{open->tag.end, open->tag.end, open->tag.end};
  const auto close = NextTag(text, open->tag.end, true, localName);
  if (!close) return std::nullopt;
  return KmlElement{open->tag.end, close->at, close->tag.end};
}

std::string DecodeKmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i).starts_with(kCdataOpen)) {
      const size_t begin = i + kCdataOpen.size();
      const size_t close = text.find("]]>", begin);
      const size_t end = close == std::string_view::npos ? text.size() : close;
      out.append(text.substr(begin, end - begin));
      i = close == std::string_view::npos ? text.size() : close + 3;
      continue;
    }
    if (text[i] == '&') {
      const size_t semicolon = text.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= 12) {
        if (const auto code = ReferenceCode(text.substr(i + 1, semicolon - i - 1))) {
          AppendUtf8(out, *code);
          i = semicolon + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}
