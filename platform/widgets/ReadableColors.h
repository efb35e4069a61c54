#pragma once
// Colours a window fixes for itself (a white panel, a lime status frame, a
// navy or green caption) kept readable in every theme: a fixed background
// comes with the text colour that contrasts with it, and a fixed caption
// colour is lightened or darkened just enough to stand out from the theme's
// background, again whenever the theme changes.
#include <QColor>
#include <QPalette>

class QWidget;

// The WCAG 2 contrast ratio of two colours: 1 (alike) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever contrasts more with the background.
QColor TextColorOn(const QColor& background);

// The ratio captions are given: above the 4.5 that normal text needs, since
// styles draw faces as gradients and group boxes a shade off the background.
constexpr double kReadableRatio = 5.5;

// The caption colour itself when it reaches the ratio on the background;
// otherwise the same hue made lighter (on a dark background) or darker (on a
// light one) until it does.
QColor ReadableOn(const QColor& caption, const QColor& background, double ratio = kReadableRatio);

// Fills the widget with a fixed panel colour (Window) and gives its captions
// and those of its children (WindowText) the text colour that contrasts.
void SetPanelColor(QWidget* widget, const QColor& background);
// The same for the boxes of edits and grids (Base and Text).
void SetBoxColor(QWidget* widget, const QColor& background);
// The same for flat buttons drawn on the widget (Button and ButtonText).
void SetButtonFaceColor(QWidget* widget, const QColor& background);
// Gives the widget back the theme's colours.
void ClearFixedColors(QWidget* widget);

// Shows the text role in the given caption colour, made readable against the
// widget's background role now and after every change of theme or palette.
// Calling it again replaces the caption colour.
void SetCaptionColor(QWidget* widget, const QColor& caption, QPalette::ColorRole text = QPalette::WindowText,
                     QPalette::ColorRole background = QPalette::Window);
