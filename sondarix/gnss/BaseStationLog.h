#pragma once
// How a new or moved base station is put on record: one line in the NTRIP
// window's log and one "Auto Event:" line in the day's Events.log.
#include <string>

#include "platform/DateTime.h"
#include "sondarix/gnss/StationArp.h"

// "Base #2003: 40.00000000, 30.00000000, 114.56m"
std::string BaseStationWindowLine(const BaseStation& station);

// "Auto Event:\t2024-05-06 101530000\tNTRIP Base Station #2003: ..., 4.56m"
std::string BaseStationEventLine(const BaseStation& station, TDateTime now);

// Adds `line` at the end of the Events.log at `path` (read as a string list,
// every line written back with CR LF, through a temporary file and rename so
// a crash never loses the day's log), creating its folder when missing.
// False when the folder cannot be made or the file cannot be read or written.
bool AppendBaseStationEvent(const std::string& path, const std::string& line);
