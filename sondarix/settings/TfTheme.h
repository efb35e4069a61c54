#pragma once
// The theme window: the visual style of the whole program.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfTheme : public QWidget {
  Q_OBJECT

 public:
  explicit TfTheme(QWidget* parent = nullptr);
};

extern TfTheme* fTheme;
