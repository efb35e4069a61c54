// Fuzzes the shared XML text code: element search over any bytes gives spans
// inside the text and in order, and always moves forward; decoding never
// makes a text longer; escaping then decoding gives the text back; the DXF
// escape decoding never grows a text either; the legal DXF names of the
// text's lines are legal, distinct, and keep the spelling of names already legal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfText.h"
#include "exchange/XmlText.h"
#include "fuzz/fuzz_fail.h"

namespace {

std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

bool IsLegalName(const std::string& name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127 || std::strchr("<>/\\\":;?*|=`", c) != nullptr) return false;
  return !name.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"Placemark", "name", "coordinates", "NetworkLink", "href"}) {
    size_t from = 0;
    while (const auto element = FindXmlElement(text, name, from)) {
      if (element->contentBegin > element->contentEnd || element->contentEnd > element->end ||
          element->end > text.size() || element->end <= from)
        Fail("element span out of order");
      from = element->end;
    }
  }
  if (XmlDecode(text).size() > size) Fail("decoding grew the text");
  if (XmlDecode(XmlEscape(text)) != text) Fail("escape does not round-trip");
  if (DecodeDxfEscapes(text).size() > size) Fail("DXF escapes grew the text");
  // The text's lines as layer names: every legal name is legal, distinct
  // names stay distinct without regard to case, and a name legal as it stands
  // keeps its spelling unless an earlier one differs from it only in case.
  std::vector<std::string> names;
  for (size_t from = 0; from <= size;) {
    const size_t end = std::min(text.find('\n', from), size);
    names.emplace_back(text.substr(from, end - from));
    from = end + 1;
  }
  const std::vector<std::string> legal = LegalDxfNames(names);
  std::map<std::string, std::string> owner;  // folded legal name -> the name it stands for
  std::set<std::string> claimed;             // folded names legal as they stand
  for (size_t i = 0; i < names.size(); ++i) {
    if (!IsLegalName(legal[i])) Fail("illegal DXF name");
    const auto [at, fresh] = owner.emplace(Folded(legal[i]), names[i]);
    if (!fresh && at->second != names[i]) Fail("two names share one legal name");
    if (IsLegalName(names[i]) && claimed.insert(Folded(names[i])).second && legal[i] != names[i])
      Fail("a legal name was changed");
  }
  return 0;
}
