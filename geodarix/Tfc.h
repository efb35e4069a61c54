#pragma once
// The three-slot coordinate clipboard shared by the conversion panels.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfc : public QDialog {
  Q_OBJECT

 public:
  explicit Tfc(QWidget* parent = nullptr);
  void BitBtn1Click();

  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QPushButton* BitBtn1;
};
