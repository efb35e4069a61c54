#pragma once
// A plain painting surface that hands its paint, mouse and wheel events to
// its owner's handlers.
#include <QWidget>

class QPainter;

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

 signals:
  void Paint(QPainter& canvas);
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);
  // The wheel's angle delta and the mouse position on the screen; the
  // receiver sets `handled` when it used the turn.
  void Wheel(int delta, QPoint globalPosition, bool& handled);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};
