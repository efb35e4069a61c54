// The canvas's DXF members; the format lives in DxfReader and DxfWriter.
#include <QFileInfo>

#include "platform/widgets/BackgroundWork.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/UserInputBlock.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfLoad.h"
#include "sondarix/formats/DxfWriter.h"

int TTavmorCanvas::DXFLoad(const QString& file) {
  // A large drawing takes seconds to read: the reading runs on a worker
  // thread while the map timer and the receivers go on, and the canvas is
  // filled here, on the window thread, a slice of shapes per turn of the
  // event loop.
  DxfLoad load(file);
  if (load.Begin(*this)) {
    const QString name = QFileInfo(file).fileName();
    RunInBackgroundThenInSlices(
        this, "Import",
        [&](WorkProgress& progress) {
          progress.SetStage("Reading " + name);
          progress.SetPermille(0);
          load.Read([&progress](long long done, long long total) { progress.SetFraction(done, total); });
          progress.SetStage("Drawing " + name);
          progress.SetPermille(0);
        },
        [&](WorkProgress& progress) {
          const bool more = RepeatForAtMost(100, [&] { return load.PlaceSome(*this, 1000); });
          progress.SetFraction(static_cast<long long>(load.Placed()), static_cast<long long>(load.Total()));
          return more;
        });
  }
  const DxfLoadResult result = load.Finish(*this);
  // Kept for callers that report a failure themselves, so the user is not told twice.
  CadFileMessage = result.message;
  if (!result.message.isEmpty()) ShowMessage(result.message);
  return result.loaded ? 1 : 0;
}

int TTavmorCanvas::DXFLoadReplace(const QString& file) { return DXFLoad(file); }

int TTavmorCanvas::DXFSave(const QString& file) {
  // Writing a large map takes seconds. The file is written here, on the
  // window thread, a slice of shapes per turn of the event loop, so the map
  // timer and the receivers go on and never change a shape while it is being
  // written; a progress window says so once that has taken half a second.
  // Until the export and its caller are through the mouse and the keyboard
  // reach no window: a command typed meanwhile (New, Exit) would run on the
  // map once the file is written.
  const UserInputBlock noCommands;
  const QString stage = QStringLiteral("Exporting ") + QFileInfo(file).fileName();
  const bool written = WriteDxfFile(*this, file, [&](DxfExport& writing) {
    RunInBackgroundThenInSlices(
        this, QStringLiteral("Export"),
        [&](WorkProgress& progress) {
          progress.SetStage(stage);
          progress.SetPermille(0);
        },
        [&](WorkProgress& progress) {
          const bool more = RepeatForAtMost(100, [&] { return writing.WriteSome(1000); });
          progress.SetFraction(writing.Done(), writing.Total());
          return more;
        });
  });
  return written ? 1 : 0;
}

TKBlock* TTavmorCanvas::FindBlock(const QString& name) const { return FindDxfBlock(Blocks, name); }

int32_t TTavmorCanvas::GetOrCreateDXFLayer(const std::string&) { return CurrentDxfLayer; }
