#include "geodarix/FieldError.h"

#include <QLineEdit>
#include <QVariant>

#include "platform/NumberText.h"

bool IsSingleNumber(const std::string& text) {
  long double value = 0;
  return TryStrToFloat(text, value);
}

std::string RequireSingleNumber(const QLineEdit* edit) {
  const std::string text = edit->text().trimmed().toStdString();
  if (IsSingleNumber(text)) return text;
  const QVariant caption = edit->property("fieldCaption");
  const QString name = caption.isValid() ? caption.toString() : edit->objectName();
  throw FieldError("The field \"" + name.toStdString() + "\" must hold exactly one number, not '" +
                   text + "'.");
}
