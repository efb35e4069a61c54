#pragma once
#include <string>

// "Version <major>.<minor>.<patch>": a build counter above 100 carries into the
// minor number, a minor number above 10 into the major number.
std::string VersionText(int major = 3, int minor = 0, int counter = 3);
