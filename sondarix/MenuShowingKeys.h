#pragma once
// A menu whose items can show, in the shortcut column, keys that another item
// owns. Such an item has no shortcut of its own: Qt fires nothing for a key
// two live actions share, so only the owner may hold it, in every focus state.
// The item's caption stays its whole text, and so its name for screen readers.
#include <QKeySequence>
#include <QMenu>

class MenuShowingKeys : public QMenu {
 public:
  using QMenu::QMenu;

  // Shows keys beside an item of such a menu; set while the menu is built.
  static void ShowKeys(QAction* item, const QKeySequence& keys);
  static QKeySequence ShownKeys(const QAction* item);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
