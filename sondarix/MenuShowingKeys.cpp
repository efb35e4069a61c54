#include "sondarix/MenuShowingKeys.h"

#include <QAction>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace {

// Kept on the item itself, so it goes when the item goes.
constexpr char kShownKeys[] = "MenuShowingKeys.shownKeys";

}  // namespace

void MenuShowingKeys::ShowKeys(QAction* item, const QKeySequence& keys) {
  item->setProperty(kShownKeys, QVariant::fromValue(keys));
}

QKeySequence MenuShowingKeys::ShownKeys(const QAction* item) {
  return item->property(kShownKeys).value<QKeySequence>();
}

void MenuShowingKeys::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  const QKeySequence shown = ShownKeys(action);
  if (shown.isEmpty() || option->text.contains('\t')) return;
  const QString keys = shown.toString(QKeySequence::NativeText);
  option->text += '\t' + keys;
  // The menu sizes its shortcut column by the items' own shortcuts only; keys
  // wider than that column take the room they need from this item's caption,
  // ending where the column ends.
  option->reservedShortcutWidth =
      std::max(option->reservedShortcutWidth, option->fontMetrics.horizontalAdvance(keys));
}
