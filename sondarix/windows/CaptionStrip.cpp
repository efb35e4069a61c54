#include "sondarix/windows/CaptionStrip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

CaptionStrip::CaptionStrip(QWidget* window) : QLabel(window) {
  setObjectName("CaptionStrip");
  QFont font = this->font();
  font.setBold(true);
  setFont(font);
  setContentsMargins(4, 2, 4, 2);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setForegroundRole(QPalette::ButtonText);
  setText(window->windowTitle());
  window->installEventFilter(this);
}

bool CaptionStrip::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange && watched == window()) setText(window()->windowTitle());
  return false;
}

void CaptionStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A window manager moves the window as it moves its own title bars.
  QWindow* handle = window()->windowHandle();
  if (handle != nullptr && handle->startSystemMove()) return;
  grab_ = event->globalPosition().toPoint() - window()->pos();
}

void CaptionStrip::mouseMoveEvent(QMouseEvent* event) {
  if (grab_) window()->move(event->globalPosition().toPoint() - *grab_);
}

void CaptionStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grab_.reset();
}
