#pragma once
// The receiver's sentence decoder: keeps the last position (GGA), speed
// (RMC, VTG) and course, and raises its events when position or speed change.
// Plain code without a port, so the sanitizer build and the fuzzers run it.
#include <functional>
#include <string>
#include <vector>

class NmeaDecoder {
 public:
  // Raised when a GGA gives another position, and when RMC or VTG give
  // another speed (km/h).
  std::function<void(long double latitude, long double longitude, long double altitude)>
      OnPosition3DChange;
  std::function<void(long double speedKmh)> OnSpeedChange;

  // Decodes one trimmed line that starts with '$' and whose checksum was not
  // found wrong; sentences other than GGA, RMC and VTG change nothing.
  void Decode(const std::string& line);
  // Back to zero, as after a closing or a silence; raises nothing.
  void Reset();

  int FixQuality() const { return fixQuality_; }
  int Satellites() const { return satellites_; }
  double Latitude() const { return latitude_; }    // signed decimal degrees, S negative
  double Longitude() const { return longitude_; }  // W negative
  double Altitude() const { return altitude_; }    // metres
  double Speed() const { return speed_; }          // km/h
  double Course() const { return course_; }        // degrees

 private:
  void ParseGGA(const std::vector<std::string>& fields);
  void ParseRMC(const std::vector<std::string>& fields);
  void ParseVTG(const std::vector<std::string>& fields);
  void ChangeSpeed(double speed);

  double latitude_ = 0;
  double longitude_ = 0;
  double altitude_ = 0;
  double speed_ = 0;
  double course_ = 0;
  int fixQuality_ = 0;
  int satellites_ = 0;
};
