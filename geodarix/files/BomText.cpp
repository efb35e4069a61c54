#include "geodarix/files/BomText.h"

#include <QStringDecoder>

#include "platform/TextFiles.h"

std::string DecodeBomText(const std::string& bytes, EightBitText fallback) {
  const auto startsWith = [&](const char* mark, size_t size) { return bytes.compare(0, size, mark, size) == 0; };
  if (startsWith("\xEF\xBB\xBF", 3)) return bytes.substr(3);
  const bool le = startsWith("\xFF\xFE", 2);
  if (le || startsWith("\xFE\xFF", 2)) {
    QStringDecoder decoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decoder(QByteArrayView(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2)));
    return text.toStdString();
  }
  return fallback == EightBitText::kUtf8 ? bytes : Cp1254ToUtf8(bytes);
}
