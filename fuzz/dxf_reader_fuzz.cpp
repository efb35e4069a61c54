// Fuzzes the DXF reader: any bytes are loaded as a drawing onto a canvas that
// already holds a block of an earlier load, through the same steps as the
// Import command, and the result is written out again. Checks: no fault or
// undefined behaviour (the sanitizers), every shape counted and on the DXF
// layer, and a load that gives no shape says so.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_fail.h"
#include "platform/FileDescriptor.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfLoad.h"
#include "sondarix/formats/DxfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CanvasModel canvas;
  auto earlier = std::make_unique<TKBlock>();
  earlier->Name = "B";
  earlier->Shapes.push_back(std::make_unique<TKLine>());
  canvas.Blocks.push_back(std::move(earlier));

  // The bytes as a file that lives only in memory.
  const FileDescriptor file(memfd_create("fuzz.dxf", 0));
  if (!file.valid() || (size > 0 && write(file.get(), data, size) != static_cast<ssize_t>(size)))
    Fail("no memory file");
  const DxfLoadResult result =
      LoadDxfFile(canvas, QString::fromStdString("/proc/self/fd/" + std::to_string(file.get())));
  if (result.loaded && canvas.Shapes.empty()) Fail("a load without shapes said it loaded");
  if (static_cast<std::size_t>(canvas.ShapeCount) != canvas.Shapes.size()) Fail("shape counts disagree");
  for (const auto& shape : canvas.Shapes)
    if (shape->LayerId != canvas.CurrentDxfLayer) Fail("a shape off the DXF layer");
  const std::string written = BuildDxfText(canvas);
  if (!written.ends_with("0\r\nEOF\r\n")) Fail("the written drawing is incomplete");
  return 0;
}
