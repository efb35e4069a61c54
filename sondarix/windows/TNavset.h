#pragma once
// The navigation settings window: colours, pen widths and spacing of the
// vessel symbol and the track lines, the canvas background, the map timer's
// rate and the shallow-water alarm. The map timer and the echosounder handler
// read these controls by name when they draw or check a depth; the window
// applies colours and widths to the canvas at once and keeps them in
// [NAVIGATION_SETTINGS] (the rate is not stored).
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TColorBox;
class TUpDown;

class TNavset : public QWidget {
  Q_OBJECT

 public:
  explicit TNavset(QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;
  TColorBox* VesselColor = nullptr;
  QLineEdit* VesselWidth = nullptr;
  TUpDown* UpDown1 = nullptr;
  QLineEdit* eVesselUpdateRate = nullptr;
  TUpDown* UpDown4 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  TColorBox* fcadColor = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  TColorBox* ColorTracklines1 = nullptr;
  TColorBox* ColorTracklines0 = nullptr;
  QCheckBox* cLineOrDot = nullptr;
  QLineEdit* TrackWidth = nullptr;
  TUpDown* UpDown2 = nullptr;
  QLineEdit* TrackDistance = nullptr;
  TUpDown* UpDown3 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QLineEdit* edDepthAlert1 = nullptr;

  void FormShow();
  void FormCloseQuery();
  void FormHide();
  void VesselColorChange();
  void VesselWidthChange();
  void eVesselUpdateRateChange();
  void fcadColorChange();
  void TrackWidthChange();
  void TrackDistanceChange();
  void edDepthAlert1Change();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

extern TNavset* Navset;
