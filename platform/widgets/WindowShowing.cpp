#include "platform/widgets/WindowShowing.h"

#include <QHideEvent>
#include <QShowEvent>

// The program's show() and hide() send their events directly; the ones of a
// minimise and a restore come through the window system and are spontaneous.
bool IsShowing(const QShowEvent* event) { return !event->spontaneous(); }

bool IsHiding(const QHideEvent* event) { return !event->spontaneous(); }
