#pragma once
// The depth/sound-velocity table window, shown from the merge page. Created
// at start-up with the other windows; its table belongs to the merge tools.
#include <QDialog>

class TfSV : public QDialog {
  Q_OBJECT

 public:
  explicit TfSV(QWidget* parent = nullptr);
};
