#include "geodarix/MultiRowTabBar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "geodarix/MultiRowTabBarAccessible.h"

MultiRowTabBar::MultiRowTabBar(QTabWidget* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
  static const bool accessible = (QAccessible::installFactory(&MultiRowTabBarAccessible::Factory), true);
  Q_UNUSED(accessible);
  pages_->tabBar()->hide();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    update();
    AnnounceCurrent(index);
  });
  // The tab widget's own keys reach it only from inside its pages; these work
  // wherever the focus is in the window (Ctrl+Shift+Tab also when it arrives
  // as Ctrl+Shift+Backtab).
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
          [this] { Select(EnabledFrom(pages_->currentIndex() + 1, 1, true)); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this), &QShortcut::activated, this,
          [this] { Select(EnabledFrom(pages_->currentIndex() - 1, -1, true)); });
  Refresh();
}

int MultiRowTabBar::EnabledFrom(int index, int step, bool wrap) const {
  const int count = pages_->count();
  for (int tried = 0; tried < count; ++tried, index += step) {
    if (wrap) {
      index = (index % count + count) % count;
    } else if (index < 0 || index >= count) {
      return -1;
    }
    if (pages_->isTabEnabled(index)) return index;
  }
  return -1;
}

void MultiRowTabBar::Select(int index) {
  if (index >= 0) pages_->setCurrentIndex(index);
}

void MultiRowTabBar::AnnounceCurrent(int index) {
  if (!QAccessible::isActive() || index < 0) return;
  QAccessibleEvent selection(this, QAccessible::Selection);
  selection.setChild(index);
  QAccessible::updateAccessibility(&selection);
  if (hasFocus()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  }
}

QSize MultiRowTabBar::TabSize(int index) const {
  // As the style sizes a tab of a one-row bar.
  QStyleOptionTab option;
  option.initFrom(this);
  option.shape = QTabBar::RoundedNorth;
  option.text = pages_->tabText(index);
  const QSize contents(fontMetrics().horizontalAdvance(option.text) +
                           style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                       fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

void MultiRowTabBar::Refresh() {
  Relayout();
  update();
}

void MultiRowTabBar::Relayout() {
  const int count = pages_->count();
  rects_.assign(static_cast<size_t>(count), QRect());
  int rowHeight = 0;
  for (int i = 0; i < count; ++i) rowHeight = std::max(rowHeight, TabSize(i).height());
  const int room = std::max(width(), 1);
  int x = 0, row = 0;
  for (int i = 0; i < count; ++i) {
    const QSize size = TabSize(i);
    if (x > 0 && x + size.width() > room) {
      x = 0;
      ++row;
    }
    rects_[static_cast<size_t>(i)] = QRect(x, row * rowHeight, size.width(), rowHeight);
    x += size.width();
  }
  rows_ = count > 0 ? row + 1 : 1;
  const int height = rows_ * rowHeight;
  if (minimumHeight() != height || maximumHeight() != height) {
    setFixedHeight(height);
    updateGeometry();
  }
}

QRect MultiRowTabBar::TabRect(int index) const {
  return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[static_cast<size_t>(index)] : QRect();
}

QSize MultiRowTabBar::sizeHint() const {
  int width = 0;
  for (int i = 0; i < pages_->count(); ++i) width += TabSize(i).width();
  return {width, height()};
}

QSize MultiRowTabBar::minimumSizeHint() const {
  int width = 0;
  for (int i = 0; i < pages_->count(); ++i) width = std::max(width, TabSize(i).width());
  return {width, height()};
}

void MultiRowTabBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void MultiRowTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int current = pages_->currentIndex();
  for (int i = 0; i < static_cast<int>(rects_.size()); ++i) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.rect = rects_[static_cast<size_t>(i)];
    option.text = pages_->tabText(i);
    const bool first = i == 0 || rects_[static_cast<size_t>(i - 1)].y() != option.rect.y();
    const bool last = i + 1 == static_cast<int>(rects_.size()) ||
                      rects_[static_cast<size_t>(i + 1)].y() != option.rect.y();
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    if (i == current) option.state |= QStyle::State_Selected;
    if (i == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

void MultiRowTabBar::keyPressEvent(QKeyEvent* event) {
  // As on a one-row bar: the arrows move one tab and stop at the ends.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      Select(EnabledFrom(pages_->currentIndex() - 1, -1, false));
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      Select(EnabledFrom(pages_->currentIndex() + 1, 1, false));
      break;
    case Qt::Key_Home:
      Select(EnabledFrom(0, 1, false));
      break;
    case Qt::Key_End:
      Select(EnabledFrom(pages_->count() - 1, -1, false));
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void MultiRowTabBar::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  AnnounceCurrent(pages_->currentIndex());
}

void MultiRowTabBar::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int i = 0; i < static_cast<int>(rects_.size()); ++i) {
    if (rects_[static_cast<size_t>(i)].contains(event->position().toPoint())) {
      // A click is the user's change of page, as on the one-row bar.
      pages_->setCurrentIndex(i);
      return;
    }
  }
}
