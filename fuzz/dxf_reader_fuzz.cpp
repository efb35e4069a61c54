// Fuzzes the DXF reader: any bytes are read as a drawing onto a canvas that
// already holds a block of an earlier load, and the result is written out
// again. Checks: no fault or undefined behaviour (the sanitizers), every
// shape counted and on the DXF layer, and only damaged-file errors escape.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "exchange/DxfPairStream.h"
#include "fuzz/fuzz_fail.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CanvasModel canvas;
  auto earlier = std::make_unique<TKBlock>();
  earlier->Name = "B";
  earlier->Shapes.push_back(std::make_unique<TKLine>());
  canvas.Blocks.push_back(std::move(earlier));
  canvas.CurrentDxfLayer = canvas.LayerOpen("_dxf_fuzz.dxf");

  DxfPairStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  DxfReader reader(canvas, stream);
  try {
    if (reader.Read()) canvas.WorldExtents();
  } catch (const DxfStreamError&) {
  }
  if (static_cast<std::size_t>(reader.ShapesAdded()) != canvas.Shapes.size() ||
      static_cast<std::size_t>(canvas.ShapeCount) != canvas.Shapes.size())
    Fail("shape counts disagree");
  for (const auto& shape : canvas.Shapes)
    if (shape->LayerId != canvas.CurrentDxfLayer) Fail("a shape off the DXF layer");
  const std::string written = BuildDxfText(canvas);
  if (!written.ends_with("0\r\nEOF\r\n")) Fail("the written drawing is incomplete");
  return 0;
}
