#pragma once
// The main window's right-click measure on the map grid.

// Straight distance in the grid plane, metres.
double PlanarDistance(double x1, double y1, double x2, double y2);

// Bearing from grid north, clockwise, in radians within [0, 2 pi), from the
// first point to the second. A zero northing difference counts as 1e-16, so
// due east and due west come out as pi/2 and 3 pi/2.
double GridBearing(double north1, double east1, double north2, double east2);
