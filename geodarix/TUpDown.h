#pragma once
// Up and down arrows bound to an edit holding an integer, kept within a range.
#include <QWidget>

class QLineEdit;

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  TUpDown(QLineEdit* associate, int min, int max, QWidget* parent = nullptr);
  // Steps the edit's integer by delta within [min, max]; a text that is not an
  // integer starts from min.
  void Step(int delta);

 private:
  QLineEdit* associate_;
  int min_;
  int max_;
};
