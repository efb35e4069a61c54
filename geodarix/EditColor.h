#pragma once
// The colour of an edit as the class library's colour integer. The value is
// kept on the widget so it can be compared and stored exactly, and shown
// through the widget's base colour.
#include "platform/widgets/Colors.h"

class QWidget;

void SetEditColor(QWidget* edit, TColor color);
// clWindow for an edit that was never coloured.
TColor EditColor(const QWidget* edit);
