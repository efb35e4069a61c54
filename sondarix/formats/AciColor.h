#pragma once
// The AutoCAD colour index as a colour integer.
#include <cstdint>

#include "platform/widgets/Colors.h"

// Indexes 1..9 from the standard table, 10..255 computed; -1 (no colour)
// for every other index.
TColor AciToColor(int32_t index);
