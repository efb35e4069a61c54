#pragma once
// "Set As New Datum": writes the last Helmert estimation, with a name and an
// ellipsoid, into datum A or datum B of the datum definition window. The datum
// gets the forward parameters (towards WGS 84), the opposite of the boxes.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormEnterData : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEnterData(QWidget* parent = nullptr);

  void FormShow();
  void RBAEnter();
  void RBBEnter();
  void BitBtn1Click();

  QGroupBox* RadioGroup1;
  QRadioButton* RBA;
  QRadioButton* RBB;
  QGroupBox* GroupBox1;
  QLineEdit* NOD;
  QGroupBox* GroupBox2;
  QLabel* Label1;
  QLineEdit* SMA;
  QLabel* Label2;
  QLineEdit* IFL;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
