#include "sondarix/windows/TFMsg.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/widgets/TabStops.h"
#include "platform/widgets/WindowShowing.h"

TFMsg* FMsg = nullptr;

TFMsg::TFMsg(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("FMsg");
  setWindowTitle("Message Window");
  Msg = new QPlainTextEdit(this);
  Msg->setObjectName("Msg");
  Msg->setReadOnly(true);
  KeepTabStopsFitting(Msg);
  Msg->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Msg);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(4000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TFMsg::Timer1Timer);
  resize(360, 160);
}

void TFMsg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event) && !Timer1->isActive()) Timer1->start();
}

void TFMsg::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (IsHiding(event)) Timer1->stop();
}

void TFMsg::Timer1Timer() { hide(); }

void TFMsg::MsgClick() {
  hide();
  Msg->clear();
}

bool TFMsg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Msg->viewport() && event->type() == QEvent::MouseButtonRelease) {
    MsgClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
