#include "sondarix/ShrinkingStatusPanel.h"

#include <QPainter>

ShrinkingStatusPanel::ShrinkingStatusPanel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void ShrinkingStatusPanel::SetWidth(int width) {
  width_ = width;
  updateGeometry();
}

QSize ShrinkingStatusPanel::sizeHint() const { return {width_, QLabel::sizeHint().height()}; }

QSize ShrinkingStatusPanel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ShrinkingStatusPanel::paintEvent(QPaintEvent* event) {
  const QRect box = contentsRect();
  if (fontMetrics().horizontalAdvance(text()) <= box.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(box, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, box.width()));
}
