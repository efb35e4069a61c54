#include "geodarix/merge/LogTable.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/NmeaFields.h"
#include "platform/OrderedPieces.h"
#include "platform/TemplateScanner.h"
#include "platform/UsableCores.h"

namespace {

constexpr std::size_t kPieceLines = 65536;

// The sentence's UTC time of day, ms: the field after its identifier.
SentenceTime ReadSentenceTime(std::string_view sentence, double& ms) {
  const std::size_t comma = sentence.find(',');
  if (comma == std::string_view::npos) return SentenceTime::kNone;
  const std::size_t end = std::min(sentence.find(',', comma + 1), sentence.size());
  const std::string_view field = sentence.substr(comma + 1, end - comma - 1);
  if (field.size() < 6) return SentenceTime::kNone;
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    if (field[i] < '0' || field[i] > '9') return SentenceTime::kNone;
    digits[i] = field[i] - '0';
  }
  double fraction = 0, scale = 0.1;
  if (field.size() > 6) {
    if (field[6] != '.') return SentenceTime::kNone;
    for (std::size_t i = 7; i < field.size(); ++i, scale /= 10) {
      if (field[i] < '0' || field[i] > '9') return SentenceTime::kNone;
      fraction += (field[i] - '0') * scale;
    }
  }
  const int hours = digits[0] * 10 + digits[1], minutes = digits[2] * 10 + digits[3],
            seconds = digits[4] * 10 + digits[5];
  if (hours >= 24 || minutes >= 60 || seconds >= 60) return SentenceTime::kNotATime;
  ms = ((hours * 60.0 + minutes) * 60.0 + seconds + fraction) * 1000.0;
  return SentenceTime::kRead;
}

// The sentence must read whole with the GGA template; the position then comes
// from its fields, hemispheres applied.
std::optional<GgaSentenceFix> ReadGgaSentence(std::string_view sentence) {
  long double latitude = 0, longitude = 0, hdop = 0, altitude = 0;
  long fix = 0, satellites = 0;
  if (ScanTemplate(sentence, "%*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s",
                   {&latitude, &longitude, &fix, &satellites, &hdop, &altitude}) != 6) {
    return std::nullopt;
  }
  // The first six comma-separated fields, as views: one sentence a fix makes
  // no strings.
  std::string_view fields[6];
  std::size_t start = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    if (start > sentence.size()) return std::nullopt;
    const std::size_t end = std::min(sentence.find(',', start), sentence.size());
    fields[i] = sentence.substr(start, end - start);
    start = end + 1;
  }
  GgaSentenceFix read;
  read.latitude = NMEAToDegrees(fields[2], fields[3]);
  read.longitude = NMEAToDegrees(fields[4], fields[5]);
  read.fix = fix;
  return read;
}

}  // namespace

LogTable::LogTable(const LogText& lines, Kind kind)
    : lines_(lines),
      ms_(lines.size(), std::numeric_limits<double>::quiet_NaN()),
      day_(lines.size(), kNoDay) {
  const bool gga = kind == Kind::kGga;
  if (gga) {
    utcRead_.assign(lines.size(), SentenceTime::kNone);
    utc_.assign(lines.size(), 0);
    fixes_.resize(lines.size());
  }
  ForEachPiece((lines.size() + kPieceLines - 1) / kPieceLines, std::clamp(UsableCores(), 1u, 8u), [&](std::size_t p) {
    for (std::size_t i = p * kPieceLines; i < std::min(lines.size(), (p + 1) * kPieceLines); ++i) {
      const std::optional<LogStamp> stamp = ReadLogStamp(lines[i]);
      // A line without a readable time has no readable sentence either.
      if (!stamp) continue;
      ms_[i] = static_cast<double>(stamp->ms);
      if (stamp->day) day_[i] = static_cast<std::int32_t>(*stamp->day);
      if (!gga) continue;
      const std::string_view sentence = AfterLogStamp(lines[i]);
      utcRead_[i] = ReadSentenceTime(sentence, utc_[i]);
      fixes_[i] = ReadGgaSentence(sentence);
    }
  });
  for (std::size_t i = 0; i < ms_.size(); ++i) {
    if (!HasStamp(i)) continue;
    dated_ = day_[i] != kNoDay;
    break;
  }
}
