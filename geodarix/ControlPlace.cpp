#include "geodarix/ControlPlace.h"

#include <QGroupBox>
#include <QLayout>
#include <QTabWidget>
#include <utility>

QString WithoutMnemonic(const QString& caption) {
  QString text;
  text.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

namespace {

const QGroupBox* GroupOf(const QWidget* control) {
  for (const QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return group;
  }
  return nullptr;
}

// The page of a tab widget that holds the control, and that tab widget.
std::pair<const QTabWidget*, int> PageOf(const QWidget* control) {
  for (const QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(control)) return {tabs, i};
      }
    }
  }
  return {nullptr, -1};
}

// "left" or "right" when the page lays out two panels side by side.
QString SideOf(const QWidget* control, const QWidget* page) {
  const auto* layout = qobject_cast<const QBoxLayout*>(page->layout());
  if (layout == nullptr || layout->count() != 2 || layout->direction() != QBoxLayout::LeftToRight) return {};
  for (int i = 0; i < 2; ++i) {
    const QWidget* panel = layout->itemAt(i)->widget();
    if (panel != nullptr && (panel == control || panel->isAncestorOf(control))) return i == 0 ? "left" : "right";
  }
  return {};
}

}  // namespace

QString ControlPlace(const QWidget* control) {
  QString place;
  if (const QGroupBox* group = GroupOf(control)) place = '"' + WithoutMnemonic(group->title()) + '"';
  const auto [tabs, page] = PageOf(control);
  if (tabs == nullptr) return place;
  const QString side = SideOf(control, tabs->widget(page));
  if (!place.isEmpty()) place += ' ';
  place += side.isEmpty() ? QString("on the page") : "on the " + side + " of the page";
  return place + " \"" + WithoutMnemonic(tabs->tabText(page)) + '"';
}
