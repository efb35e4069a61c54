#pragma once
// The navigation settings window: colours, pen widths and rates of the real-time map.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TNavset : public QWidget {
  Q_OBJECT

 public:
  explicit TNavset(QWidget* parent = nullptr);
};

extern TNavset* Navset;
