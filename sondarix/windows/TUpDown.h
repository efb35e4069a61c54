#pragma once
// The small up/down arrow pair beside an edit: each click steps the edit's
// number within the arrow's range and writes it back into the edit as text.
// The edit stays the control that holds the value; typed text is not bounded.
#include <QSpinBox>

class QLineEdit;

class TUpDown : public QSpinBox {
  Q_OBJECT

 public:
  TUpDown(QLineEdit* associate, int minimum, int maximum, int increment, int position,
          QWidget* parent = nullptr);

 private:
  QLineEdit* Associate;
};
