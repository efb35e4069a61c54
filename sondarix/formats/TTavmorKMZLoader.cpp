#include "sondarix/formats/TTavmorKMZLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "exchange/KmzArchive.h"
#include "exchange/XmlText.h"
#include "platform/NumberParsing.h"
#include "platform/UsableCores.h"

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

constexpr size_t kNone = std::string_view::npos;

// A token part holds no blank, so it needs no trimming before it is read.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  if (!ParseDecimal(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The whole file in one read: a drawing may be hundreds of megabytes.
bool ReadWhole(const std::string& path, std::string& text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return false;
  text.resize(static_cast<size_t>(size));
  const size_t read = std::fread(text.data(), 1, text.size(), file.get());
  text.resize(read);
  // A file that grew since its size was taken is read to its end.
  char more[1 << 16];
  for (size_t n; (n = std::fread(more, 1, sizeof more, file.get())) > 0;) text.append(more, n);
  return std::ferror(file.get()) == 0;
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
  std::string text;
  if (!ReadWhole(path, text)) {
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

// What one thread made of a stretch of the text, and where its search for
// placemarks stood at either end of it, to check that it joins its neighbours
// as one search from the start of the text would have.
struct TTavmorKMZLoader::Piece {
  std::vector<TKMLPlacemark> placemarks;
  size_t firstOpen = kNone;  // content start of the first placemark found; kNone: none
  size_t nextOpen = kNone;   // content start of the placemark that ended it; kNone: none
  size_t resume = 0;         // where the search stood when it ended
};

void TTavmorKMZLoader::ParsePiece(std::string_view text, size_t from, size_t limit, Piece& piece,
                                  const std::function<void(long long)>& parsed) {
  constexpr size_t kReportBytes = 1 << 18;
  size_t reported = from;
  bool first = true;
  for (;;) {
    const auto element = FindXmlElement(text, "Placemark", from);
    const size_t open = element ? element->contentBegin : kNone;
    if (first) piece.firstOpen = open;
    first = false;
    if (!element || element->contentBegin > limit) {
      piece.nextOpen = open;
      break;
    }
    const std::string_view body =
        text.substr(element->contentBegin, element->contentEnd - element->contentBegin);
    from = element->end;
    TKMLPlacemark placemark;
    placemark.Name = FieldText(body, "name");
    placemark.Description = FieldText(body, "description");
    ParseGeometries(body, placemark);
    if (!placemark.Geometries.empty()) piece.placemarks.push_back(std::move(placemark));
    if (from - reported >= kReportBytes) {
      parsed(static_cast<long long>(from - reported));
      reported = from;
    }
  }
  piece.resume = from;
  if (from > reported) parsed(static_cast<long long>(from - reported));
}

bool TTavmorKMZLoader::ParseKML(std::string_view text) {
  Placemarks.clear();
  LastError.clear();
  if (text.empty()) {
    LastError = "Empty KML content";
    return false;
  }
  const long long total = static_cast<long long>(text.size());
  const unsigned threads = Threads != 0 ? Threads : std::max(1u, UsableCores());
  // Several stretches a thread, so a thread that is slowed holds up little
  // and the progress moves on; none so short that joining them costs more.
  constexpr size_t kMinPiece = 1 << 16;
  const size_t count = threads == 1 ? 1 : std::clamp<size_t>(text.size() / kMinPiece, 1, threads * 4);
  // Each stretch starts at the tag in front of a placemark, where the one
  // search from the start would stand too (checked when they are joined).
  std::vector<size_t> starts(count + 1, text.size());
  starts[0] = 0;
  for (size_t k = 1; k < count; ++k) {
    const size_t name = text.find("Placemark", std::max(starts[k - 1], text.size() / count * k));
    starts[k] = name == std::string_view::npos ? text.size() : text.rfind('<', name);
    if (starts[k] == std::string_view::npos || starts[k] < starts[k - 1]) starts[k] = starts[k - 1];
  }

  std::vector<Piece> pieces(count);
  std::atomic<size_t> nextPiece{0};
  std::atomic<long long> parsedBytes{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const std::thread::id caller = std::this_thread::get_id();
  const std::function<void(long long)> parsed = [&](long long bytes) {
    const long long done = parsedBytes.fetch_add(bytes) + bytes;
    if (OnProgress && std::this_thread::get_id() == caller) OnProgress(std::min(done, total), total);
  };
  const auto parsePieces = [&] {
    try {
      for (size_t k; (k = nextPiece.fetch_add(1)) < count;) {
        const size_t limit = k + 1 < count ? starts[k + 1] : text.size();
        ParsePiece(text, starts[k], limit, pieces[k], parsed);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      nextPiece.store(count);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (unsigned i = 1; i < threads && i < count; ++i) helpers.emplace_back(parsePieces);
    parsePieces();
  }
  if (failure) std::rethrow_exception(failure);

  size_t stored = 0;
  for (const Piece& piece : pieces) stored += piece.placemarks.size();
  Placemarks.reserve(stored);
  for (size_t k = 0; k < count; ++k) {
    Piece& piece = pieces[k];
    if (k > 0 && piece.firstOpen != pieces[k - 1].nextOpen) {
      // This stretch began inside something (a comment, a CDATA section)
      // that the one search steps over: the rest is read as that search does.
      Piece rest;
      ParsePiece(text, pieces[k - 1].resume, kNone, rest, [](long long) {});
      std::move(rest.placemarks.begin(), rest.placemarks.end(), std::back_inserter(Placemarks));
      break;
    }
    std::move(piece.placemarks.begin(), piece.placemarks.end(), std::back_inserter(Placemarks));
    std::vector<TKMLPlacemark>().swap(piece.placemarks);
    // The search ended here: what the later stretches found lies after an
    // unclosed placemark, where the one search would not look.
    if (piece.nextOpen == kNone) break;
  }
  if (OnProgress) OnProgress(total, total);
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
      // Read into a list kept for the thread, then copied at its exact size:
      // a large drawing's points are most of what the import holds in memory.
      thread_local std::vector<TKMLPoint> points;
      points.clear();
      ParseCoordinates(body.substr(list->contentBegin, list->contentEnd - list->contentBegin), points);
      if (points.empty()) continue;
      TKMLGeometry& geometry = target.Geometries.emplace_back();
      geometry.Kind = kind;
      geometry.Points.assign(points.begin(), points.end());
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
