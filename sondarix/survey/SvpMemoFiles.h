#pragma once
// The sound-velocity profile's four lists on disk, one list line per file
// line: a program copy beside the program and a dated copy in the session's
// SVP folder ("<date> <list>.ini"). Both the profile window and the layout
// save write the ".ini" spelling; earlier versions wrote the dated copies as
// ".INI", a different file on Linux, so reading takes either spelling and the
// newer of the two when both exist.
#include <array>
#include <string>

#include "sondarix/survey/SvpLines.h"

// The lists in the order they are read and written: source, extracted,
// averaged, column (the profile window's memo names).
inline constexpr std::array<const char*, 4> kSvpMemoNames = {"mRawSVData", "mRawSVExtracted",
                                                             "mSortedAveragedSV", "mSVPColumn"};

std::string SvpProgramCopyPath(const std::string& memo);
std::string SvpDatedCopyPath(const std::string& memo, const std::string& date);

// False when neither spelling of the file can be read. A copy a user edited
// and saved with a byte-order mark reads as its text.
bool LoadSvpMemoCopy(const std::string& path, SvpLines& lines);
// Every line followed by CR LF, through a temporary file; false when the file
// cannot be written (a previous copy then stays whole).
bool SaveSvpMemoCopy(const std::string& path, const SvpLines& lines);
