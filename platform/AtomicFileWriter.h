#pragma once
// A file written in pieces that appears under its name only when complete:
// the bytes go to a temporary file beside the target, every write and the
// close are checked, and Commit renames the temporary file over the target.
// Until then the old file (if any) stays as it was, so the target may even be
// a file that is still being read; a writer destroyed without a successful
// Commit removes its temporary file, and so does a signal that ends the
// program (see ProgramSignals.h). A long file is handed to the disk every
// few megabytes as it is written, so that Commit does not wait for all of it.
//
// A file there that its user may not write (mode 444, say) is refused with
// the system's "Permission denied" and stays as it was, though the folder
// would allow the rename over it.
//
// That is for a regular file, or a name that is not taken yet. A symbolic
// link is followed to the name it holds (relative to the link's folder),
// whether that file exists yet or not, as a shell's redirection writes: the
// file there is made or replaced and the link stays; a link into a folder
// that does not exist fails as creating the file there fails. A device, a
// pipe or a socket, named directly or through a link (/dev/full, a named
// pipe, /dev/stdout), is written in place instead: a rename would put a
// regular file where the device node or the link was. Its bytes go out as
// they are written, so a full device or a pipe whose reader has gone fails
// that write, with the system's text, and never ends the program by SIGPIPE.
// Opening a named pipe waits for its reader, as a shell's redirection does.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/ProgramSignals.h"

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False when the target may not be written, the temporary file could not
  // be created (no such folder, no permission), or the device or pipe could
  // not be opened; nothing else then works.
  bool IsOpen() const { return file_.valid(); }

  // Appends the bytes; false once any write has failed (a full disk).
  bool Write(std::string_view bytes);

  // Writes the bytes at `offset` of the file; several threads may write their
  // own ranges at once. A file is written either with Write or with WriteAt.
  // False once any write has failed.
  bool WriteAt(std::size_t offset, std::string_view bytes);

  // Flushes to the disk, closes and renames over the target, keeping the
  // permissions of the file replaced. False (temporary file removed, target
  // untouched) on any failure, an earlier failed write included. Written in
  // place, it only flushes and closes.
  bool Commit();

  // The system's text of the first failure ("No space left on device"); empty
  // while nothing has failed.
  std::string ErrorText() const;

 private:
  bool Fail(int error);
  // The descriptor to write: the device or pipe itself, or a new temporary file.
  int Open(const std::string& path);

  std::string target_;
  std::string temporary_;
  TemporaryFileRegistration registration_;  // removed by an ending signal until committed or removed
  bool inPlace_ = false;  // a device, pipe or socket, written directly
  int openError_ = 0;     // errno of a failed open
  FileDescriptor file_;
  bool created_;
  std::atomic<bool> failed_{false};
  std::atomic<int> error_{0};  // errno of the first failure
  bool committed_ = false;
  static constexpr std::size_t kHandOnBytes = std::size_t{8} << 20;
  std::size_t written_ = 0;  // bytes written so far
  std::size_t handed_ = 0;   // of them, bytes handed on to the disk before Commit
};

// Test seam for a full disk: called with the bytes of every write before they
// are written; returning false makes that write fail as on a full disk. An
// empty function removes the hook.
using AtomicWriteCheck = std::function<bool(std::string_view bytes)>;
void SetAtomicWriteCheck(AtomicWriteCheck check);
