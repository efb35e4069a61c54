#include "geodarix/TClickableLabel.h"

#include <QMouseEvent>

#include "platform/widgets/ReadableColors.h"

TClickableLabel::TClickableLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  SetCaptionColor(this, Qt::blue);
}

void TClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}
