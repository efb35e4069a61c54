#include "platform/widgets/ProgressDialogDisplay.h"

#include <QTimer>

#include "platform/widgets/WorkProgress.h"

ProgressDialogDisplay::ProgressDialogDisplay(QWidget* parent, const QString& title, bool cancellable)
    : window_(parent), cancellable_(cancellable) {
  window_.setWindowTitle(title);
  window_.setWindowModality(Qt::WindowModal);
  window_.setRange(0, 1000);
  window_.setAutoClose(false);
  window_.setAutoReset(false);
  window_.setMinimumDuration(500);
  if (!cancellable) window_.setCancelButton(nullptr);
}

void ProgressDialogDisplay::Show(WorkProgress& progress) {
  if (cancellable_) {
    QObject::connect(&window_, &QProgressDialog::canceled, [&progress] { progress.RequestCancel(); });
  }
  // Shown after half a second whatever the bar says: a busy bar or a stage
  // that stands still gives the window no estimate of its own.
  QTimer::singleShot(500, &window_, [this] {
    if (!window_.isVisible()) window_.show();
  });
}

// An unchanged value is not set again, which would restart the window's
// half-second wait before it shows.
void ProgressDialogDisplay::Update(const WorkProgress& progress) {
  const QString stage = progress.Stage();
  if (stage != window_.labelText()) window_.setLabelText(stage);
  const int permille = progress.Permille();
  if (permille < 0) {
    if (window_.maximum() != 0) window_.setRange(0, 0);
    return;
  }
  if (window_.maximum() == 0) window_.setRange(0, 1000);
  if (permille != window_.value()) window_.setValue(permille);
}
