#pragma once
// The sound-velocity profile window.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfSVP : public QWidget {
  Q_OBJECT

 public:
  explicit TfSVP(QWidget* parent = nullptr);
};

extern TfSVP* fSVP;
