#pragma once
// Applies a layout text to the canvas: LAYER lines open their layers by name,
// and each shape record lands on the canvas layer its file layer id maps to.
// Malformed lines are never an error: unknown keywords are ignored, fields
// that stop early take their defaults, and a record without its coordinates,
// layer, font index or vertex count is skipped.
#include <QString>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CanvasModel;
class LayoutFields;

class LayoutReader {
 public:
  explicit LayoutReader(CanvasModel& canvas);

  // `keep` 0 replaces the drawing (shapes and layers; the world window, font
  // table and DXF blocks stay); any other value adds the file to it. Ends with
  // a repaint request. Throws std::bad_alloc when memory runs out; the lines
  // applied until then stay.
  void Apply(std::string_view text, int keep);

 private:
  void ApplyLine(std::string_view line);
  void Layer(LayoutFields& fields);
  void World(LayoutFields& fields);
  void Line(LayoutFields& fields);
  void Circle(LayoutFields& fields);
  void Point(LayoutFields& fields);
  void Text(LayoutFields& fields);
  void Polyline(LayoutFields& fields, std::string_view keyword);
  void Rectangle(LayoutFields& fields);
  void Ellipse(LayoutFields& fields);
  void Arc(LayoutFields& fields);
  int32_t MappedLayer(int32_t fileLayer) const;
  void ClearCanvas();

  CanvasModel& canvas_;
  std::unordered_map<int32_t, int32_t> layerMap_;
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;  // the line after the one being applied
};

// What loading a layout file came to.
enum LayoutLoadResult : int {
  LayoutLoadFailed = 0,  // nothing loaded, the canvas unchanged (or, out of memory, partly loaded)
  LayoutLoadComplete = 1,  // the whole file
  LayoutLoadPartial = 2    // the file broke off: the lines before the break were loaded
};

// Reads `file` completely, then applies it to `canvas` as LayoutReader::Apply
// does. `message` says what went wrong for Failed and Partial, else is empty.
LayoutLoadResult LoadLayoutFile(CanvasModel& canvas, const QString& file, int keep,
                                QString& message);
