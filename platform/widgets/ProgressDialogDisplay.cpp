#include "platform/widgets/ProgressDialogDisplay.h"

#include <QCloseEvent>
#include <utility>

#include "platform/widgets/WorkProgress.h"

namespace {

// Work that cannot stop keeps its window until it ends: hidden by Escape or
// the close button, it would leave its own window looking idle, open to every
// command, while the work goes on for many seconds.
class HeldProgressDialog : public QProgressDialog {
 public:
  HeldProgressDialog(QWidget* parent, bool cancellable, std::function<void()> showing)
      : QProgressDialog(parent), cancellable_(cancellable), showing_(std::move(showing)) {}

  // Escape.
  void reject() override {
    if (cancellable_) QProgressDialog::reject();
  }

  // The dialog also shows itself once its own wait has passed.
  void setVisible(bool visible) override {
    if (visible) showing_();
    QProgressDialog::setVisible(visible);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (cancellable_)
      QProgressDialog::closeEvent(event);
    else
      event->ignore();
  }

 private:
  const bool cancellable_;
  const std::function<void()> showing_;
};

}  // namespace

ProgressDialogDisplay::ProgressDialogDisplay(QWidget* parent, const QString& title, bool cancellable)
    : window_(std::make_unique<HeldProgressDialog>(parent, cancellable,
                                                   [this] {
                                                     if (!noInput_) noInput_.emplace(window_.get());
                                                   })),
      cancellable_(cancellable) {
  window_->setWindowTitle(title);
  window_->setRange(0, 1000);
  window_->setAutoClose(false);
  window_->setAutoReset(false);
  window_->setMinimumDuration(500);
  if (!cancellable) window_->setCancelButton(nullptr);
  showAfter_.setSingleShot(true);
  showAfter_.setInterval(500);
  QObject::connect(&showAfter_, &QTimer::timeout, window_.get(), [this] {
    if (!window_->isVisible()) window_->show();
  });
}

void ProgressDialogDisplay::Show(WorkProgress& progress) {
  if (cancellable_) {
    QObject::connect(window_.get(), &QProgressDialog::canceled, [&progress] { progress.RequestCancel(); });
  }
  // Shown after half a second whatever the bar says: a busy bar or a stage
  // that stands still gives the window no estimate of its own.
  showAfter_.start();
}

// The caller may stay a while after the work has ended (a box that asks the
// user something holds it): a progress window left standing would say the
// work still goes on. The user's input stays blocked until the caller is
// through, and goes with this display.
void ProgressDialogDisplay::Hide() {
  showAfter_.stop();
  // Also ends the window's own wait to show itself.
  window_->reset();
  window_->hide();
}

// An unchanged value is not set again, which would restart the window's
// half-second wait before it shows.
void ProgressDialogDisplay::Update(const WorkProgress& progress) {
  const QString stage = progress.Stage();
  if (stage != window_->labelText()) window_->setLabelText(stage);
  const int permille = progress.Permille();
  if (permille < 0) {
    if (window_->maximum() != 0) window_->setRange(0, 0);
    return;
  }
  if (window_->maximum() == 0) window_->setRange(0, 1000);
  if (permille != window_->value()) window_->setValue(permille);
}
