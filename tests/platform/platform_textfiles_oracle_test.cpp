// The Windows-1254 table against glibc's iconv converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/TextFiles.h"

namespace {

using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, int (*)(iconv_t)>;

Converter Open(const char* to, const char* from) {
  iconv_t handle = iconv_open(to, from);
  return Converter(handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle, iconv_close);
}

// iconv's conversion of the whole input, or nothing when it refuses any of it.
std::optional<std::string> Convert(const Converter& converter, const std::string& input) {
  std::string in = input;
  char out[64];
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out;
  size_t outLeft = sizeof out;
  iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp1254Oracle, EveryByteTheCodePageDefinesMatchesIconv) {
  const Converter decode = Open("UTF-8", "CP1254");
  const Converter encode = Open("CP1254", "UTF-8");
  ASSERT_TRUE(decode && encode) << "glibc has no CP1254 converter";
  int defined = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto expected = Convert(decode, byte);
    if (!expected) continue;  // undefined in iconv's table: our own rule applies
    ++defined;
    EXPECT_EQ(Cp1254ToUtf8(byte), *expected) << "byte " << b;
    EXPECT_EQ(Convert(encode, Cp1254ToUtf8(byte)), byte) << "byte " << b;
  }
  EXPECT_GE(defined, 249);
}

TEST(Cp1254Oracle, TurkishTextEncodesAsIconvEncodesIt) {
  const Converter encode = Open("CP1254", "UTF-8");
  ASSERT_TRUE(encode);
  for (const char* text : {"Şişli İğdır ığüöç ÇĞÖÜ", "Derinlik €5 – “tamam”", "plain"}) {
    EXPECT_EQ(Utf8ToCp1254(text), Convert(encode, text)) << text;
  }
}

}  // namespace
