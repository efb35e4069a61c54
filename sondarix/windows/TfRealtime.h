#pragma once
// The real-time display: GNSS status and the current depths in large figures,
// and the switch into the full-screen navigation view.
#include <QWidget>

class QGroupBox;
class QLabel;
class QTimer;
class QToolBar;
class QToolButton;

class TfRealtime : public QWidget {
  Q_OBJECT

 public:
  explicit TfRealtime(QWidget* parent = nullptr);

  QToolBar* ToolBar1 = nullptr;
  QToolButton* btHide = nullptr;  // image index: 0 normal view, 1 full-screen view
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* btOpenLogFolder = nullptr;
  QToolButton* btShowOffsets = nullptr;
  QGroupBox* GPSGroupBox = nullptr;
  QLabel* Fixed = nullptr;
  QLabel* Speed = nullptr;
  QLabel* SatelliteLabel = nullptr;
  QLabel* LAntennaH = nullptr;
  QLabel* LTideHt = nullptr;
  QGroupBox* DepthFrameHi = nullptr;
  QGroupBox* DepthFrameLo = nullptr;
  QLabel* lDepthHi = nullptr;
  QLabel* lDepthLo = nullptr;
  QTimer* Timer1 = nullptr;

  int HideImageIndex() const { return hideImageIndex_; }
  // The main window's double click on the status box leaves full screen without this window.
  void SetHideImageIndex(int index);
  void SetClientHeight(int height);
  void SetGroupColor(QGroupBox* box, int color);

  void Timer1Timer();
  void btHideClick();
  void ToolButton2Click();
  void ToolButton3Click();
  void btShowOffsetsClick();
  void btOpenLogFolderClick();
  void ShowLowFrequencyFrame();
  void HideLowFrequencyFrame();

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  int hideImageIndex_ = 0;
};

extern TfRealtime* fRealtime;
