#include "sondarix/windows/TColorBox.h"

#include <QPixmap>

namespace {

struct NamedColor {
  const char* name;
  TColor color;
};

constexpr NamedColor kStandardColors[] = {
    {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},   {"Purple", clPurple}, {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},     {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},   {"Fuchsia", clFuchsia}, {"Aqua", clAqua}, {"White", clWhite},
};

QIcon Swatch(TColor color) {
  QPixmap pixmap(14, 14);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
  for (const NamedColor& entry : kStandardColors)
    addItem(Swatch(entry.color), entry.name, QVariant::fromValue<int>(entry.color));
}

TColor TColorBox::Selected() const {
  const QVariant value = currentData();
  return value.isValid() ? value.toInt() : clBlack;
}

void TColorBox::SetSelected(TColor color) {
  int index = findData(QVariant::fromValue<int>(color));
  if (index < 0) {
    addItem(Swatch(color), "Custom", QVariant::fromValue<int>(color));
    index = count() - 1;
  }
  setCurrentIndex(index);
}
