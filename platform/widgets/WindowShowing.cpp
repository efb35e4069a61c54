#include "platform/widgets/WindowShowing.h"

#include <QHideEvent>
#include <QShowEvent>

// Qt sends the events of a minimise and a restore as spontaneous ones, as it
// does those of the window system, whoever minimised the window; show() and
// hide() send theirs as the program's own.
bool IsShowing(const QShowEvent* event) { return !event->spontaneous(); }

bool IsHiding(const QHideEvent* event) { return !event->spontaneous(); }
