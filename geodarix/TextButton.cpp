#include "geodarix/TextButton.h"

#include <QToolButton>

QToolButton* NewTextButton(QWidget* parent, QToolButton*& field, const char* name, const QString& caption,
                           const QString& hint) {
  field = new QToolButton(parent);
  field->setObjectName(name);
  field->setText(caption);
  field->setToolTip(hint);
  return field;
}
