#pragma once
// Mount points of a caster's source table: its STR records.
#include <string>
#include <string_view>
#include <vector>

struct SourceTableEntries {
  std::vector<std::string> mountPoints;
  // Parallel to mountPoints: "1" when the record asks the client for NMEA, else "0".
  std::vector<std::string> nmea;
};

// Lines end at CR, LF or CR LF. A record "STR;<name>;..." gives <name>; a line
// without a ';' after the name is skipped; the NMEA flag is field 11 (from 0)
// of the record split at ';', a field in double quotes being one field.
SourceTableEntries ParseSourceTableText(std::string_view text);
