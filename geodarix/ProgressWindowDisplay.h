#pragma once
// The program's progress window (TfProgressBar) for file work on a worker
// thread: what is being done, the bar and Cancel, above the program's other
// windows, which repaint but take no input meanwhile, nor while the work's
// result is taken in after it.
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "platform/widgets/ProgressDisplay.h"
#include "platform/widgets/UserInputBlock.h"

class TfProgressBar;

class ProgressWindowDisplay : public ProgressDisplay {
 public:
  void Show(WorkProgress& progress) override;
  void Update(const WorkProgress& progress) override;
  void Hide() override;

 private:
  QPointer<TfProgressBar> window_;  // the program's, when it has one
  // Holds the Cancel connections of the running work; they go with it.
  std::unique_ptr<QObject> cancel_;
  // The window is modal while it shows; the block, ended as the work is
  // handed back, drops too what the user did in its last moments, which
  // would otherwise reach the main window once the work's result is in.
  std::optional<UserInputBlock> noInput_;
};
