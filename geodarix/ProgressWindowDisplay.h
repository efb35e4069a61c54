#pragma once
// The program's progress window (TfProgressBar) for file work on a worker
// thread: what is being done, the bar and Cancel, above the program's other
// windows, which repaint but take no input meanwhile.
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/widgets/ProgressDisplay.h"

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
};
