#pragma once
// The run-line window: planned survey lines along a drawn route.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfRunline1 : public QWidget {
  Q_OBJECT

 public:
  explicit TfRunline1(QWidget* parent = nullptr);
};

extern TfRunline1* fRunline1;
