#pragma once
// Controls named as the user sees them, for messages: by the title of their
// group box and the caption of their page, never by an internal name.
#include <QString>

class QWidget;

// A caption without its mnemonic marks ("&&" stays one "&").
QString WithoutMnemonic(const QString& caption);

// "\"Datum Name\" on the right of the page \"Datum Trans\"": the title of the
// group box holding the control, the side of a page split into two panels,
// and the page's caption, each part only where the control has one. The
// texts are those shown now, in the language chosen.
QString ControlPlace(const QWidget* control);
