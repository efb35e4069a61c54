#pragma once
// The stay-on-top message window: receiver reports add lines and show it; it
// hides itself 4 s after it appeared (new lines do not restart the count) or
// when its memo is clicked, which also removes the lines.
#include <QWidget>

class QPlainTextEdit;
class QTimer;

class TFMsg : public QWidget {
  Q_OBJECT

 public:
  explicit TFMsg(QWidget* parent = nullptr);

  QPlainTextEdit* Msg = nullptr;
  QTimer* Timer1 = nullptr;

  void Timer1Timer();
  void MsgClick();

 protected:
  void showEvent(QShowEvent* event) override;   // FormShow
  void hideEvent(QHideEvent* event) override;   // FormHide
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFMsg* FMsg;
