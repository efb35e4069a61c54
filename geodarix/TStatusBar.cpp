#include "geodarix/TStatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

int StatusPanelAt(const std::vector<TStatusPanel>& panels, int x) {
  int left = 0;
  for (size_t i = 0; i < panels.size(); ++i) {
    const int right = left + panels[i].Width;
    if (x >= left && x < right) return static_cast<int>(i);
    left = right;
  }
  return -1;
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return;
  panels_[static_cast<size_t>(index)].Text = text;
  update();
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return;
  panels_[static_cast<size_t>(index)].Width = width;
  update();
}

QSize TStatusBar::sizeHint() const { return {400, fontMetrics().height() + 8}; }

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int left = 0;
  for (const TStatusPanel& panel : panels_) {
    const QRect box(left, 1, panel.Width - 2, height() - 2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(panel.Text, Qt::ElideRight, std::max(panel.Width - 8, 0)));
    left += panel.Width;
  }
}

void TStatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
  lastDoubleClickX_ = event->position().toPoint().x();
  emit DblClick();
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}
