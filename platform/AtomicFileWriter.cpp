#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/TextFiles.h"

namespace {

std::mutex hookMutex;
AtomicWriteHook& Hook() {
  static AtomicWriteHook hook;
  return hook;
}
AtomicWriteCheck& Check() {
  static AtomicWriteCheck check;
  return check;
}

bool RunHook(const std::string& temporaryPath) {
  std::lock_guard lock(hookMutex);
  return !Hook() || Hook()(temporaryPath);
}

bool RunCheck(std::string_view bytes) {
  std::lock_guard lock(hookMutex);
  return !Check() || Check()(bytes);
}

// The file a rewrite must replace: the target of a symbolic link, so the link survives.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto target = std::filesystem::canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

std::string ParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The name is registered before the file is made, so that an ending signal
// finds it from the moment it exists.
int CreateTemporary(const std::string& target, std::string& temporary, TemporaryFileRegistration& registration) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    registration.Set(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    registration.Clear();
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : target_(ResolveTarget(path)),
      file_(CreateTemporary(target_, temporary_, registration_)),
      created_(file_.valid()) {
  if (!created_) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  file_.Close();
  if (created_ && !committed_) ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (!file_.valid() || failed_) return false;
  if (!RunCheck(bytes)) {
    Fail(ENOSPC);
  } else if (!WriteAll(file_.get(), bytes)) {
    Fail(errno);
  }
  written_ += bytes.size();
  // A large file goes to the disk while the rest is still being made, a few
  // megabytes at a time, so Commit's flush waits only for the last of it.
  // Only a hint to start writing: failures show at the flush.
  if (!failed_ && written_ - handed_ >= kHandOnBytes) {
    ::sync_file_range(file_.get(), static_cast<off64_t>(handed_), static_cast<off64_t>(written_ - handed_),
                      SYNC_FILE_RANGE_WRITE);
    handed_ = written_;
  }
  return !failed_;
}

bool AtomicFileWriter::WriteAt(std::size_t offset, std::string_view bytes) {
  if (!file_.valid() || failed_) return false;
  if (!RunCheck(bytes)) return Fail(ENOSPC);
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t n = ::pwrite(file_.get(), rest.data(), rest.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? errno : EIO);
    rest.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::size_t>(n);
  }
  // Handed to the disk a few megabytes at a time, as Write does: the step of
  // the file whose end this write reaches (a hint; other threads may still
  // be writing into that step).
  const std::size_t end = offset, start = offset - bytes.size();
  if (end / kHandOnBytes > start / kHandOnBytes) {
    const std::size_t done = end / kHandOnBytes * kHandOnBytes;
    ::sync_file_range(file_.get(), static_cast<off64_t>(done - kHandOnBytes), static_cast<off64_t>(kHandOnBytes),
                      SYNC_FILE_RANGE_WRITE);
  }
  return !failed_;
}

bool AtomicFileWriter::Commit() {
  if (!file_.valid() || failed_) return false;
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && ::fchmod(file_.get(), old.st_mode & 07777) != 0) return Fail(errno);
  if (::fsync(file_.get()) != 0) return Fail(errno);
  if (!file_.Close()) return Fail(errno);
  if (!RunHook(temporary_)) return Fail(EIO);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  committed_ = true;
  registration_.Clear();
  // Make the rename itself durable; a failure here cannot undo the new file.
  FileDescriptor dir(::open(ParentDirectory(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return true;
}

std::string AtomicFileWriter::ErrorText() const {
  const int error = error_;
  return error == 0 ? std::string() : std::strerror(error);
}

bool AtomicFileWriter::Fail(int error) {
  int none = 0;
  error_.compare_exchange_strong(none, error);
  failed_ = true;
  return false;
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
  std::lock_guard lock(hookMutex);
  Hook() = std::move(hook);
}

void SetAtomicWriteCheck(AtomicWriteCheck check) {
  std::lock_guard lock(hookMutex);
  Check() = std::move(check);
}
