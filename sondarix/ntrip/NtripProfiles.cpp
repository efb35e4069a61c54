#include "sondarix/ntrip/NtripProfiles.h"

#include "platform/Paths.h"
#include "platform/TextFiles.h"

std::string NtripProfileName(const std::string& server, const std::string& port,
                             const std::string& username) {
  return (username.empty() ? "" : username + "@") + server + ":" + port;
}

std::vector<NtripProfileEntry> ListNtripProfiles(const std::vector<std::string>& lines) {
  std::vector<NtripProfileEntry> entries;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t tab = lines[i].find('\t');
    if (tab != std::string::npos)
      entries.push_back({lines[i].substr(0, tab), static_cast<int>(i)});
  }
  return entries;
}

bool SaveNtripProfile(const std::string& path, const std::vector<std::string>& fields) {
  if (fields.empty()) return false;
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  std::vector<std::string> lines;
  if (Paths::FileExists(path) && !LoadStringList(path, lines)) return false;
  const std::string prefix = fields[0] + "\t";
  bool replaced = false;
  for (auto& existing : lines) {
    if (existing.rfind(prefix, 0) == 0) {
      existing = line;
      replaced = true;
      break;
    }
  }
  if (!replaced) lines.push_back(line);
  return SaveStringList(path, lines);
}
