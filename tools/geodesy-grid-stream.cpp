// Streams coordinates through the grid pipelines, one line in, one line out,
// in constant memory (for the throughput comparison in bench/):
//
//   geodesy-grid-stream forward <DatumPairParams> <TmParams> <EllipsoidPairParams> < latlon.txt
//   geodesy-grid-stream inverse <DatumPairParams> <TmParams> <EllipsoidPairParams> < grid.txt
//
// forward: "lat lon" -> GeographicToGrid; inverse: "easting northing" ->
// GridToGeographic. A failed point prints the routine's failure text "0".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "geodesy/geodesy.h"
#include "platform/ProgramSignals.h"

namespace {

bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = 0;
  while ((c = std::getc(in)) != EOF) {
    if (c == '\n') return true;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

}  // namespace

int main(int argc, char** argv) {
  HandleProgramSignals();
  if (argc != 5 || (std::string(argv[1]) != "forward" && std::string(argv[1]) != "inverse")) {
    std::fprintf(stderr,
                 "usage: geodesy-grid-stream forward|inverse <DatumPairParams> <TmParams> "
                 "<EllipsoidPairParams> < input > output\n");
    return 2;
  }
  const bool forward = std::string(argv[1]) == "forward";
  const std::string datums = argv[2], tm = argv[3], ellipsoids = argv[4];
  std::string line;
  while (!std::ferror(stdout) && ReadLine(stdin, line)) {
    const std::string result = forward ? GeographicToGrid(line, datums, tm, ellipsoids)
                                       : GridToGeographic(line, datums, tm, ellipsoids);
    std::fputs(result.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "geodesy-grid-stream: the output could not be written: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
