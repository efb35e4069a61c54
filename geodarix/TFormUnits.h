#pragma once
// The output precision window: the decimals of every written distance, decimal
// degree, minute and second. Not stored between runs.
#include <QDialog>

class QLineEdit;
class TUpDown;

class TFormUnits : public QDialog {
  Q_OBJECT

 public:
  explicit TFormUnits(QWidget* parent = nullptr);

  QLineEdit* UDist;
  QLineEdit* UDeg;
  QLineEdit* UMin;
  QLineEdit* USec;
  TUpDown* UpDown1;
  TUpDown* UpDown2;
  TUpDown* UpDown3;
  TUpDown* UpDown4;
};
