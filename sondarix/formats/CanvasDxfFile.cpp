// The canvas's DXF members; the format lives in DxfReader and DxfWriter.
#include "platform/widgets/Dialogs.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfWriter.h"

int TTavmorCanvas::DXFLoad(const QString& file) {
  const DxfLoadResult result = LoadDxfFile(*this, file);
  // Kept for callers that report a failure themselves, so the user is not told twice.
  CadFileMessage = result.message;
  if (!result.message.isEmpty()) ShowMessage(result.message);
  return result.loaded ? 1 : 0;
}

int TTavmorCanvas::DXFLoadReplace(const QString& file) { return DXFLoad(file); }

int TTavmorCanvas::DXFSave(const QString& file) { return WriteDxfFile(*this, file) ? 1 : 0; }

TKBlock* TTavmorCanvas::FindBlock(const QString& name) const { return FindDxfBlock(Blocks, name); }

int32_t TTavmorCanvas::GetOrCreateDXFLayer(const std::string&) { return CurrentDxfLayer; }
