// Fuzzes the shared XML text code: element search over any bytes gives spans
// inside the text and in order, and always moves forward; decoding never
// makes a text longer; escaping then decoding gives the text back; the DXF
// escape decoding never grows a text either.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "exchange/DxfText.h"
#include "exchange/XmlText.h"
#include "fuzz/fuzz_fail.h"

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
  DxfNameTable names;
  const std::string& legal = names.Legal(std::string(text));
  if (legal.empty() || legal.find_first_of("<>/\\\":;?*|=`\r\n") != std::string::npos) Fail("illegal DXF name");
  return 0;
}
