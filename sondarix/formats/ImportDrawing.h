#pragma once
// What the Import command draws on its layer, without the window: the
// placemarks of a loaded KML/KMZ, and the points of a text-point file with
// their heights as labels.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sondarix/formats/TextPointFile.h"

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

struct TextPointRead {
  std::vector<TextPoint> points;  // in file order
  int skipped = 0;                // lines that could not be read as a point (not blanks or comments)
};
// The points of a text-point file, read without the canvas, so on any thread;
// none when the file cannot be opened. `progress` hears the bytes read of the
// file's size now and then.
std::optional<TextPointRead> ReadTextPointFile(
    const std::string& path, const std::function<void(long long done, long long total)>& progress = {});

// Each point with its height as a label centred on it. None when the file
// cannot be opened. Read and drawn in one go, as TextPointDrawing does in slices.
std::optional<TextPointImport> DrawTextPointFile(CanvasModel& canvas, const std::string& path, int32_t layer);
