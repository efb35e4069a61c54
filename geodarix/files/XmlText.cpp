#include "geodarix/files/XmlText.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/TextFiles.h"

namespace {

// The character of a numeric reference body ("#38", "#x26"), or 0 when it is
// not one XML allows.
uint32_t NumericReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x';
  std::string_view digits = body.substr(hex ? 2 : 1);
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
  constexpr std::string_view kCdataOpen = "<![CDATA[";
  constexpr std::string_view kCdataClose = "]]>";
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
      if (semicolon != std::string_view::npos && semicolon - i <= 12) {
        const std::string_view body = text.substr(i + 1, semicolon - i - 1);
        bool decoded = false;
        for (const auto& [name, character] : kEntities) {
          if (body == name) {
            out += character;
            decoded = true;
            break;
          }
        }
        if (!decoded) {
          if (const uint32_t code = NumericReference(body); code != 0) {
            AppendUtf8(out, code);
            decoded = true;
          }
        }
        if (decoded) {
          i = semicolon + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}
