#include "sondarix/survey/SoundingRecords.h"

#include <sys/stat.h>

#include "platform/FileAppend.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"

const char* const kCoordinatesCsvHeader =
    "Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),"
    "True Depth (Lo),Raw Depth (Hi),Raw Depth (Lo),Message Format,Sound Velocity,"
    "Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide";
const char* const kSimpleXyzHeader = "Easting,Northing,Elevation";

namespace {

std::string Fixed2(double value) { return FloatToStrF(value, ffFixed, 18, 2); }

bool MissingOrEmpty(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) != 0 || info.st_size == 0;
}

}  // namespace

std::string CoordinatesCsvLine(const SoundingRecord& r) {
  std::string line = r.dateTime;
  for (const std::string& field :
       {FloatToStr(r.latitude), FloatToStr(r.longitude), Fixed2(r.easting), Fixed2(r.northing),
        Fixed2(r.manualTide - r.trueHi), Fixed2(r.manualTide - r.trueLo), Fixed2(r.trueHi),
        Fixed2(r.trueLo), FloatToStr(r.rawHi), FloatToStr(r.rawLo), r.formatName,
        Fixed2(r.soundVelocity), Fixed2(r.draft), IntToStr(r.fixQuality),
        Fixed2(r.rtkAntennaHeight), Fixed2(r.manualTide), Fixed2(r.rtkTide)})
    line += "," + field;
  return line;
}

std::string SimpleXyzLine(const SoundingRecord& r) {
  return Fixed2(r.easting) + "," + Fixed2(r.northing) + "," + Fixed2(r.manualTide - r.trueHi);
}

bool AppendCsvRecord(const std::string& path, const std::string& header, const std::string& line) {
  std::string bytes;
  if (MissingOrEmpty(path)) bytes = header + "\r\n";
  bytes += line + "\r\n";
  // One write: a header never stands without its first record.
  return AppendBytes(path, bytes);
}

std::string AppendCsvRecordWithFallback(const std::string& path, const std::string& header,
                                        const std::string& line) {
  if (AppendCsvRecord(path, header, line)) return path;
  const std::string extension = Paths::ExtractFileExt(path);
  const std::string stem = path.substr(0, path.size() - extension.size());
  for (int i = 1; i <= 99; ++i) {
    const std::string numbered = stem + "_" + IntToStr(i) + extension;
    if (AppendCsvRecord(numbered, header, line)) return numbered;
  }
  return {};
}
