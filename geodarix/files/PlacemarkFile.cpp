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

KmlTextRead ReadKmlText(const std::string& path, std::string& kml) {
  kml.clear();
  const QString extension = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (extension == "kmz") {
    KmzDocument document = ReadKmzDocument(path, FirstKmlEntry);
    if (document.status == KmzDocument::kTooLarge) return KmlTextRead::kTooLarge;
    kml = std::move(document.text);
  } else if (extension == "kml") {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) throw std::runtime_error("The file could not be read: " + path);
    kml = DecodeBomText(std::move(bytes), EightBitText::kUtf8);
  }
  return kml.empty() ? KmlTextRead::kNoText : KmlTextRead::kRead;
}

void FillPlacemarkGrid(StringGridModel& grid, const PlacemarkIndex& index) {
  grid.BeginUpdate();
  grid.SetColCount(6);
  grid.SetRowCount(1);
  grid.SetRowCount(std::max<int>(2, static_cast<int>(index.rows) + 1));
  for (int col = 0; col < 6; ++col) grid.SetCell(col, 0, kPlacemarkHeader[col]);
  int row = 1;
  ForEachPlacemarkRow(index, [&grid, &row](const std::string_view cells[6]) {
    for (int col = 0; col < 6; ++col) grid.SetCell(col, row, std::string(cells[col]));
    ++row;
  });
  grid.EndUpdate();
}
