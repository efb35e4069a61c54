#include "sondarix/formats/LayoutWriter.h"

#include <QFile>
#include <new>
#include <stdexcept>
#include <string_view>

#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/OrderedPieces.h"
#include "sondarix/formats/LayoutCompression.h"

namespace {

constexpr std::string_view kMagic = "VXN1";
// Threads making the text beside the one compressing it: pieces are made
// beside the taker only from two threads up, and two keep well ahead of the
// compression, which is the slower half.
constexpr unsigned kTextThreads = 2;

QString OutOfMemory(const QString& file) {
  return QStringLiteral("Not enough memory to save the layout to %1.").arg(file);
}

}  // namespace

std::string BuildLayoutText(const CanvasModel& canvas, TDateTime created) {
  const LayoutSnapshot snapshot(canvas, created);
  std::string out;
  for (std::size_t i = 0; i < snapshot.Pieces(); ++i) out += snapshot.Piece(i);
  return out;
}

std::unique_ptr<const LayoutSnapshot> TakeLayoutSnapshot(const CanvasModel& canvas, const QString& file,
                                                         QString& error) {
  try {
    return std::make_unique<const LayoutSnapshot>(canvas, Now());
  } catch (const std::bad_alloc&) {
    error = OutOfMemory(file);
    return nullptr;
  }
}

bool WriteLayoutSnapshot(const LayoutSnapshot& snapshot, const QString& file, QString& error,
                         const LayoutWriteProgress& progress) {
  error.clear();
  const QString cannotWrite = QStringLiteral("Cannot write the layout file %1.").arg(file);
  if (file.isEmpty()) {
    error = cannotWrite;
    return false;
  }
  AtomicFileWriter writer(QFile::encodeName(file).toStdString());
  bool written = writer.IsOpen() && writer.Write(kMagic);
  try {
    if (written) {
      LayoutDeflater deflater([&writer](std::string_view bytes) { return writer.Write(bytes); });
      const std::size_t pieces = snapshot.Pieces();
      written = MakePiecesInOrder(
                    pieces, kTextThreads, [&snapshot](std::size_t i) { return snapshot.Piece(i); },
                    [&](std::size_t i, std::string& piece) {
                      if (!deflater.Add(piece)) return false;
                      if (progress) progress(static_cast<long long>(i + 1), static_cast<long long>(pieces));
                      return true;
                    }) &&
                deflater.Finish() && writer.Commit();
    }
  } catch (const std::bad_alloc&) {
    error = OutOfMemory(file);
    return false;
  } catch (const std::runtime_error& e) {
    error = QStringLiteral("Cannot save the layout to %1: %2.").arg(file, QString::fromUtf8(e.what()));
    return false;
  }
  if (!written) error = cannotWrite;
  return written;
}

bool WriteLayoutFile(const CanvasModel& canvas, const QString& file, QString& error) {
  const std::unique_ptr<const LayoutSnapshot> snapshot = TakeLayoutSnapshot(canvas, file, error);
  return snapshot != nullptr && WriteLayoutSnapshot(*snapshot, file, error);
}
