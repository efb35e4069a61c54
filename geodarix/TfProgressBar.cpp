#include "geodarix/TfProgressBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfProgressBar::TfProgressBar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("fProgressBar");
  auto* layout = new QVBoxLayout(this);
  lWhat = new QLabel(this);
  lWhat->setObjectName("lWhat");
  lWhat->hide();
  progbar = new QProgressBar(this);
  progbar->setObjectName("progbar");
  progbar->setFixedSize(406, 24);
  bCancel = new QPushButton("Cancel", this);
  bCancel->setObjectName("bCancel");
  bCancel->hide();
  layout->addWidget(lWhat);
  layout->addWidget(progbar);
  layout->addWidget(bCancel, 0, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfProgressBar::reject() {
  if (!bCancel->isHidden() && bCancel->isEnabled()) bCancel->click();
}

ProgressSession::ProgressSession(TfProgressBar* window) : window_(window) {
  if (window_ != nullptr) window_->show();
}

ProgressSession::~ProgressSession() {
  if (window_ == nullptr) return;
  window_->progbar->setValue(0);
  window_->hide();
}

void ProgressSession::SetRange(int count) {
  step_ = count / 100 + 1;
  if (window_ == nullptr) return;
  window_->progbar->setMinimum(0);
  window_->progbar->setMaximum(count);
}

void ProgressSession::Item(int index) {
  if (window_ != nullptr && index % step_ == 0) window_->progbar->setValue(index);
}
