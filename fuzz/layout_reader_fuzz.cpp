// Fuzzes the layout reader: the input is a layout file, inflated when it
// starts with the magic (with a small text limit, so a stream that inflates
// far stops early) and taken as plain text otherwise, then applied to a
// canvas that already holds a drawing, replacing it or added to it (the
// input's length chooses). Checks: shape ids are unique and below
// NextShapeId, the shape count matches the list, layer ids are unique and
// below NextLayerId.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_fail.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutCompression.h"
#include "sondarix/formats/LayoutReader.h"

namespace {

constexpr std::string_view kMagic = "VXN1";
constexpr std::size_t kTextLimit = std::size_t{16} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  if (bytes.starts_with(kMagic)) {
    if (InflateLayoutBody(bytes.substr(kMagic.size()), text, kTextLimit) == InflateOutcome::Invalid) {
      if (!text.empty()) Fail("a damaged body left text behind");
      return 0;
    }
  } else {
    text.assign(bytes);
  }

  CanvasModel canvas;
  canvas.LayerOpen(QStringLiteral("Roads"));
  canvas.DrawLine(0, 0, 1, 1, 0);
  LayoutReader(canvas).Apply(text, static_cast<int>(size % 3));

  std::set<int32_t> shapeIds;
  for (std::size_t i = 0; i < canvas.Shapes.size(); ++i) {
    const int32_t id = canvas.Shapes[i]->Id;
    if (!shapeIds.insert(id).second) Fail("a shape id given twice");
    if (id >= canvas.NextShapeId) Fail("a shape id at or past NextShapeId");
  }
  if (static_cast<std::size_t>(canvas.ShapeCount) != canvas.Shapes.size()) Fail("ShapeCount is not the list's size");
  std::set<int32_t> layerIds;
  for (const auto& layer : canvas.Layers) {
    if (!layerIds.insert(layer->Id).second) Fail("a layer id given twice");
    if (layer->Id >= canvas.NextLayerId) Fail("a layer id at or past NextLayerId");
  }
  return 0;
}
