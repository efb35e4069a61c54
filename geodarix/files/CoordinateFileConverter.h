#pragma once
// Converts a whole coordinate text file into a new one, line by line in
// constant memory whatever the file's size: every line that fits one of the
// conversion's input layouts becomes one output line (the point's name if it
// has one, then its converted coordinates, joined by the separator, CR LF at
// the end); other lines, and points the geodesy core refuses, give nothing.
//
// The output appears only when complete: it is written to a temporary file
// beside it and renamed at the end, so a failed write keeps the old file and
// the input itself may be chosen as the output.
//
// The lines may be converted on several threads. Workers see only lines, the
// parameter texts (or the prepared planar map) and the decimals given here;
// the output is byte for byte that of one thread, lines in input order.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "geodarix/PointConversion.h"
#include "geodarix/estimation/GridTransformation.h"
#include "geodarix/files/CoordinatePoint.h"

enum class FileConversion {
  kGeographicToGrid,        // GeographicToGrid; points at 0, 0 skipped, height passed on
  kGridToGeographic,        // GridToGeographic; points at 0, 0 skipped, height passed on
  kGeographicToGeographic,  // TransformGeographic "BLH" (the datum order gives the direction)
  kGeographicToEcef,        // TransformGeographic "XYZ"
  kEcefToGeographic,        // TransformEcef "BLH"
  kEcefToEcef,              // TransformEcef "XYZ"
  kPlanar,                  // an affine or similarity map; height passed on
};

// The decimals of one conversion, read once before it starts: the core and
// every output number use these, whatever the precision window shows later.
struct FileDecimals {
  int dist = 3;  // metres
  int deg = 8;   // decimal degrees
  int min = 6;
  int sec = 4;
};

struct FileConversionJob {
  std::string inputPath;
  std::string outputPath;
  FileConversion conversion = FileConversion::kGeographicToGeographic;
  ConversionParams params;             // the geodetic conversions
  std::optional<PlanarFileMap> planar;  // kPlanar
  FileDecimals decimals;
  char separator = '\t';
  unsigned threads = 1;      // 0: one per core the process may use
  int64_t progressStep = 0;  // report progress about every this many lines; 0: never
  // Asked on the calling thread before each batch of lines; true ends the
  // conversion with kCancelled and nothing written.
  std::function<bool()> stopRequested;
};

// kCannotReadInput: a read failed part way, kCancelled: stopped on request
// (either way the old output stays untouched and no partial file is left;
// a device or pipe as the output has been given the points converted so far).
enum class FileConversionStatus {
  kConverted,
  kCancelled,
  kCannotOpenInput,
  kCannotReadInput,
  kCannotCreateOutput,
  kCannotWriteOutput
};

struct FileConversionResult {
  FileConversionStatus status = FileConversionStatus::kConverted;
  std::string readError;   // kCannotOpenInput, kCannotReadInput: the path and the system's text
  std::string writeError;  // kCannotCreateOutput, kCannotWriteOutput: the same
  int64_t linesRead = 0;      // every line of the input, those that give no point included
  int64_t pointsWritten = 0;
};

// Told the lines read so far, on the calling thread.
using FileConversionProgress = std::function<void(int64_t linesRead)>;

FileConversionResult ConvertCoordinateFile(const FileConversionJob& job, const FileConversionProgress& progress = {});

// The input layouts of a conversion: geographic (degree-minute lines only on
// the TM/UTM/GK tab, never a line without height), grid or ECEF.
CoordinateLayouts InputLayouts(FileConversion conversion);

// The output line of one input line appended to `out` with its CR LF; false,
// `out` unchanged, when the line gives no point. The line's separators are
// turned into blanks in place. One converter per thread: it keeps its
// scratch texts.
class CoordinateLineConverter {
 public:
  explicit CoordinateLineConverter(const FileConversionJob& job);
  bool Convert(std::span<char> line, std::string& out);

 private:
  bool ConvertGeodetic(std::string& out);
  void ConvertPlanar(std::string& out);

  const FileConversionJob& job_;
  CoordinateLayouts layouts_;
  CoreCall call_;
  PreparedParams params_;
  CoordinatePoint point_;
  std::string input_;
  std::string result_[3];
};
