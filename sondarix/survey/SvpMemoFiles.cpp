#include "sondarix/survey/SvpMemoFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/survey/SessionPaths.h"

std::string SvpProgramCopyPath(const std::string& memo) {
  return Paths::Join({Paths::ProgramDir(), memo + ".ini"});
}

std::string SvpDatedCopyPath(const std::string& memo, const std::string& date) {
  return Paths::Join({SessionSvpDir, date + " " + memo + ".ini"});
}

bool LoadSvpMemoCopy(const std::string& path, SvpLines& lines) {
  namespace fs = std::filesystem;
  const std::string upper = Paths::ChangeFileExt(path, ".INI");
  std::error_code error;
  const bool lower = fs::is_regular_file(path, error);
  const bool capital = upper != path && fs::is_regular_file(upper, error);
  std::string chosen = lower ? path : upper;
  if (lower && capital) {
    std::error_code lowerError, upperError;
    const auto lowerTime = fs::last_write_time(path, lowerError);
    const auto upperTime = fs::last_write_time(upper, upperError);
    if (!lowerError && !upperError && upperTime > lowerTime) chosen = upper;
  } else if (!lower && !capital) {
    return false;
  }
  return SvpLines::FromFile(chosen, lines);
}

bool SaveSvpMemoCopy(const std::string& path, const SvpLines& lines) {
  return WriteFileAtomic(path, lines.FileBytes());
}
