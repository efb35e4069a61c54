#pragma once
// Where a survey session's files go: a folder tree under the session root
// named after the date on which the program was started. The paths are
// computed once at start-up and never change, so a program that runs past
// midnight keeps writing into the folders of its start date while the file
// names carry the date of writing.
//
// The folder paths carry no trailing separator; files inside them are named
// with Paths::Join.
#include <string>

// Read-only views of the paths; InitSessionPaths fills them.
extern const std::string& SessionRootDir;    // <root>/<D>
extern const std::string& SessionLayoutDir;  // <root>/<D>/VXN
extern const std::string& SessionLogDir;     // <root>/<D>/LOG
extern const std::string& SessionXyzDir;     // <root>/<D>/XYZ
extern const std::string& SessionSvpDir;     // <root>/<D>/SVP
extern const std::string& SessionDate;       // D
extern const std::string& CoordinatesCsvPath;  // <root>/<D>/LOG/<D> Coordinates.csv

// Computes the paths above from the session root and one TodayString; creates nothing.
void InitSessionPaths();

// Local date now as yyyy-mm-dd, independent of any process-wide format.
std::string TodayString();
// Local time now as hhmmss with leading zeros.
std::string TimeString();

// The day's event log: the start date's LOG folder, today's file name.
std::string EventsLogPath();

// Makes the session root, today's folder and its VXN, LOG and SVP folders,
// each only when missing (no XYZ folder). A folder that cannot be made stays
// missing silently; an error while testing the folders shows one message.
void CreateSessionFolders();

// The start date's folders with all missing parents, for the main window's
// creation: root, VXN, LOG, XYZ, SVP, JPG and MP4. Stops at the first failure
// and reports whether all exist.
bool CreateStartDateFolders();
