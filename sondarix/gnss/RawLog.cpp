#include "sondarix/gnss/RawLog.h"

#include <cerrno>
#include <cstring>

#include "platform/Clock.h"
#include "platform/DateTime.h"

bool RawLog::Open(const std::string& path) {
  path_ = path;
  error_.clear();
  // Binary append: the CR LF is written explicitly, as the Windows text-mode
  // stream puts it on disk.
  file_.reset(std::fopen(path.c_str(), "ab"));
  if (!file_) {
    SetError(errno);
    return false;
  }
  // Unbuffered: each line is one write that succeeds or fails there, and a
  // failed line leaves no bytes behind to come out ahead of a later one.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return true;
}

void RawLog::Close() { file_.reset(); }

bool RawLog::WriteLine(std::string_view line, bool withTime) {
  if (!file_) return false;
  std::string record;
  if (withTime) record = FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()) + " ";
  record.append(line);
  record.append("\r\n");
  errno = 0;
  const bool written = std::fwrite(record.data(), 1, record.size(), file_.get()) == record.size();
  const bool flushed = std::fflush(file_.get()) == 0;
  if (written && flushed) return true;
  SetError(errno);
  std::clearerr(file_.get());
  return false;
}

void RawLog::SetError(int error) {
  error_ = path_ + ": " + (error != 0 ? std::strerror(error) : "write failed");
}
