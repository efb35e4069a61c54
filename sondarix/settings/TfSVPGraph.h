#pragma once
// The sound-velocity graph editor.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfSVPGraph : public QWidget {
  Q_OBJECT

 public:
  explicit TfSVPGraph(QWidget* parent = nullptr);
};

extern TfSVPGraph* fSVPGraph;
