#include "sondarix/windows/TUpDown.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/NumberText.h"

TUpDown::TUpDown(QLineEdit* associate, int minimum, int maximum, int increment, int position,
                 QWidget* parent)
    : QSpinBox(parent), Associate(associate) {
  setRange(minimum, maximum);
  setSingleStep(increment);
  setValue(position);
  setFixedWidth(18);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QSpinBox::valueChanged, this,
          [this](int value) { Associate->setText(QString::number(value)); });
  // A typed number moves the arrows' position without writing back.
  connect(Associate, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QSignalBlocker quiet(this);
    setValue(StrToIntDef(text.toStdString(), value()));
  });
}
