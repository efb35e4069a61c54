#pragma once
// A window's own caption bar, for a small window that shows its title but no
// buttons: under many window managers (openbox among them) a title bar always
// carries close, minimise and maximise, and on a narrow window they leave no
// room for the title. The window asks for no title bar and puts this strip at
// its top: it shows the window's title, follows it when the title changes (a
// language switch), and moves the window when dragged.
#include <QLabel>
#include <QPoint>
#include <optional>

class CaptionStrip : public QLabel {
 public:
  explicit CaptionStrip(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Where the strip was grabbed, while the window is moved by hand: without a
  // window manager there is nobody to move it.
  std::optional<QPoint> grab_;
};
