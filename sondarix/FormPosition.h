#pragma once
// A window's placement in <exe>.INI, one section per window named after its
// object name, keys "WindowState" (0 normal, 1 minimized, 2 maximized),
// "Left", "Top", "Width", "Height".
#include <cstdint>

class QWidget;

void SaveFormPosition(QWidget* form);

// Restores a maximized state, or the position (and the size only when
// withSize is 1). Positions that would put the window off the primary screen's
// top-left area come back as 0; a stored minimized state gives a normal window.
void RestoreFormPosition(QWidget* form, uint8_t withSize);
