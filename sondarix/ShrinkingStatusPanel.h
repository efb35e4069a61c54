#pragma once
// A status bar panel that gives way: as wide as the program sets it while the
// bar has room, narrower where the bar has not, its text then shown cut in the
// middle. A long folder path thus never widens the window that holds the bar.
#include <QLabel>

class ShrinkingStatusPanel : public QLabel {
 public:
  explicit ShrinkingStatusPanel(QWidget* parent = nullptr);

  // The panel's width while the bar has room for it.
  void SetWidth(int width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int width_ = 100;
};
