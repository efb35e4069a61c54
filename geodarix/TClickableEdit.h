#pragma once
// A single-line edit that reports a mouse click (the datum-name boxes and the
// TM parameter summaries react to clicks, not to typing).
#include <QLineEdit>

class TClickableEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
