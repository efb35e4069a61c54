#pragma once
// What the Import command draws on its layer, without the window: the
// placemarks of a loaded KML/KMZ, and the points of a text-point file with
// their heights as labels.
#include <cstdint>
#include <optional>
#include <string>

class CanvasModel;
class TTavmorKMZLoader;

// Points as point shapes, lines and polygon rings as open polylines, and each
// named placemark's name at the first point of each of its geometries. A
// point at grid (0, 0) is one the converter could not place: it is left out.
void DrawKmlPlacemarks(CanvasModel& canvas, const TTavmorKMZLoader& loader, int32_t layer);

struct TextPointImport {
  int points = 0;
  int32_t firstShapeId = -1;  // -1 when no point was drawn
  int skipped = 0;            // lines that could not be read as a point (not blanks or comments)
};
// None when the file cannot be opened.
std::optional<TextPointImport> DrawTextPointFile(CanvasModel& canvas, const std::string& path, int32_t layer);
