#pragma once
// What screen readers and UI automation see of the multi-row tab bar, which
// draws its tabs itself: a page tab list whose children are the page tabs,
// each named by its caption, selectable, and switched to by its press action;
// the current page's tab is the selected one.
#include <QAccessibleWidget>
#include <QHash>

class MultiRowTabBar;

class MultiRowTabBarAccessible : public QAccessibleWidget {
 public:
  explicit MultiRowTabBarAccessible(MultiRowTabBar* bar);
  ~MultiRowTabBarAccessible() override;
  MultiRowTabBarAccessible(const MultiRowTabBarAccessible&) = delete;
  MultiRowTabBarAccessible& operator=(const MultiRowTabBarAccessible&) = delete;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // For QAccessible::installFactory.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

 private:
  MultiRowTabBar* Bar() const;

  // The tabs' interfaces, registered with QAccessible as they are asked for
  // and removed with the bar's.
  mutable QHash<int, QAccessible::Id> tabs_;
};
