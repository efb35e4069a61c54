#pragma once
// The session geodesy log Geodesy.txt: at every Start the geodetic parameters
// stored in <exe>.INI are copied, unconverted, as one block into the day's
// file of the session LOG folder, so each session's records can be matched
// with the ellipsoid, datum and projection that were in force.
#include <stdexcept>
#include <string>
#include <vector>

class IniFile;

class GeodesyLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The 26 lines of one session block (UTF-8), read from [GEODETIC_PARAMETERS].
std::vector<std::string> GeodesySessionBlock(const IniFile& ini, const std::string& timeText);

// Appends one block to the file at path, starting a new file with the
// three-line header; the file is rewritten whole and atomically. Throws
// GeodesyLogError when the file cannot be read or written (then it is unchanged).
void AppendGeodesySessionBlock(const std::string& path, const IniFile& ini,
                               const std::string& dateText, const std::string& timeText);

// The Start step: today's Geodesy.txt in the session LOG folder, from <exe>.INI.
void WriteGeodesySessionHeader();
