#include "geodarix/files/BomText.h"

#include <QStringDecoder>
#include <utility>

#include "platform/TextFiles.h"

std::string DecodeBomText(std::string bytes, EightBitText fallback) {
  const auto startsWith = [&](const char* mark, size_t size) { return bytes.compare(0, size, mark, size) == 0; };
  if (bytes.starts_with(kUtf8ByteOrderMark)) {
    bytes.erase(0, kUtf8ByteOrderMark.size());
    return bytes;
  }
  const bool le = startsWith("\xFF\xFE", 2);
  if (le || startsWith("\xFE\xFF", 2)) {
    QStringDecoder decoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decoder(QByteArrayView(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2)));
    return text.toStdString();
  }
  // UTF-8 text is handed on as it is, without a copy.
  return fallback == EightBitText::kUtf8 ? std::move(bytes) : Cp1254ToUtf8(bytes);
}
