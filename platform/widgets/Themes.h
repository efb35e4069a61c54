#pragma once
// Named visual themes on Qt's Fusion style, shared by both programs.
#include <QString>
#include <QStringList>

#include "platform/widgets/Colors.h"

QStringList ThemeNames();                 // "Light" first
bool IsThemeName(const QString& name);    // names match regardless of letter case
// Applies the theme; an unknown name shows one error message ("Style '<name>'
// not found.") and keeps the current look.
bool ApplyTheme(const QString& name);
QString CurrentThemeName();               // "Light" until another theme was applied
// The panel (window background) colour of the look in use; white without an application.
TColor CurrentThemePanelColor();
