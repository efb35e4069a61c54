#pragma once
// The borderless echogram window the main window draws into.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfWaterfal : public QWidget {
  Q_OBJECT

 public:
  explicit TfWaterfal(QWidget* parent = nullptr);
};

extern TfWaterfal* fWaterfal;
