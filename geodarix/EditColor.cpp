#include "geodarix/EditColor.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kColorProperty = "vxColor";
}

void SetEditColor(QWidget* edit, TColor color) {
  if (edit == nullptr) return;
  edit->setProperty(kColorProperty, static_cast<int>(color));
  QPalette pal = edit->palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  edit->setPalette(pal);
}

TColor EditColor(const QWidget* edit) {
  if (edit == nullptr) return clWindow;
  const QVariant value = edit->property(kColorProperty);
  return value.isValid() ? static_cast<TColor>(value.toInt()) : clWindow;
}
