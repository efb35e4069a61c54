#pragma once
// The caster profile file (profiles.txt beside the program): one profile a
// line, fields separated by TAB: name, server, port, user name, password,
// latitude, longitude (the last two may be missing). Every listed profile
// keeps the number of its own file line, so a line without a TAB never makes
// a later entry read another profile's server and password.
#include <string>
#include <vector>

struct NtripProfileEntry {
  std::string name;  // the text before the first TAB
  int fileLine = 0;  // zero-based line of the file
};

// server + ":" + port, preceded by user name + "@" when one is set.
std::string NtripProfileName(const std::string& server, const std::string& port,
                             const std::string& username);
// The listed profiles of the file's lines: those that hold a TAB.
std::vector<NtripProfileEntry> ListNtripProfiles(const std::vector<std::string>& lines);
// Replaces the first line that begins with the profile's name and a TAB, or
// adds the line at the end; the file is rewritten whole or not at all.
bool SaveNtripProfile(const std::string& path, const std::vector<std::string>& fields);
