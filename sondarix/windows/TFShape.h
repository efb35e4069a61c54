#pragma once
// The vessel shape window: the five numbers of the vessel symbol (circles
// around the antenna and an arrow along the heading). The map timer reads the
// edits' texts directly; the window only edits them and keeps them in
// [VESSEL_SHAPE].
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFShape : public QWidget {
  Q_OBJECT

 public:
  explicit TFShape(QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* edAmount = nullptr;
  QLineEdit* edRadious = nullptr;
  QLineEdit* edInterval = nullptr;
  QLineEdit* edLArrow = nullptr;
  QLineEdit* edBArrow = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* bDefault = nullptr;
  QPushButton* BitBtn1 = nullptr;

  void FormCreate();
  void bDefaultClick();
  void BitBtn1Click();
};

extern TFShape* FShape;
