#pragma once
// The offsets window: the vessel's offsets, the sound velocity, the manual
// tide and the names of place, boat and surveyor, confirmed before a line.
// Confirming checks them, appends a block to the day's Offsets.log, stores
// them in <exe>.INI and starts acquisition. While the window is hidden the
// main window copies its four numbers at every GNSS line; whatever closes the
// window without a confirmation puts the last confirmed values back, so typed
// and cancelled values never reach the survey.
#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TOffsets : public QWidget {
  Q_OBJECT

 public:
  explicit TOffsets(QWidget* parent = nullptr);

  QLineEdit* OffsetA = nullptr;  // transducer draft, m
  QLineEdit* OffsetB = nullptr;  // transducer to antenna, m
  QLineEdit* OffsetC = nullptr;  // antenna height above the water line, m
  QLineEdit* SV = nullptr;       // sound velocity, m/s
  QLineEdit* TideHt = nullptr;   // manual tide, m
  QLineEdit* Location = nullptr;
  QLineEdit* SurveyBoat = nullptr;
  QLineEdit* Surveyor = nullptr;
  QLabel* time = nullptr;        // clock, "yyyy-mm-dd hhnnsszzz"
  QPushButton* BitBtn1 = nullptr;  // "Realtime": confirm
  QPushButton* BitBtn3 = nullptr;  // "Cancel"
  QPushButton* bSVP = nullptr;
  QPushButton* bNTRIPShow = nullptr;
  QWidget* pSketch = nullptr;
  QTimer* Timer1 = nullptr;

  void FormShow();
  void Timer1Timer();
  void BitBtn1Click();
  void BitBtn3Click();
  void FormCloseQuery();
  void FormDblClick();
  void bSVPClick();
  void bNTRIPShowClick();
  // Leaving a numeric edit for another control of the window: a text that is
  // no number is shown and the focus goes back.
  void NumericEditExit(QLineEdit* edit);
  // A click on a number edit brings the main window's keypad to it, a click on
  // a name edit the on-screen keyboard: the survey computer may have no keys.
  void NumericEditClick(QObject* sender);
  void TextEditClick(QObject* sender);

  // The language of the messages and of the log block ("en" English, else Turkish).
  static std::string LanguageCode();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadConfirmedValues();
  bool confirming_ = false;
  bool returningFocus_ = false;
};

extern TOffsets* Offsets;
