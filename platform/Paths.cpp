#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Paths {
namespace {

constexpr char kSeparator = '/';

struct Places {
  std::string executablePath;
  std::string programDirVariable;
};

std::mutex placesMutex;
Places& Current() {
  static Places places;
  return places;
}

// The executable given to Init, else the running program itself, so a
// forgotten Init never puts the settings file into the working folder.
std::string Executable() {
  std::lock_guard lock(placesMutex);
  if (Current().executablePath.empty()) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) Current().executablePath = self.string();
  }
  return Current().executablePath;
}

std::string ProgramDirVariable() {
  std::lock_guard lock(placesMutex);
  return Current().programDirVariable;
}

std::string Environment(const std::string& name) {
  if (name.empty()) return {};
  const char* value = std::getenv(name.c_str());
  return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string("/");
}

// Start of the file name: just after the last separator.
size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of(kSeparator);
  return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's dot, or npos when the file name has none.
size_t ExtensionDot(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(path)) return std::string::npos;
  return dot;
}

}  // namespace

void Init(const std::string& executablePath, const std::string& programDirVariable) {
  std::error_code ec;
  std::string absolute = executablePath;
  if (!executablePath.empty()) {
    const auto full = std::filesystem::absolute(executablePath, ec);
    if (!ec) absolute = full.lexically_normal().string();
  }
  std::lock_guard lock(placesMutex);
  Current() = Places{absolute, programDirVariable};
}

std::string ProgramDir() {
  const std::string overridden = Environment(ProgramDirVariable());
  if (!overridden.empty()) return overridden;
  return ExtractFileDir(Executable());
}

std::string ExecutablePath() { return Join({ProgramDir(), ExtractFileName(Executable())}); }

std::string IniPath() { return ChangeFileExt(ExecutablePath(), ".INI"); }

std::string SessionRoot() {
  const std::string overridden = Environment("VXN_ROOT");
  if (!overridden.empty()) return overridden;
  return Join({HomeDirectory(), "VXN"});
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string result;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (result.empty()) {
      result = part;
      continue;
    }
    const size_t first = part.find_first_not_of(kSeparator);
    if (first == std::string::npos) continue;  // a piece made only of separators adds nothing
    while (result.size() > 1 && result.back() == kSeparator) result.pop_back();
    if (result.back() != kSeparator) result += kSeparator;
    result.append(part, first, std::string::npos);
  }
  return result;
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtensionDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFileDir(const std::string& path) {
  const size_t start = NameStart(path);
  if (start == 0) return {};
  if (start == 1) return std::string(1, kSeparator);
  return path.substr(0, start - 1);
}

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

}  // namespace Paths
