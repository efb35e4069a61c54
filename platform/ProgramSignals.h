#pragma once
// How the programs and the command-line tools meet the signals that would
// otherwise end them in the middle of writing a file.
//
// A write beyond the file-size limit (`ulimit -f`) fails with EFBIG and is
// reported like any refused write, instead of the kernel's SIGXFSZ ending the
// program with no word. SIGTERM, SIGINT and SIGHUP (a logout, a shutdown,
// Ctrl+C, a closed terminal) still end the program as they would, but first
// remove the temporary files of writes under way, so that only the old files
// stay, as after any failed write.
#include <string>

// Installs both, once, at a program's start. A signal the program was started
// with ignored (nohup) stays ignored.
void HandleProgramSignals();

// A temporary file that the ending signals remove, from Set to Clear or the
// end of the registration: a writer registers the name before creating the
// file, and clears it once the file is renamed or removed. Registrations live
// in a fixed table that a signal handler may read; when it is full, a file
// goes unregistered.
class TemporaryFileRegistration {
 public:
  TemporaryFileRegistration() = default;
  ~TemporaryFileRegistration() { Clear(); }
  TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
  TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

  void Set(const std::string& path);
  void Clear();

 private:
  int slot_ = -1;
};
