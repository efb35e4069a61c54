#include "geodarix/files/PlacemarkScan.h"

#include <optional>

#include "exchange/XmlText.h"
#include "geodarix/files/TrimmedText.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

struct OpenTag {
  size_t start;    // the "<"
  size_t content;  // just after the ">"
};

// The first opening tag <name> or <name attributes...> at or after `from`;
// a self-closing tag has no content and is passed over.
std::optional<OpenTag> FindOpenTag(std::string_view text, std::string_view name, size_t from) {
  while (true) {
    const size_t start = text.find(name, from);
    if (start == std::string_view::npos) return std::nullopt;
    from = start + name.size();
    if (start == 0 || text[start - 1] != '<' || from >= text.size()) continue;
    const char next = text[from];
    if (next != '>' && next != '/' && !IsBlank(next)) continue;
    const size_t close = text.find('>', from);
    if (close == std::string_view::npos) return std::nullopt;
    if (text[close - 1] == '/') continue;
    return OpenTag{start - 1, close + 1};
  }
}

// The content of the first <tag ...> ... </tag> pair in `text`.
std::optional<std::string_view> Element(std::string_view text, std::string_view tag) {
  const std::optional<OpenTag> open = FindOpenTag(text, tag, 0);
  if (!open) return std::nullopt;
  std::string closing = "</";
  closing.append(tag);
  closing += '>';
  const size_t close = text.find(closing, open->content);
  if (close == std::string_view::npos) return std::nullopt;
  return text.substr(open->content, close - open->content);
}

std::string_view Coordinates(std::string_view part) {
  const std::optional<std::string_view> coordinates = Element(part, "coordinates");
  return coordinates ? TrimControls(*coordinates) : std::string_view{};
}

// Tells `tuple` the first fields of each tuple of two fields or more, and
// whether it has a third: tuples are separated by white space, their fields
// by commas; a tuple with fewer than two fields gives no row. When `tuple`
// answers false the walk ends there, and false is returned.
template <typename Tuple>
bool ForEachTuple(std::string_view coordinates, Tuple tuple) {
  size_t i = 0;
  while (i < coordinates.size()) {
    while (i < coordinates.size() && IsBlank(coordinates[i])) ++i;
    size_t end = i;
    while (end < coordinates.size() && !IsBlank(coordinates[end])) ++end;
    const std::string_view token = coordinates.substr(i, end - i);
    i = end;
    if (token.empty()) continue;
    std::string_view fields[3];
    size_t count = 0;
    size_t start = 0;
    while (true) {
      const size_t comma = token.find(',', start);
      const std::string_view field = token.substr(start, comma == std::string_view::npos ? token.npos : comma - start);
      if (count < 3) fields[count] = TrimControls(field);
      ++count;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (count >= 2 && !tuple(fields, count >= 3)) return false;
  }
  return true;
}

}  // namespace

PlacemarkIndex FindPlacemarks(std::string_view kml, const std::function<bool(size_t done)>& scanned) {
  constexpr std::string_view kClose = "</Placemark>";
  // Bytes between two reports of the progress.
  constexpr size_t kReportBytes = 1 << 20;
  PlacemarkIndex index;
  size_t pos = 0;
  size_t reported = 0;
  while (true) {
    if (scanned && pos - reported >= kReportBytes) {
      reported = pos;
      if (!scanned(pos)) break;
    }
    const std::optional<OpenTag> open = FindOpenTag(kml, "Placemark", pos);
    if (!open) break;
    const size_t close = kml.find(kClose, open->content);
    if (close == std::string_view::npos) break;
    const std::string_view block = kml.substr(open->start, close + kClose.size() - open->start);
    pos = close + kClose.size();

    const std::optional<std::string_view> nameText = Element(block, "name");
    std::string name = nameText ? std::string(TrimControls(XmlDecode(*nameText))) : std::string();
    std::string type;
    std::string_view coordinates;
    if (const auto line = Element(block, "LineString")) {
      type = "LINE";
      coordinates = Coordinates(*line);
      ++index.lines;
    }
    if (const auto polygon = Element(block, "Polygon")) {
      type = "POLYGON";
      if (FindOpenTag(*polygon, "outerBoundaryIs", 0)) coordinates = Coordinates(*polygon);
      ++index.polygons;
    }
    if (type.empty()) {
      if (const auto point = Element(block, "Point")) {
        type = "POINT";
        coordinates = Coordinates(*point);
        ++index.points;
      }
    }
    if (type.empty() || coordinates.empty()) continue;
    ForEachTuple(coordinates, [&index](const std::string_view*, bool) {
      ++index.rows;
      return true;
    });
    index.features.push_back({std::move(type), std::move(name), coordinates});
  }
  return index;
}

bool ForEachPlacemarkRow(const PlacemarkIndex& index, const std::function<bool(const std::string_view cells[6])>& row) {
  std::string number;
  for (size_t i = 0; i < index.features.size(); ++i) {
    const PlacemarkFeature& feature = index.features[i];
    number = std::to_string(i + 1);
    const bool whole = ForEachTuple(feature.coordinates, [&](const std::string_view* fields, bool altitude) {
      const std::string_view cells[6] = {feature.type, feature.name, number,
                                         fields[0],    fields[1],    altitude ? fields[2] : std::string_view("0")};
      return row(cells);
    });
    if (!whole) return false;
  }
  return true;
}

PlacemarkTable ScanPlacemarks(std::string_view kml) {
  const PlacemarkIndex index = FindPlacemarks(kml);
  PlacemarkTable table{{}, index.points, index.lines, index.polygons};
  table.rows.reserve(index.rows);
  ForEachPlacemarkRow(index, [&table](const std::string_view cells[6]) {
    table.rows.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2]), std::string(cells[3]),
                          std::string(cells[4]), std::string(cells[5])});
    return true;
  });
  return table;
}
