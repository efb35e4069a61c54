#include "sondarix/canvas/DisplaySettings.h"

TDisplaySettings DisplaySettings;
