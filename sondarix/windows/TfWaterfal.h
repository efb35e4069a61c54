#pragma once
// The borderless echogram window the main window draws into. It keeps the
// picture of the last sample, so uncovering or resizing the window shows it
// again, and it can be moved by dragging and resized from its edges.
#include <QImage>
#include <QWidget>

class TfWaterfal : public QWidget {
  Q_OBJECT

 public:
  explicit TfWaterfal(QWidget* parent = nullptr);

  int DataWidth = 50;   // samples shown; [ECHOGRAM] DataWidth
  int Interval = 100;   // ms, given to the main window's echogram timer
  bool Moving = false;
  int GrabX = 0;
  int GrabY = 0;
  // The last drawn picture (client size).
  QImage Picture;

  void FormShow();
  void FormCloseQuery();
  // Edge zone hit code (10..17 as the window system names them) or 0 inside.
  static int EdgeHitCode(int x, int y, int width, int height);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

extern TfWaterfal* fWaterfal;
