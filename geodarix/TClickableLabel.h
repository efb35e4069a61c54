#pragma once
// A label drawn like a link that reports a mouse click.
#include <QLabel>

class TClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickableLabel(QWidget* parent = nullptr);

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
