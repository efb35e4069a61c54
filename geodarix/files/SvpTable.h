#pragma once
// The sound-velocity table: one line per whole metre of depth, "depth velocity"
// (blanks or a TAB between), the mean velocity from the surface to that depth.
#include <string>
#include <unordered_map>
#include <vector>

// The velocity of each depth that a line names ("%d %f"); the first line of a
// depth wins. Lines that do not read are left out.
std::unordered_map<int, float> SvpVelocities(const std::vector<std::string>& lines);

// Check Data: deletes the lines that do not read as a depth and a velocity,
// then reports the first fault, "Depth 7m missing" or "Check sound velocity at
// depth 7m.", or "All looking good.". Lines deleted before a fault stay deleted.
std::string CheckSvpTable(std::vector<std::string>& lines);
