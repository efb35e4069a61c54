#include "geodarix/MultiRowTabBarAccessible.h"

#include <QPointer>
#include <QTabWidget>

#include "geodarix/ControlPlace.h"
#include "geodarix/MultiRowTabBar.h"

namespace {

// One page tab: it has no widget of its own, only its place in the bar.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PageTabAccessible(MultiRowTabBar* bar, int index) : bar_(bar), index_(index) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  bool isValid() const override { return !bar_.isNull() && index_ < bar_->Pages()->count(); }
  QObject* object() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = index_ == bar_->Pages()->currentIndex();
    state.focused = state.selected && bar_->hasFocus();
    state.disabled = !bar_->Pages()->isTabEnabled(index_);
    state.invisible = !bar_->isVisible();
    return state;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->TabRect(index_);
    return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
  }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    switch (kind) {
      case QAccessible::Name:
        return WithoutMnemonic(bar_->Pages()->tabText(index_));
      case QAccessible::Description:
        return bar_->Pages()->tabToolTip(index_);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    // Pressing the tab is the user's change of page, as a click is.
    if (isValid() && name == pressAction() && bar_->Pages()->isTabEnabled(index_)) {
      bar_->Pages()->setCurrentIndex(index_);
    }
  }

 private:
  QPointer<MultiRowTabBar> bar_;
  int index_;
};

}  // namespace

MultiRowTabBarAccessible::MultiRowTabBarAccessible(MultiRowTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {}

MultiRowTabBarAccessible::~MultiRowTabBarAccessible() {
  for (const QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
}

MultiRowTabBar* MultiRowTabBarAccessible::Bar() const { return static_cast<MultiRowTabBar*>(object()); }

int MultiRowTabBarAccessible::childCount() const { return Bar()->Pages()->count(); }

QAccessibleInterface* MultiRowTabBarAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  if (const auto known = tabs_.constFind(index); known != tabs_.cend()) {
    return QAccessible::accessibleInterface(*known);
  }
  auto* tab = new PageTabAccessible(Bar(), index);
  tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
  return tab;
}

int MultiRowTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it) {
    if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
  }
  return -1;
}

QAccessibleInterface* MultiRowTabBarAccessible::childAt(int x, int y) const {
  const QPoint local = Bar()->mapFromGlobal(QPoint(x, y));
  for (int i = 0; i < childCount(); ++i) {
    if (Bar()->TabRect(i).contains(local)) return child(i);
  }
  return nullptr;
}

QAccessibleInterface* MultiRowTabBarAccessible::focusChild() const {
  return Bar()->hasFocus() ? child(Bar()->Pages()->currentIndex()) : nullptr;
}

QAccessibleInterface* MultiRowTabBarAccessible::Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("MultiRowTabBar") && object != nullptr && object->isWidgetType()) {
    return new MultiRowTabBarAccessible(static_cast<MultiRowTabBar*>(object));
  }
  return nullptr;
}
