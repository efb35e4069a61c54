#include "sondarix/gnss/RawLog.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"

bool RawLog::Open(const std::string& path) {
  // Binary append: the CR LF is written explicitly, as the Windows text-mode
  // stream puts it on disk.
  file_.reset(std::fopen(path.c_str(), "ab"));
  return file_ != nullptr;
}

void RawLog::Close() { file_.reset(); }

void RawLog::WriteLine(std::string_view line, bool withTime) {
  if (!file_) return;
  std::string record;
  if (withTime) record = FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()) + " ";
  record.append(line);
  record.append("\r\n");
  std::fwrite(record.data(), 1, record.size(), file_.get());
  std::fflush(file_.get());
}
