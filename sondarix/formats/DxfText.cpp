#include "sondarix/formats/DxfText.h"

#include <QStringDecoder>
#include <string_view>

#include "exchange/DxfText.h"
#include "platform/TextFiles.h"

std::string StripMtextCodes(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool inCode = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (std::string_view("ACFHQSTWfp").find(next) != std::string_view::npos) {
        inCode = true;
        ++i;
        continue;
      }
      if (std::string_view("LOK").find(next) != std::string_view::npos) {
        ++i;
        continue;
      }
      if (next == 'P' || next == '~') {
        result += ' ';
        ++i;
        continue;
      }
      if (next == '\\') {
        result += '\\';
        ++i;
        continue;
      }
    }
    if (inCode) {
      if (c == ';' || c == ' ') inCode = false;
      continue;
    }
    result += c;
  }
  return result;
}

QString DecodeDxfText(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (utf8.hasError()) return QString::fromStdString(DecodeDxfEscapes(Cp1254ToUtf8(bytes)));
  // Escapes are ASCII: a text without a backslash needs no second pass.
  return bytes.find('\\') == std::string_view::npos ? decoded
                                                     : QString::fromStdString(DecodeDxfEscapes(bytes));
}

QString DecodeDxfName(std::string_view bytes) { return QString::fromStdString(DecodeDxfEscapes(Cp1254ToUtf8(bytes))); }
