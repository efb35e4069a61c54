#include "sondarix/gnss/NmeaDecoder.h"

#include "sondarix/gnss/NmeaSentence.h"

namespace {
constexpr double kKnotsToKmh = 1.852;
}  // namespace

void NmeaDecoder::Decode(const std::string& line) {
  const std::string sentence = line.substr(0, line.find('*'));
  if (sentence.size() <= 5) return;
  const std::string type = sentence.substr(3, 3);
  if (type == "GGA") {
    ParseGGA(SplitFields(sentence, ','));
  } else if (type == "RMC") {
    ParseRMC(SplitFields(sentence, ','));
  } else if (type == "VTG") {
    ParseVTG(SplitFields(sentence, ','));
  }
}

void NmeaDecoder::Reset() {
  latitude_ = 0;
  longitude_ = 0;
  altitude_ = 0;
  speed_ = 0;
  course_ = 0;
  fixQuality_ = 0;
  satellites_ = 0;
}

void NmeaDecoder::ParseGGA(const std::vector<std::string>& fields) {
  if (fields.size() < 10) return;
  const auto latitude = static_cast<double>(NMEAToDegrees(fields[2], fields[3]));
  const auto longitude = static_cast<double>(NMEAToDegrees(fields[4], fields[5]));
  if (!fields[6].empty()) fixQuality_ = NmeaInteger(fields[6]);
  if (!fields[7].empty()) satellites_ = NmeaInteger(fields[7]);
  double altitude = altitude_;
  if (!fields[9].empty()) altitude = static_cast<double>(NmeaNumber(fields[9]));
  if (latitude == latitude_ && longitude == longitude_ && altitude == altitude_) return;
  latitude_ = latitude;
  longitude_ = longitude;
  altitude_ = altitude;
  if (OnPosition3DChange) OnPosition3DChange(latitude_, longitude_, altitude_);
}

void NmeaDecoder::ParseRMC(const std::vector<std::string>& fields) {
  if (fields.size() < 8) return;
  // A void fix (status V) carries no usable speed or course.
  if (fields[2] == "V") return;
  if (!fields[7].empty()) ChangeSpeed(static_cast<double>(NmeaNumber(fields[7]) * kKnotsToKmh));
  if (fields.size() > 8 && !fields[8].empty()) course_ = static_cast<double>(NmeaNumber(fields[8]));
}

void NmeaDecoder::ParseVTG(const std::vector<std::string>& fields) {
  if (fields.size() < 8) return;
  if (!fields[1].empty()) course_ = static_cast<double>(NmeaNumber(fields[1]));
  if (!fields[7].empty()) ChangeSpeed(static_cast<double>(NmeaNumber(fields[7])));
}

void NmeaDecoder::ChangeSpeed(double speed) {
  if (speed == speed_) return;
  speed_ = speed;
  if (OnSpeedChange) OnSpeedChange(speed_);
}
