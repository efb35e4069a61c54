#pragma once
// Round lengths for the grid and the scale bar.

// A 1-2-5-10 step near length / n; 1 when either is not positive.
double NiceStep(double length, int n);

// The largest length of 1, 2 or 5 times a power of ten that covers at most
// maxPixels pixels of pixelSize world units each, so a bar drawn at that
// length and its label agree; 0 when pixelSize is not a positive finite number.
double ScaleBarLength(double pixelSize, int maxPixels);
