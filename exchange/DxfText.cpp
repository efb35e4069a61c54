#include "exchange/DxfText.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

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

std::vector<std::string> LegalDxfNames(const std::vector<std::string>& names) {
  std::vector<std::string> legal(names.size());
  std::unordered_map<std::string_view, std::size_t> first;  // name -> its first index
  std::unordered_set<std::string> taken;                    // folded to lower case
  std::vector<std::pair<std::size_t, std::string>> changed;  // index, name made legal
  // Legal names claim their spelling first, so that a changed name written
  // earlier cannot take it from them; the changed names then take what is left.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!first.emplace(names[i], i).second) continue;
    std::string base = names[i].empty() ? std::string("_") : names[i];
    for (char& c : base)
      if (Forbidden(c)) c = '_';
    if (base == names[i] && taken.insert(Folded(base)).second)
      legal[i] = std::move(base);
    else
      changed.emplace_back(i, std::move(base));
  }
  for (auto& [i, base] : changed) {
    std::string candidate = base;
    for (int n = 2; !taken.insert(Folded(candidate)).second; ++n) candidate = base + "_" + std::to_string(n);
    legal[i] = std::move(candidate);
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    if (const std::size_t at = first.at(names[i]); at != i) legal[i] = legal[at];
  return legal;
}
