#pragma once
// Qt reports more than the program's own show() and hide() as show and hide
// events: minimising a window sends it a hide event, restoring it a show
// event. A minimised window is still shown, though: what belongs to a showing
// or a hiding of a window (rereading its settings, restoring its placement,
// starting or stopping its timers) asks these first.
class QHideEvent;
class QShowEvent;

// True when the window is being shown, false when it is only restored.
bool IsShowing(const QShowEvent* event);
// True when the window is being hidden, false when it is only minimised.
bool IsHiding(const QHideEvent* event);
