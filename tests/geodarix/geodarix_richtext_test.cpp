// The report window's rich-text files: our writer read back by our reader,
// and foreign RTF (with font, colour and other destinations) read as text.
#include <gtest/gtest.h>

#include "geodarix/RichText.h"

namespace {

TEST(GeodarixRichText, RoundTripKeepsParagraphsTabsEscapesAndUnicode) {
  const QString cases[] = {
      "",
      "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT\n\nA0:\t12.5",
      "braces {x} and \\backslash\\ stay",
      "Coğrafi Koordinatlar: İçerikler, Dönüşüm, ş ğ ı",
      QString::fromUtf8("Beyond the code page: \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x8C\x8A and CJK \xE6\xB5\xB7"),
      "trailing paragraph break\n",
      "\n\nleading breaks",
  };
  for (const QString& text : cases) {
    const std::string rtf = PlainTextToRtf(text);
    EXPECT_TRUE(LooksLikeRtf(rtf));
    EXPECT_EQ(RtfToPlainText(rtf), text) << rtf;
  }
}

TEST(GeodarixRichText, WriterUsesCodePageBytesAndUnicodeEscapes) {
  const std::string rtf = PlainTextToRtf(QString::fromUtf8("a\tb{c}\\ ş \xE2\x82\xAC \xCE\xA9\nz"));
  EXPECT_NE(rtf.find("a\\tab b\\{c\\}\\\\ \\'fe \\'80 \\u937?\\par"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find('\t'), std::string::npos);
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF text must stay 7-bit";
}

TEST(GeodarixRichText, ReaderSkipsDestinationsAndHonoursUnicodeFallbacks) {
  const std::string foreign =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0;}"
      "{\\info{\\title Report}{\\author x}}\\viewkind4\\uc2\\pard\\f0\\fs20 "
      "Line one\\par {\\b bold} \\cf1 red\\cf0\\line "
      "caf\\'e9 \\u8364\\'80\\'80 euro{\\*\\unknowndest hidden}\\tab end\\~x}";
  EXPECT_EQ(RtfToPlainText(foreign).toStdString(),
            QString::fromUtf8("Line one\nbold red\ncafé € euro\tend\xC2\xA0x").toStdString());
}

TEST(GeodarixRichText, PlainTextIsNotTakenForRtf) {
  EXPECT_FALSE(LooksLikeRtf("A0:\t1\r\n"));
  EXPECT_FALSE(LooksLikeRtf(""));
  EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
}

}  // namespace
