#include "geodarix/TPaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  emit Paint(canvas);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseDown(event->button(), at.x(), at.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseMove(at.x(), at.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseUp(event->button(), at.x(), at.y());
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
  bool handled = false;
  emit Wheel(event->angleDelta().y(), event->globalPosition().toPoint(), handled);
  event->setAccepted(handled);
}
