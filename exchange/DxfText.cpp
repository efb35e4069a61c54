#include "exchange/DxfText.h"

#include <optional>

#include "platform/TextFiles.h"

namespace {

// The four hex digits after "\U+" at `at`, or none.
std::optional<char32_t> EscapeAt(std::string_view text, size_t at) {
  if (text.size() - at < 7 || text.compare(at, 3, "\\U+") != 0) return std::nullopt;
  char32_t code = 0;
  for (size_t i = at + 3; i < at + 7; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    code = code * 16 + static_cast<char32_t>(digit);
  }
  return code;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return folded;
}

bool Forbidden(char c) {
  return static_cast<unsigned char>(c) < 32 || c == 127 || std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos;
}

}  // namespace

std::string DecodeDxfEscapes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> code = utf8[i] == '\\' ? EscapeAt(utf8, i) : std::nullopt;
    if (!code || *code == 0 || (*code >= 0xDC00 && *code <= 0xDFFF)) {
      out += utf8[i++];
      continue;
    }
    if (*code >= 0xD800 && *code <= 0xDBFF) {
      const std::optional<char32_t> low = EscapeAt(utf8, i + 7);
      if (!low || *low < 0xDC00 || *low > 0xDFFF) {
        out += utf8[i++];
        continue;
      }
      AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
      i += 14;
      continue;
    }
    AppendUtf8(out, *code);
    i += 7;
  }
  return out;
}

const std::string& DxfNameTable::Legal(const std::string& name) {
  if (const auto known = legal_.find(name); known != legal_.end()) return known->second;
  std::string base = name.empty() ? std::string("_") : name;
  for (char& c : base)
    if (Forbidden(c)) c = '_';
  std::string candidate = base;
  for (int n = 2; !taken_.insert(Folded(candidate)).second; ++n) candidate = base + "_" + std::to_string(n);
  return legal_.emplace(name, std::move(candidate)).first->second;
}
