// The shared XML text code: escaping and decoding, and the element search
// that both programs' KML readers stand on.
#include <gtest/gtest.h>

#include "exchange/XmlText.h"

namespace {

// The decoded content of each `name` element of `text`, in order.
std::vector<std::string> Contents(std::string_view text, std::string_view name) {
  std::vector<std::string> out;
  size_t from = 0;
  while (const auto element = FindXmlElement(text, name, from)) {
    out.push_back(XmlDecode(text.substr(element->contentBegin, element->contentEnd - element->contentBegin)));
    from = element->end;
  }
  return out;
}

}  // namespace

TEST(XmlText, EscapeAndDecodeAreInverse) {
  const std::string text = "A&B <c> \"d\" 'e' \xC4\x9E\xC3\xBC\xC5\x9F";
  EXPECT_EQ(XmlEscape(text), "A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos; \xC4\x9E\xC3\xBC\xC5\x9F");
  EXPECT_EQ(XmlDecode(XmlEscape(text)), text);
}

TEST(XmlText, DecodesReferencesAndKeepsMalformedOnes) {
  const std::pair<const char*, const char*> cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;&#65;&#x1F600;&#x15E;", "<>&\"'A\xF0\x9F\x98\x80\xC5\x9E"},
      {"&nbsp; &#0; &#xD800; &#x110000; & ; &unknown;", "&nbsp; &#0; &#xD800; &#x110000; & ; &unknown;"},
      {"<![CDATA[&amp;]]>x<![CDATA[open", "&amp;xopen"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(XmlDecode(in), out) << in;
}

TEST(XmlElements, FoundByLocalNameWithAttributesPrefixesAndSelfClosing) {
  const std::string text =
      "<Placemark id=\"p1\" note='a>b'><name>one</name></Placemark>"
      "<kml:Placemark><name>two</name></kml:Placemark>"
      "<!-- <Placemark><name>comment</name></Placemark> -->"
      "<![CDATA[<Placemark><name>cdata</name></Placemark>]]>"
      "<Placemarks><name>longer name</name></Placemarks>"
      "<Placemark/>"
      "<Placemark><name>unterminated</name>";
  EXPECT_EQ(Contents(text, "name"), (std::vector<std::string>{"one", "two", "longer name", "unterminated"}));
  const auto elements = Contents(text, "Placemark");
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[2], "");
}

// A "<" in running text is no tag: it used to swallow the rest of the file
// looking for the end of a tag, and with it every placemark after it.
TEST(XmlElements, AStrayLessThanIsText) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"<d>depth < 5 m, 3\" pipe</d><name>A</name><name>B</name>", {"A", "B"}},
      {"<d>a<b, 3\" pipe</d><name>A</name>", {"A"}},
      {"<d>x <= 5 and y<10</d><name>A</name>", {"A"}},
      {"<d>1 << 2 '</d><name>A</name><", {"A"}},
      {"<name>a < b</name>", {"a < b"}},
  };
  for (const auto& [text, names] : cases) EXPECT_EQ(Contents(text, "name"), names) << text;
}
