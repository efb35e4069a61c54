// The canvas's layout file members; the format lives in LayoutWriter and
// LayoutReader.
#include <QFileInfo>

#include "platform/widgets/BackgroundWork.h"
#include "platform/widgets/UserInputBlock.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/LayoutReader.h"
#include "sondarix/formats/LayoutWriter.h"

int TTavmorCanvas::CadLoad(const QString& file, int, int, int keep) {
  return LoadLayoutFile(*this, file, keep, CadFileMessage);
}

bool TTavmorCanvas::CadSave(const QString& file, int) {
  // Compressing a large map takes seconds. What the file keeps is copied out
  // of the canvas here, at once; the text is then made, compressed and
  // written on worker threads while the map timer and the receivers go on
  // changing the map, and a progress window says that the map is being saved
  // once that has taken half a second. Until the save and its caller are
  // through the mouse and the keyboard reach no window, as once that progress
  // window shows: a command started inside the save (another save, Exit)
  // would end before it. A box that an error or a question raises meanwhile
  // still takes its answer, and the save ends once it has; a window closed
  // from its title bar meanwhile closes after the save.
  QString message;
  bool written = false;
  if (const std::unique_ptr<const LayoutSnapshot> snapshot = TakeLayoutSnapshot(*this, file, message)) {
    const UserInputBlock noCommands;
    const QString stage = QStringLiteral("Saving ") + QFileInfo(file).fileName();
    RunInBackground(this, QStringLiteral("Save"), [&](WorkProgress& progress) {
      progress.SetStage(stage);
      written = WriteLayoutSnapshot(*snapshot, file, message, [&progress](long long done, long long total) {
        progress.SetFraction(done, total);
      });
    });
  }
  CadFileMessage = message;
  return written;
}
