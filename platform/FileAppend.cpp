#include "platform/FileAppend.h"

#include <fcntl.h>

#include "platform/FileDescriptor.h"

bool AppendBytes(const std::string& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!file.valid()) return false;
  const bool ok = WriteAll(file.get(), bytes);
  return file.Close() && ok;
}
