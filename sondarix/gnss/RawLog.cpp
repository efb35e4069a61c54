#include "sondarix/gnss/RawLog.h"

#include <sys/stat.h>
#include <unistd.h>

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
  // Unbuffered: each line reaches the file at once, and a failed line leaves
  // no bytes in a buffer to come out ahead of a later one.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return true;
}

void RawLog::Close() {
  file_.reset();
  wholeLinesEnd_ = -1;
}

bool RawLog::WriteLine(std::string_view line, bool withTime) {
  if (!file_) return false;
  std::string record;
  if (withTime) record = FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()) + " ";
  record.append(line);
  record.append("\r\n");
  if (!CutHalfLine()) {
    SetError(errno);
    return false;
  }
  struct stat before {};
  if (::fstat(::fileno(file_.get()), &before) != 0) {
    SetError(errno);
    return false;
  }
  errno = 0;
  const bool written = std::fwrite(record.data(), 1, record.size(), file_.get()) == record.size();
  const bool flushed = std::fflush(file_.get()) == 0;
  if (written && flushed) return true;
  SetError(errno);
  std::clearerr(file_.get());
  // A full disk may take part of the line; what it took must not stay.
  struct stat after {};
  if (::fstat(::fileno(file_.get()), &after) != 0 || after.st_size > before.st_size) {
    wholeLinesEnd_ = before.st_size;
    CutHalfLine();
  }
  return false;
}

bool RawLog::CutHalfLine() {
  if (wholeLinesEnd_ < 0) return true;
  if (::ftruncate(::fileno(file_.get()), static_cast<off_t>(wholeLinesEnd_)) != 0) return false;
  wholeLinesEnd_ = -1;
  return true;
}

void RawLog::SetError(int error) {
  error_ = path_ + ": " + (error != 0 ? std::strerror(error) : "write failed");
}
