#pragma once
// The datum definition window: datum A (left, aqua) and datum B (right, lime),
// each a name, an ellipsoid and seven parameters towards WGS 84. Every change
// of a value marks the conversion pages' datum boxes unselected.
#include <QDialog>

#include "geodarix/DatumBoxes.h"
#include "geodarix/estimation/DatumFile.h"

class QLineEdit;
class QPushButton;
class QToolButton;

class Tfd : public QDialog {
  Q_OBJECT

 public:
  explicit Tfd(QWidget* parent = nullptr);

  void FormCreate();
  void TargetDatumNameChange();
  void Datum1OpenClick();
  void Datum2OpenClick();
  void Datum1SaveClick();
  void Datum2SaveClick();
  void BitBtn1Click();

  DatumEdits DatumAEdits() const;  // a, 1/f, ds, rx, ry, rz, dx, dy, dz
  DatumEdits DatumBEdits() const;

  QWidget* TargetPanel;
  QWidget* SourcePanel;
  QLineEdit* TargetDatumName;
  QLineEdit* WGSa;
  QLineEdit* WGSf_1;
  QLineEdit* WGSm;
  QLineEdit* WGSrx;
  QLineEdit* WGSry;
  QLineEdit* WGSrz;
  QLineEdit* WGSdx;
  QLineEdit* WGSdy;
  QLineEdit* WGSdz;
  QLineEdit* SourceDatumName;
  QLineEdit* LOCa;
  QLineEdit* LOCf_1;
  QLineEdit* LOCm;
  QLineEdit* LOCrx;
  QLineEdit* LOCry;
  QLineEdit* LOCrz;
  QLineEdit* LOCdx;
  QLineEdit* LOCdy;
  QLineEdit* LOCdz;
  QToolButton* Datum1Open;
  QToolButton* Datum1Save;
  QToolButton* Datum2Open;
  QToolButton* Datum2Save;
  QPushButton* BitBtn1;

 private:
  // The ten edits of one datum in file order.
  std::array<QLineEdit*, 10> FileOrder(bool datumA) const;
  void OpenInto(bool datumA);
  void SaveFrom(bool datumA);
  QWidget* BuildDatumPanel(bool datumA);
};
