#pragma once
// The battery window: the battery value a "Tavmor SMT" echosounder sends,
// written into pBattery by the echosounder handler. Below it a hidden
// steering pad sends set-point lines to the GNSS receiver's port. The window
// hides itself while another echosounder format is chosen.
#include <QWidget>

#include "sondarix/windows/JoystickCommands.h"

class QLabel;
class QPushButton;
class QTimer;

class TfJoystick : public QWidget {
  Q_OBJECT

 public:
  explicit TfJoystick(QWidget* parent = nullptr);

  QLabel* pBattery = nullptr;
  QWidget* Panel1 = nullptr;  // the steering pad, hidden
  QPushButton* bUp = nullptr;
  QPushButton* bBottom = nullptr;
  QPushButton* bLeft = nullptr;
  QPushButton* bRight = nullptr;
  QPushButton* BitBtn5 = nullptr;  // centre
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QTimer* Timer1 = nullptr;

  void bUpClick();
  void bBottomClick();
  void bRightClick();
  void bLeftClick();
  void BitBtn1Click();
  void BitBtn5Click();
  void Timer1Timer();
  // Shows the window at the place stored at the last exit, unless that covers
  // the main window's menu or tool bars: then, and without a stored place,
  // where it covers none of them (RestoreFormPosition).
  void ShowInItsPlace();

 private:
  // Through the GNSS receiver; lost while its port is closed.
  static void Send(const std::string& text);
  JoystickCounters Counters;
};

extern TfJoystick* fJoystick;
