#pragma once
// A window-modal progress window over the caller's window, for one work the
// caller waits for: it appears once the work has taken half a second, so
// short work shows nothing, and goes once the work has ended.
#include <QProgressDialog>
#include <QTimer>
#include <memory>

#include "platform/widgets/ProgressDisplay.h"

class ProgressDialogDisplay : public ProgressDisplay {
 public:
  // With `cancellable` the window has a Cancel button that asks the work to
  // stop; without, neither Escape nor the close button hides it.
  ProgressDialogDisplay(QWidget* parent, const QString& title, bool cancellable);

  void Show(WorkProgress& progress) override;
  void Update(const WorkProgress& progress) override;
  void Hide() override;

 private:
  std::unique_ptr<QProgressDialog> window_;
  QTimer showAfter_;
  const bool cancellable_;
};
