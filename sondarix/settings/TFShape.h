#pragma once
// The vessel shape window: the circles and arrow of the vessel symbol.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TFShape : public QWidget {
  Q_OBJECT

 public:
  explicit TFShape(QWidget* parent = nullptr);
};

extern TFShape* FShape;
