#include "geodarix/ProgressWindowDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "geodarix/Globals.h"
#include "geodarix/TfProgressBar.h"
#include "platform/widgets/WorkProgress.h"

void ProgressWindowDisplay::Show(WorkProgress& progress) {
  window_ = fProgressBar;
  if (window_ == nullptr) return;
  window_->lWhat->setText(progress.Stage());
  window_->lWhat->show();
  window_->bCancel->setEnabled(true);
  window_->bCancel->show();
  cancel_ = std::make_unique<QObject>();
  QObject::connect(window_->bCancel, &QPushButton::clicked, cancel_.get(), [this, &progress] {
    progress.RequestCancel();
    window_->bCancel->setEnabled(false);
  });
  window_->setWindowModality(Qt::ApplicationModal);
  noInput_.emplace(window_);
  Update(progress);
  window_->show();
}

void ProgressWindowDisplay::Update(const WorkProgress& progress) {
  if (window_ == nullptr) return;
  // Work of several steps says which one it is in.
  window_->lWhat->setText(progress.Stage());
  const int permille = progress.Permille();
  if (permille < 0) {
    window_->progbar->setRange(0, 0);
    return;
  }
  window_->progbar->setRange(0, 1000);
  window_->progbar->setValue(permille);
}

void ProgressWindowDisplay::Hide() {
  cancel_.reset();
  noInput_.reset();
  if (window_ == nullptr) return;
  window_->hide();
  window_->setWindowModality(Qt::NonModal);
  window_->lWhat->hide();
  window_->bCancel->hide();
  window_->progbar->setRange(0, 100);
  window_->progbar->setValue(0);
}
