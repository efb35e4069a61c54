#include "sondarix/translation/CaptionTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidgetAction>

#include "platform/TextFiles.h"
#include "sondarix/translation/TTavmorTranslation.h"

namespace {

void TranslateItemCaption(QAction* item) {
  if (item->isSeparator() || qobject_cast<QWidgetAction*>(item)) return;
  const QString text = item->text(), translated = TranslateCaption(text);
  if (translated != text) item->setText(translated);
}

template <class Control, class Get, class Set>
void TranslateProperty(Control* control, Get get, Set set) {
  const QString text = (control->*get)(), translated = TranslateCaption(text);
  if (translated != text) (control->*set)(translated);
}

}  // namespace

QString TranslateCaption(const QString& caption) {
  if (!Translation) return caption;
  const std::string text = Utf8ToCp1254(caption.toStdString());
  const std::string translated = Translation->Translate(text);
  // Unchanged: keep the caption as it was, with any character the 8-bit text cannot hold.
  return translated == text ? caption : QString::fromStdString(Cp1254ToUtf8(translated));
}

void TranslateWindow(QWidget* window) {
  if (!Translation || !window) return;
  TranslateProperty(window, &QWidget::windowTitle, &QWidget::setWindowTitle);
  for (QObject* child : window->children()) TranslateControl(child);
}

void TranslateControl(QObject* component) {
  if (!Translation || !component) return;
  // Status-bar panels show state, not captions (the language code has its own rule).
  if (qobject_cast<QStatusBar*>(component)) return;
  if (auto* label = qobject_cast<QLabel*>(component)) {
    TranslateProperty(label, &QLabel::text, &QLabel::setText);
  } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
    if (!qobject_cast<QToolButton*>(button)) TranslateProperty(button, &QAbstractButton::text, &QAbstractButton::setText);
  } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
    TranslateProperty(group, &QGroupBox::title, &QGroupBox::setTitle);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
    for (int page = 0; page < tabs->count(); ++page) {
      const QString text = tabs->tabText(page), translated = TranslateCaption(text);
      if (translated != text) tabs->setTabText(page, translated);
    }
  } else if (auto* item = qobject_cast<QAction*>(component)) {
    // Menu items, the menus' own titles included; a toolbar's or an edit's actions are no captions.
    if (qobject_cast<QMenu*>(item->parent())) TranslateItemCaption(item);
  }
  for (QObject* child : component->children()) TranslateControl(child);
}

void TranslateMenuItem(QAction* item) {
  if (!Translation || !item) return;
  TranslateItemCaption(item);
  if (QMenu* menu = item->menu())
    for (QAction* sub : menu->actions()) TranslateMenuItem(sub);
}
