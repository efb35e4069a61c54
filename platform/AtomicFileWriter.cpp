#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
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

std::string ParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a rewrite must replace: each symbolic link followed to the name it
// holds (relative to the link's folder), whether that file exists yet or not,
// as a shell's redirection writes through a link; so the link survives.
// False with the errno in `error` for a chain of links without end or a name
// too long.
bool ResolveTarget(std::string& path, int& error) {
  // As many links as the system follows in one path.
  for (int links = 0; links < 40; ++links) {
    std::string held(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.c_str(), held.data(), held.size());
    if (size < 0) return true;  // no link (or nothing there yet): this is the file
    if (static_cast<size_t>(size) == held.size()) {
      error = ENAMETOOLONG;
      return false;
    }
    held.resize(static_cast<size_t>(size));
    path = held.front() == '/' || path.find('/') == std::string::npos ? held : ParentDirectory(path) + "/" + held;
  }
  error = ELOOP;
  return false;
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

// The file at `path`, links followed, opened for writing when it is there and
// not a regular file; -1 with `error` 0 when it is a regular file or missing,
// -1 with the errno when it cannot be opened.
int OpenExistingNonRegular(const std::string& path, int& error) {
  error = 0;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return -1;
  constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags | O_NONBLOCK);
  // A named pipe without a reader yet: waited on. (A program's own pipe, as
  // /dev/stdout reaches it, opens at once; without a reader its first write fails.)
  if (fd < 0 && errno == ENXIO && S_ISFIFO(info.st_mode)) fd = ::open(path.c_str(), kFlags);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  FileDescriptor opened(fd);
  struct stat now {};
  if (::fstat(fd, &now) != 0) {
    error = errno;
    return -1;
  }
  // Made a regular file since the look: replaced through a temporary file after all.
  if (S_ISREG(now.st_mode)) return -1;
  // Opened without waiting; written with it, as any writer of a pipe or device.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
    return -1;
  }
  opened.Release();
  return fd;
}

// A write into a pipe whose reader has gone fails with EPIPE and ends nothing:
// SIGPIPE is held back for this thread during the write, and the one that
// write raised is taken back.
bool WriteAllWithoutSigpipe(int fd, std::string_view bytes) {
  sigset_t sigpipe {}, old {}, pending {};
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &sigpipe, &old);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (!written && error == EPIPE && !alreadyPending) {
    const timespec none {};
    while (::sigtimedwait(&sigpipe, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return written;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : target_(path), file_(Open(path)), created_(file_.valid() && !inPlace_) {
  if (!file_.valid()) Fail(openError_);
}

int AtomicFileWriter::Open(const std::string& path) {
  const int device = OpenExistingNonRegular(path, openError_);
  if (device >= 0) {
    inPlace_ = true;
    return device;
  }
  if (openError_ != 0) return -1;
  target_ = path;
  if (!ResolveTarget(target_, openError_)) return -1;
  // A file its user may not write is refused, as a shell's redirection
  // refuses it, though the folder would allow the rename over it.
  if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    openError_ = errno;
    return -1;
  }
  const int fd = CreateTemporary(target_, temporary_, registration_);
  if (fd < 0) openError_ = errno;
  return fd;
}

AtomicFileWriter::~AtomicFileWriter() {
  file_.Close();
  if (created_ && !committed_) ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (!file_.valid() || failed_) return false;
  if (!RunCheck(bytes)) {
    Fail(ENOSPC);
  } else if (!(inPlace_ ? WriteAllWithoutSigpipe(file_.get(), bytes) : WriteAll(file_.get(), bytes))) {
    Fail(errno);
  }
  if (inPlace_) return !failed_;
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
  if (!inPlace_ && end / kHandOnBytes > start / kHandOnBytes) {
    const std::size_t done = end / kHandOnBytes * kHandOnBytes;
    ::sync_file_range(file_.get(), static_cast<off64_t>(done - kHandOnBytes), static_cast<off64_t>(kHandOnBytes),
                      SYNC_FILE_RANGE_WRITE);
  }
  return !failed_;
}

bool AtomicFileWriter::Commit() {
  if (!file_.valid() || failed_) return false;
  if (inPlace_) {
    // A disk device is flushed; a pipe or a terminal has nothing to flush.
    if (::fsync(file_.get()) != 0 && errno != EINVAL && errno != EROFS) return Fail(errno);
    if (!file_.Close()) return Fail(errno);
    committed_ = true;
    return true;
  }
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
