#include "sondarix/survey/LayoutFolder.h"

namespace {

// The folder part of a path with its trailing separator; empty without one.
std::string FolderPart(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

std::string LayoutFolderText(const std::string& path) {
  const std::string folder = FolderPart(path);
  const std::string shown = folder.empty() ? std::string() : FolderPart(folder.substr(0, folder.size() - 1));
  return shown.empty() ? folder : shown;
}
