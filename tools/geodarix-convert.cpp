// Converts a whole coordinate file from the command line with the converter
// of the geodesy program's file buttons (same layouts, same output bytes):
//
//   geodarix-convert <conversion> <input> <output> [options]
//
// conversions: geographic-to-grid, grid-to-geographic, geographic-to-geographic,
//   geographic-to-ecef, ecef-to-geographic, ecef-to-ecef, affine, similarity
// options:
//   --datums "<18 numbers>"       DatumPairParams (geodetic conversions)
//   --tm "<cm rl k fe fn>"         TmParams (grid conversions)
//   --ellipsoids "<a f a f>"       EllipsoidPairParams (grid conversions)
//   --parameters "<numbers>"       A0 A1 A2 B0 B1 B2, or tx ty rotation scale
//   --reverse                      the planar map from target to source
//   --decimals <dist>,<deg>        default 3,8
//   --separator tab|comma|blank    default tab
//   --threads <n>                  0 (default): one per core the process may use
//
// An output that is the input file itself (under another name or through a
// link too) is refused: the conversion would replace the points it reads.
// Prints the lines read and the points written; exit status 1 on failure.
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geodarix/files/CoordinateFileConverter.h"
#include "platform/NumberText.h"
#include "platform/ProgramSignals.h"

namespace {

int Usage() {
  std::fputs(
      "usage: geodarix-convert <conversion> <input> <output> [--datums T] [--tm T] [--ellipsoids T]\n"
      "         [--parameters T] [--reverse] [--decimals DIST,DEG] [--separator tab|comma|blank] [--threads N]\n"
      "conversions: geographic-to-grid grid-to-geographic geographic-to-geographic geographic-to-ecef\n"
      "             ecef-to-geographic ecef-to-ecef affine similarity\n",
      stderr);
  return 2;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

template <size_t N>
bool Labels(const std::string& text, std::array<std::string, N>& labels) {
  const std::vector<std::string> words = Words(text);
  if (words.size() != N) return false;
  std::copy(words.begin(), words.end(), labels.begin());
  return true;
}

// True when both names reach one regular file, whatever their spelling and links.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && S_ISREG(first.st_mode) &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
  HandleProgramSignals();
  if (argc < 4) return Usage();
  const std::map<std::string, FileConversion> conversions = {
      {"geographic-to-grid", FileConversion::kGeographicToGrid},
      {"grid-to-geographic", FileConversion::kGridToGeographic},
      {"geographic-to-geographic", FileConversion::kGeographicToGeographic},
      {"geographic-to-ecef", FileConversion::kGeographicToEcef},
      {"ecef-to-geographic", FileConversion::kEcefToGeographic},
      {"ecef-to-ecef", FileConversion::kEcefToEcef},
      {"affine", FileConversion::kPlanar},
      {"similarity", FileConversion::kPlanar}};
  const std::string name = argv[1];
  const auto found = conversions.find(name);
  if (found == conversions.end()) return Usage();
  FileConversionJob job;
  job.conversion = found->second;
  job.inputPath = argv[2];
  job.outputPath = argv[3];
  job.threads = 0;
  std::string parameters;
  bool reverse = false;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--reverse") {
      reverse = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    int number = 0;
    if (option == "--datums") {
      job.params.datums = value;
    } else if (option == "--tm") {
      job.params.tm = value;
    } else if (option == "--ellipsoids") {
      job.params.ellipsoids = value;
    } else if (option == "--parameters") {
      parameters = value;
    } else if (option == "--decimals") {
      const size_t comma = value.find(',');
      if (comma == std::string::npos || !TryStrToInt(value.substr(0, comma), job.decimals.dist) ||
          !TryStrToInt(value.substr(comma + 1), job.decimals.deg))
        return Usage();
    } else if (option == "--separator") {
      if (value == "tab") job.separator = '\t';
      else if (value == "comma") job.separator = ',';
      else if (value == "blank") job.separator = ' ';
      else return Usage();
    } else if (option == "--threads" && TryStrToInt(value, number) && number >= 0) {
      job.threads = static_cast<unsigned>(number);
    } else {
      return Usage();
    }
  }
  const GridDirection direction = reverse ? kInverse : kForward;
  try {
    if (name == "affine") {
      AffineParameterLabels labels;
      if (!Labels(parameters, labels)) return Usage();
      job.planar = PlanarFileMap::Affine(labels, direction);
    } else if (name == "similarity") {
      SimilarityParameterLabels labels;
      if (!Labels(parameters, labels)) return Usage();
      job.planar = PlanarFileMap::Similarity(labels, direction);
    } else if (Words(job.params.datums).size() != 18) {
      std::fputs("geodarix-convert: --datums needs 18 numbers\n", stderr);
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "geodarix-convert: %s\n", error.what());
    return 1;
  }
  if (SameFile(job.inputPath, job.outputPath)) {
    std::fprintf(stderr, "geodarix-convert: the output file %s is the input file %s\n", job.outputPath.c_str(),
                 job.inputPath.c_str());
    return 2;
  }
  const FileConversionResult result = ConvertCoordinateFile(job);
  switch (result.status) {
    case FileConversionStatus::kCannotOpenInput:
    case FileConversionStatus::kCannotReadInput: std::fprintf(stderr, "%s\n", result.readError.c_str()); return 1;
    case FileConversionStatus::kCannotCreateOutput: std::fprintf(stderr, "%s\n", result.writeError.c_str()); return 1;
    case FileConversionStatus::kCannotWriteOutput: std::fprintf(stderr, "%s\n", result.writeError.c_str()); return 1;
    case FileConversionStatus::kCancelled: return 1;  // not asked for: no stop request is given
    case FileConversionStatus::kConverted: break;
  }
  std::fprintf(stderr, "%lld lines read, %lld points written\n", static_cast<long long>(result.linesRead),
               static_cast<long long>(result.pointsWritten));
  return 0;
}
