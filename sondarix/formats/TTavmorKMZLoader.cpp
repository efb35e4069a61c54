#include "sondarix/formats/TTavmorKMZLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "exchange/KmzArchive.h"
#include "exchange/XmlText.h"
#include "platform/NumberText.h"

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return extension;
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  if (!TryStrToFloat(std::string(text), value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The decoded, trimmed text of the first `name` element of a placemark.
std::string FieldText(std::string_view placemark, std::string_view name) {
  const auto element = FindXmlElement(placemark, name);
  if (!element) return {};
  const std::string decoded =
      XmlDecode(placemark.substr(element->contentBegin, element->contentEnd - element->contentBegin));
  return std::string(Trim(decoded));
}

// "doc.kml" at the top of the archive (any case), else the first top-level
// "*.kml" in name order.
std::optional<uint64_t> ChooseDocument(const std::vector<KmzEntry>& entries) {
  const KmzEntry* first = nullptr;
  for (const KmzEntry& entry : entries) {
    if (entry.name.find_first_of("/\\") != std::string::npos) continue;
    if (entry.lowerName == "doc.kml") return entry.index;
    if (entry.lowerName.size() > 4 && entry.lowerName.ends_with(".kml") && (!first || entry.name < first->name))
      first = &entry;
  }
  if (!first) return std::nullopt;
  return first->index;
}

}  // namespace

bool TTavmorKMZLoader::LoadFile(const std::string& path) {
  Placemarks.clear();
  LastError.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    LastError = "File not found: " + path;
    return false;
  }
  if (LowerExtension(path) == ".kmz") {
    const std::string text = ExtractKMZ(path);
    if (text.empty()) return false;
    return ParseKML(text);
  }
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    LastError = "Failed to read KML file: " + path;
    return false;
  }
  return ParseKML(text);
}

std::string TTavmorKMZLoader::ExtractKMZ(const std::string& path) {
  KmzDocument document;
  try {
    document = ReadKmzDocument(path, ChooseDocument);
  } catch (const KmzError& error) {
    LastError = error.stage == KmzError::kEntry ? "Failed to read extracted KML file" : "Failed to copy KMZ file";
    return {};
  }
  switch (document.status) {
    case KmzDocument::kNoKmlEntry: LastError = "No KML file found in KMZ archive"; break;
    case KmzDocument::kTooLarge: LastError = "KML file in KMZ archive too large"; break;
    case KmzDocument::kRead: break;
  }
  return std::move(document.text);
}

bool TTavmorKMZLoader::ParseKML(std::string_view text) {
  Placemarks.clear();
  LastError.clear();
  if (text.empty()) {
    LastError = "Empty KML content";
    return false;
  }
  size_t from = 0;
  while (const auto element = FindXmlElement(text, "Placemark", from)) {
    const std::string_view body =
        text.substr(element->contentBegin, element->contentEnd - element->contentBegin);
    from = element->end;
    TKMLPlacemark placemark;
    placemark.Name = FieldText(body, "name");
    placemark.Description = FieldText(body, "description");
    ParseGeometries(body, placemark);
    if (!placemark.Geometries.empty()) Placemarks.push_back(std::move(placemark));
  }
  // Said in words: the import shows this text after its "Failed to load" prefix.
  if (Placemarks.empty()) LastError = "No placemark with a point, line or polygon found";
  return !Placemarks.empty();
}

void TTavmorKMZLoader::ParseGeometries(std::string_view placemark, TKMLPlacemark& target) {
  // Points first, then lines, then polygons, each in file order.
  static constexpr std::string_view kKinds[] = {"Point", "LineString", "Polygon"};
  for (int32_t kind = 0; kind < 3; ++kind) {
    size_t from = 0;
    while (const auto block = FindXmlElement(placemark, kKinds[kind], from)) {
      from = block->end;
      const std::string_view body =
          placemark.substr(block->contentBegin, block->contentEnd - block->contentBegin);
      const auto list = FindXmlElement(body, "coordinates");
      if (!list) continue;
      TKMLGeometry geometry;
      geometry.Kind = kind;
      ParseCoordinates(body.substr(list->contentBegin, list->contentEnd - list->contentBegin),
                       geometry.Points);
      if (!geometry.Points.empty()) target.Geometries.push_back(std::move(geometry));
    }
  }
}

void TTavmorKMZLoader::ParseCoordinates(std::string_view text, std::vector<TKMLPoint>& points) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && Blank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !Blank(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    const size_t comma = token.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string_view longitudeText = token.substr(0, comma);
    std::string_view rest = token.substr(comma + 1);
    const size_t second = rest.find(',');
    const std::string_view latitudeText = rest.substr(0, second);
    const std::string_view altitudeText =
        second == std::string_view::npos ? std::string_view("0") : rest.substr(second + 1);
    // A tuple cut by a blank after its comma, or with a word for a value,
    // has no position: dropping it keeps a phantom point off the equator.
    const auto latitude = Number(latitudeText);
    const auto longitude = Number(longitudeText);
    if (!latitude || !longitude) continue;
    if (*latitude == 0 && *longitude == 0) continue;
    TKMLPoint point;
    point.Latitude = *latitude;
    point.Longitude = *longitude;
    point.Altitude = Number(altitudeText).value_or(0);
    if (OnConvertCoordinates) OnConvertCoordinates(point.Latitude, point.Longitude, &point.X, &point.Y);
    points.push_back(point);
  }
}

std::vector<TKMLPoint> TTavmorKMZLoader::GetAllPoints() const {
  std::vector<TKMLPoint> points;
  for (const TKMLPlacemark& placemark : Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries)
      if (geometry.Kind == 0) points.insert(points.end(), geometry.Points.begin(), geometry.Points.end());
  return points;
}

std::vector<std::vector<TKMLPoint>> TTavmorKMZLoader::GetAllLines() const {
  std::vector<std::vector<TKMLPoint>> lines;
  for (const TKMLPlacemark& placemark : Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries)
      if (geometry.Kind != 0 && geometry.Points.size() >= 2) lines.push_back(geometry.Points);
  return lines;
}

void TTavmorKMZLoader::ConvertAllCoordinates() {
  if (!OnConvertCoordinates) return;
  for (TKMLPlacemark& placemark : Placemarks)
    for (TKMLGeometry& geometry : placemark.Geometries)
      for (TKMLPoint& point : geometry.Points)
        OnConvertCoordinates(point.Latitude, point.Longitude, &point.X, &point.Y);
}
