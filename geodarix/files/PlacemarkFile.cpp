#include "geodarix/files/PlacemarkFile.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <stdexcept>

#include "geodarix/files/BomText.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

std::optional<uint64_t> FirstKmlEntry(const std::vector<KmzEntry>& entries) {
  for (const KmzEntry& entry : entries)
    if (entry.lowerName.find(".kml") != std::string::npos) return entry.index;
  return std::nullopt;
}

KmlTextRead ReadKmlText(const std::string& path, std::string& kml, const ReadProgress& going) {
  kml.clear();
  const QString extension = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (extension == "kmz") {
    KmzDocument document = ReadKmzDocument(path, FirstKmlEntry);
    if (document.status == KmzDocument::kTooLarge) return KmlTextRead::kTooLarge;
    if (going && !going(document.text.size(), 0)) return KmlTextRead::kStopped;
    kml = std::move(document.text);
  } else if (extension == "kml") {
    std::string bytes;
    bool stopped = false;
    const bool read = ReadWholeFile(path, bytes, [&](std::size_t done, std::size_t total) {
      stopped = going && !going(done, total);
      return !stopped;
    });
    if (stopped) return KmlTextRead::kStopped;
    if (!read) throw std::runtime_error("The file could not be read: " + path);
    kml = DecodeBomText(std::move(bytes), EightBitText::kUtf8);
  }
  return kml.empty() ? KmlTextRead::kNoText : KmlTextRead::kRead;
}

bool FillPlacemarkGrid(StringGridModel& grid, const PlacemarkIndex& index, const std::function<bool()>& going) {
  grid.BeginUpdate();
  grid.SetColCount(6);
  grid.SetRowCount(1);
  grid.SetRowCount(std::max<int>(2, static_cast<int>(index.rows) + 1));
  for (int col = 0; col < 6; ++col) grid.SetCell(col, 0, kPlacemarkHeader[col]);
  int row = 1;
  const bool whole = ForEachPlacemarkRow(index, [&grid, &row, &going](const std::string_view cells[6]) {
    if (going && !going()) return false;
    for (int col = 0; col < 6; ++col) grid.SetCell(col, row, std::string(cells[col]));
    ++row;
    return true;
  });
  grid.EndUpdate();
  return whole;
}
