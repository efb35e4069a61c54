#include "platform/widgets/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <stdexcept>

#include "platform/widgets/ErrorBridge.h"

namespace {

struct ThemeColors {
  const char* name;
  QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
      highlightedText, link, toolTipBase, toolTipText, disabledText;
};

// "Light" first: the look a fresh installation starts with.
const ThemeColors kThemes[] = {
    {"Light", QColor(0xF0, 0xF0, 0xF0), Qt::black, Qt::white, QColor(0xF5, 0xF5, 0xF5), Qt::black,
     QColor(0xF0, 0xF0, 0xF0), Qt::black, QColor(0x00, 0x78, 0xD7), Qt::white, QColor(0x00, 0x66, 0xCC),
     QColor(0xFF, 0xFF, 0xE1), Qt::black, QColor(0x80, 0x80, 0x80)},
    {"Dark", QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2A, 0x2A, 0x2A), QColor(0x42, 0x42, 0x42),
     Qt::white, QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2A, 0x82, 0xDA), Qt::black,
     QColor(0x4A, 0xA3, 0xF0), QColor(0x20, 0x20, 0x20), Qt::white, QColor(0x7F, 0x7F, 0x7F)},
};

QPalette MakePalette(const ThemeColors& theme) {
  QPalette palette(theme.button, theme.window);
  palette.setColor(QPalette::Window, theme.window);
  palette.setColor(QPalette::WindowText, theme.windowText);
  palette.setColor(QPalette::Base, theme.base);
  palette.setColor(QPalette::AlternateBase, theme.alternateBase);
  palette.setColor(QPalette::Text, theme.text);
  palette.setColor(QPalette::Button, theme.button);
  palette.setColor(QPalette::ButtonText, theme.buttonText);
  palette.setColor(QPalette::Highlight, theme.highlight);
  palette.setColor(QPalette::HighlightedText, theme.highlightedText);
  palette.setColor(QPalette::Link, theme.link);
  palette.setColor(QPalette::ToolTipBase, theme.toolTipBase);
  palette.setColor(QPalette::ToolTipText, theme.toolTipText);
  palette.setColor(QPalette::PlaceholderText, theme.disabledText);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, theme.disabledText);
  return palette;
}

const ThemeColors* FindTheme(const QString& name) {
  for (const auto& theme : kThemes) {
    if (name.compare(QLatin1String(theme.name), Qt::CaseInsensitive) == 0) return &theme;
  }
  return nullptr;
}

QString& Current() {
  static QString current;
  return current;
}

}  // namespace

QStringList ThemeNames() {
  QStringList names;
  for (const auto& theme : kThemes) names << QString::fromLatin1(theme.name);
  return names;
}

bool IsThemeName(const QString& name) { return FindTheme(name) != nullptr; }

bool ApplyTheme(const QString& name) {
  const ThemeColors* theme = FindTheme(name);
  if (!theme) {
    VxApplication::ShowException(std::runtime_error("Style '" + name.toStdString() + "' not found"));
    return false;
  }
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return false;
  if (!app->style() || app->style()->name().compare("fusion", Qt::CaseInsensitive) != 0)
    app->setStyle(QStyleFactory::create("Fusion"));
  app->setPalette(MakePalette(*theme));
  // A widget with a style sheet keeps the palette it was first polished with
  // (a password box would stay white in a dark theme): polish it again.
  for (QWidget* widget : QApplication::allWidgets())
    if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(widget->styleSheet());
  Current() = QString::fromLatin1(theme->name);
  return true;
}

QString CurrentThemeName() {
  // Until a theme is applied the look is the one a fresh installation starts with.
  return Current().isEmpty() ? QString::fromLatin1(kThemes[0].name) : Current();
}

TColor CurrentThemePanelColor() {
  if (!QCoreApplication::instance()) return clWhite;
  return FromQColor(QGuiApplication::palette().color(QPalette::Window));
}
