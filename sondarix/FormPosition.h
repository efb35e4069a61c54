#pragma once
// A window's placement in <exe>.INI, one section per window named after its
// object name, keys "WindowState" (0 normal, 1 minimized, 2 maximized),
// "Left", "Top" (the window's outer corner, its frame's), "Width", "Height"
// (the client area's size, which is what a window is sized by: the frame's
// size is not known before the window system has framed the window, and
// restoring it as the client's would grow the window at every start).
#include <cstdint>

class QWidget;

void SaveFormPosition(QWidget* form);

// Restores a maximized state, or the position (and the size only when
// withSize is 1). Positions that would put the window off the primary screen's
// top-left area come back as 0, and a title bar that would then lie on no
// screen is brought onto one; a stored minimized state gives a normal window.
// Once the main window is on the screen, another window whose place, stored
// or the default 0,0, would cover its menu or tool bars goes where it covers
// neither (ClearPlace).
void RestoreFormPosition(QWidget* form, uint8_t withSize);
