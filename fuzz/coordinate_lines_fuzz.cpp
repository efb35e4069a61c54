// Fuzzes the reading of coordinate text files: lines are split at LF (a CR
// before it dropped), end at a NUL, and a line over the limit is passed over;
// the counted lines are the lines read. Every line then goes through the
// separators and both field readings, whose counts stay in range and whose
// numbers are finite. An input whose first byte is 'L' is repeated past the
// line limit so that the long-line path is reached from short inputs.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: [%s]\n", what, text.substr(0, 200).c_str());
  std::abort();
}

// The reader reads files: one temporary file per process, removed at exit.
class TemporaryFile {
 public:
  TemporaryFile() {
    char name[] = "/tmp/coordinate_lines_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~TemporaryFile() { std::remove(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::string& FilePath() {
  static const TemporaryFile file;
  return file.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == 'L')
    while (bytes.size() <= CoordinateLineReader::kMaxLineLength + 2) bytes += bytes;
  if (FILE* file = std::fopen(FilePath().c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  CoordinateLineReader reader(FilePath());
  if (!reader.IsOpen()) Fail("not opened", bytes);
  const long counted = reader.CountLines();
  long read = 0;
  std::string line;
  for (CoordinateLineReader::Line kind; (kind = reader.Next(line)) != CoordinateLineReader::Line::kEnd; ++read) {
    if (kind == CoordinateLineReader::Line::kTooLong) {
      if (!line.empty()) Fail("a long line left text", line);
      continue;
    }
    if (line.size() > CoordinateLineReader::kMaxLineLength) Fail("line over the limit", line);
    if (line.find('\0') != std::string::npos || line.find('\n') != std::string::npos) Fail("NUL or LF in a line", line);
    BlankSeparators(line);
    if (line.find_first_of(",\t") != std::string::npos) Fail("separator left", line);
    HasRefusedNumber(line, kMaxLayoutNumbers);
    std::string name;
    double values[kMaxLayoutNumbers] = {};
    const int named = ReadNamedFields(line, kMaxLayoutNumbers, name, values);
    if (named < 0 || named > kMaxLayoutNumbers + 1) Fail("named count", line);
    for (int k = 0; k + 1 < named; ++k)
      if (!std::isfinite(values[k])) Fail("named value not finite", line);
    const int numbers = ReadNumberFields(line, kMaxLayoutNumbers, values);
    if (numbers < 0 || numbers > kMaxLayoutNumbers) Fail("numbers count", line);
    for (int k = 0; k < numbers; ++k)
      if (!std::isfinite(values[k])) Fail("value not finite", line);
  }
  if (read != counted) Fail("counted and read lines differ", bytes);
  return 0;
}
