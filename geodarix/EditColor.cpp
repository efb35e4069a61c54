#include "geodarix/EditColor.h"

#include <QVariant>
#include <QWidget>

#include "platform/widgets/ReadableColors.h"

namespace {
constexpr const char* kColorProperty = "vxColor";
}

void SetEditColor(QWidget* edit, TColor color) {
  if (edit == nullptr) return;
  edit->setProperty(kColorProperty, static_cast<int>(color));
  // What is typed into the box takes the text colour that contrasts with it
  // (black on aqua, lime or red in every theme).
  SetBoxColor(edit, ToQColor(color));
}

TColor EditColor(const QWidget* edit) {
  if (edit == nullptr) return clWindow;
  const QVariant value = edit->property(kColorProperty);
  return value.isValid() ? static_cast<TColor>(value.toInt()) : clWindow;
}
