#pragma once
// A colour picker list: the sixteen standard colours by name, plus one entry
// for any other colour the settings file holds, so a stored colour survives.
#include <QComboBox>

#include "platform/widgets/Colors.h"

class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TColorBox(QWidget* parent = nullptr);

  TColor Selected() const;
  // Selects the colour, adding a "Custom" entry when it is not listed.
  void SetSelected(TColor color);
};
