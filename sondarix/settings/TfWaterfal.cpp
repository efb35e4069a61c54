#include "sondarix/settings/TfWaterfal.h"

TfWaterfal* fWaterfal = nullptr;

TfWaterfal::TfWaterfal(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("fWaterfal");
  setWindowTitle("Acoustic Waterfall");
}
