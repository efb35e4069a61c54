#include "sondarix/formats/LayoutSource.h"

#include <QFile>
#include <string_view>

#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/formats/LayoutCompression.h"

namespace {

constexpr std::string_view kMagic = "VXN1";

LayoutSource Failure(const QString& error) {
  LayoutSource source;
  source.error = error;
  return source;
}

}  // namespace

LayoutSource ReadLayoutSource(const QString& file) {
  const std::string path = QFile::encodeName(file).toStdString();
  if (file.isEmpty() || !Paths::FileExists(path))
    return Failure(QStringLiteral("Layout file not found: %1").arg(file));
  std::string bytes;
  if (!ReadWholeFile(path, bytes))
    return Failure(QStringLiteral("Cannot read the layout file %1.").arg(file));

  LayoutSource source;
  if (!std::string_view(bytes).starts_with(kMagic)) {
    source.state = LayoutSource::State::Complete;
    source.text = std::move(bytes);
    return source;
  }
  const std::string_view body = std::string_view(bytes).substr(kMagic.size());
  switch (InflateLayoutBody(body, source.text)) {
    case InflateOutcome::Complete:
      source.state = LayoutSource::State::Complete;
      return source;
    case InflateOutcome::Invalid:
      return Failure(QStringLiteral("The layout file %1 is damaged and was not loaded.").arg(file));
    case InflateOutcome::Truncated:
      break;
  }
  // The line the break cut through may have lost digits: keep only whole lines.
  const std::size_t lastLineEnd = source.text.rfind('\n');
  source.text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
  if (source.text.empty())
    return Failure(QStringLiteral("The layout file %1 is damaged and was not loaded.").arg(file));
  source.state = LayoutSource::State::Truncated;
  source.error =
      QStringLiteral("The layout file %1 is incomplete; only its first part was loaded.").arg(file);
  return source;
}
