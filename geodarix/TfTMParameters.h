#pragma once
// The Transverse Mercator parameters window: five plain edits.
#include <QDialog>

class QLabel;
class QLineEdit;

class TfTMParameters : public QDialog {
  Q_OBJECT

 public:
  explicit TfTMParameters(QWidget* parent = nullptr);

  QLabel* Label58;
  QLabel* Label59;
  QLabel* Label60;
  QLabel* Label61;
  QLabel* Label62;
  QLineEdit* CM;
  QLineEdit* RL;
  QLineEdit* SF;
  QLineEdit* FE;
  QLineEdit* FN;
};
