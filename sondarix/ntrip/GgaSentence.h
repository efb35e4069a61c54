#pragma once
// The GGA sentence uploaded to a caster (a VRS caster builds its virtual base
// near this position): fix quality 1, 10 satellites, HDOP 1.0, geoid
// separation 0.0, empty age and station.
#include <ctime>
#include <string>

// The coordinate fields: "ddmm.mmmm,N" and "dddmm.mmmm,E" (S and W for
// negative values). Minutes that round to 60.0000 carry into the degrees.
std::string GgaLatitude(double latitude);
std::string GgaLongitude(double longitude);

// "$GPGGA,hhmmss,<lat>,<lon>,1,10,1.0,<alt>,M,0.0,M,,*hh" at the given UTC time.
std::string BuildGGA(double latitude, double longitude, double altitude, std::time_t utc);
