#pragma once
// The About window, shown modally by the main window.
#include <QDialog>

class QLabel;
class QPushButton;

class TformAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TformAbout(QWidget* parent = nullptr);

  QLabel* SoftName = nullptr;
  QLabel* Version = nullptr;
  QPushButton* BitBtn2 = nullptr;
};

extern TformAbout* formAbout;
