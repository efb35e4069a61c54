#pragma once
// The page control's tabs in as many rows as the width needs, as a
// multi-line page control shows them: every page's tab stays visible at any
// width, with no scroll arrows. The pages, their order, captions and the
// current page stay those of the tab widget, whose own one-row bar is hidden.
// Like a standard tab bar, it is reached by keyboard (Ctrl+Tab and
// Ctrl+Shift+Tab anywhere in its window, the arrow keys, Home and End on the
// focused bar) and shows its tabs to screen readers and UI automation
// (MultiRowTabBarAccessible).
#include <QWidget>
#include <vector>

class QTabWidget;

class MultiRowTabBar : public QWidget {
  Q_OBJECT

 public:
  explicit MultiRowTabBar(QTabWidget* pages, QWidget* parent = nullptr);

  // Lays the tabs out again after their captions changed (a language switch).
  void Refresh();
  int RowCount() const { return rows_; }
  QRect TabRect(int index) const;
  QTabWidget* Pages() const { return pages_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QSize TabSize(int index) const;
  void Relayout();
  // The first enabled page from `index` on in the direction of `step`, going
  // round the ends when `wrap`; -1 for none.
  int EnabledFrom(int index, int step, bool wrap) const;
  // The user's change of page; -1 changes nothing.
  void Select(int index);
  void AnnounceCurrent(int index);

  QTabWidget* pages_;
  std::vector<QRect> rects_;
  int rows_ = 1;
};
