#include "sondarix/formats/ImportDrawing.h"

#include <filesystem>

#include "sondarix/formats/KmlPlacemarkDrawing.h"
#include "sondarix/formats/TextLineReader.h"
#include "sondarix/formats/TextPointDrawing.h"

void DrawKmlPlacemarks(CanvasModel& canvas, const TTavmorKMZLoader& loader, int32_t layer) {
  KmlPlacemarkDrawing drawing(loader, canvas.LookOfNewShapes(layer));
  drawing.DrawSome(canvas, drawing.Total());
}

std::optional<TextPointRead> ReadTextPointFile(const std::string& path,
                                               const std::function<void(long long, long long)>& progress) {
  TextLineReader reader(path);
  if (!reader.IsOpen()) return std::nullopt;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const long long total = error ? 0 : static_cast<long long>(size);
  TextPointRead result;
  std::string line;
  for (long long lines = 1; reader.Next(line); ++lines) {
    const TextPointLine parsed = ParseTextPointLine(line);
    if (parsed.kind == TextPointLine::kUnreadable) ++result.skipped;
    if (parsed.kind == TextPointLine::kPoint) result.points.push_back(parsed.point);
    if (progress && lines % 65536 == 0) progress(reader.Offset(), total);
  }
  return result;
}

std::optional<TextPointImport> DrawTextPointFile(CanvasModel& canvas, const std::string& path, int32_t layer) {
  std::optional<TextPointRead> read = ReadTextPointFile(path);
  if (!read) return std::nullopt;
  TextPointDrawing drawing(std::move(*read));
  drawing.DrawSome(canvas, layer, drawing.Total());
  return drawing.Result();
}
