#pragma once
// The page control's tabs in as many rows as the width needs, as a
// multi-line page control shows them: every page's tab stays visible at any
// width, with no scroll arrows. The pages, their order, captions and the
// current page stay those of the tab widget, whose own one-row bar is hidden.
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

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize TabSize(int index) const;
  void Relayout();

  QTabWidget* pages_;
  std::vector<QRect> rects_;
  int rows_ = 1;
};
