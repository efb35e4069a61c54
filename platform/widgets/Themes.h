#pragma once
// Named visual themes on Qt's Fusion style, shared by both programs.
#include <QString>
#include <QStringList>

QStringList ThemeNames();                 // "Light" first
bool IsThemeName(const QString& name);
// Applies the theme; an unknown name shows one error message and keeps the current look.
bool ApplyTheme(const QString& name);
QString CurrentThemeName();
