#pragma once
// The offsets window: the vessel's offsets, the sound velocity and the manual
// tide that the surveyor measures before a line. While it is hidden the main
// window copies its four numbers at every GNSS line.
#include <QWidget>

class QLineEdit;

class TOffsets : public QWidget {
  Q_OBJECT

 public:
  explicit TOffsets(QWidget* parent = nullptr);

  QLineEdit* OffsetA = nullptr;  // transducer draft, m
  QLineEdit* SV = nullptr;       // sound velocity, m/s
  QLineEdit* OffsetC = nullptr;  // antenna height above the water line, m
  QLineEdit* TideHt = nullptr;   // manual tide, m
};

extern TOffsets* Offsets;
