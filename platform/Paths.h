#pragma once
// Places on disk: the program folder, <exe>.INI and the session root.
// Paths use the platform's '/' separator; file names keep the platform's own
// encoding. File-name helpers follow the class library: the extension is the
// part of the file name from its last '.' on (".INI", "" when none).
#include <initializer_list>
#include <string>

namespace Paths {

// Called once at start-up with the executable's path and the environment
// variable that may override the program folder (SONDARIX_PROGRAM_DIR or
// GEODARIX_PROGRAM_DIR). Without a path (or before Init) the running
// program's own file is used.
void Init(const std::string& executablePath, const std::string& programDirVariable);

std::string ProgramDir();         // the override variable when set, else the executable's folder
std::string ExecutablePath();     // inside ProgramDir() when overridden
std::string IniPath();            // executable path with its extension replaced by (or else appended) .INI
std::string SessionRoot();        // $VXN_ROOT, else $HOME/VXN

// Joins path pieces with exactly one separator between them; empty pieces are
// skipped, the first piece's leading and the last piece's trailing separators stay.
std::string Join(std::initializer_list<std::string> parts);
bool ForceDirectories(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileDir(const std::string& path);
std::string ExtractFileExt(const std::string& path);

}  // namespace Paths
