// The seven-parameter similarity transformation (coordinate-frame rotation
// convention) between a local datum and WGS 84, on ECEF coordinates.
#include <cmath>

#include "geodesy/Constants.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

// A file conversion uses one set of scale and rotations for every row, so
// each thread keeps the last matrices it built (the numbers are the same
// either way).
struct CachedRotation {
  double ds = 0, rx = 0, ry = 0, rz = 0;
  geodesy_detail::ScaledRotation rotation;
};

const geodesy_detail::ScaledRotation& Rotation(const std::array<double, 7>& seven, bool toWgs) {
  thread_local CachedRotation last[2];
  thread_local bool filled[2] = {false, false};
  CachedRotation& slot = last[toWgs ? 0 : 1];
  bool& slotFilled = filled[toWgs ? 0 : 1];
  if (!slotFilled || slot.ds != seven[0] || slot.rx != seven[1] || slot.ry != seven[2] || slot.rz != seven[3]) {
    slot = {seven[0], seven[1], seven[2], seven[3], geodesy_detail::BuildScaledRotation(seven, toWgs)};
    slotFilled = true;
  }
  return slot.rotation;
}

}  // namespace

geodesy_detail::ScaledRotation geodesy_detail::BuildScaledRotation(const std::array<double, 7>& seven, bool toWgs) {
  const double ds = seven[0], rxSeconds = seven[1], rySeconds = seven[2], rzSeconds = seven[3];
  ScaledRotation built;
  built.valid = true;
  const long double rx = DegreesToRadians(static_cast<long double>(rxSeconds) / 3600);
  const long double ry = DegreesToRadians(static_cast<long double>(rySeconds) / 3600);
  const long double rz = DegreesToRadians(static_cast<long double>(rzSeconds) / 3600);
  built.s = 1 + ds * 1e-6L;
  const long double cx = std::cos(rx), sx = std::sin(rx);
  const long double cy = std::cos(ry), sy = std::sin(ry);
  const long double cz = std::cos(rz), sz = std::sin(rz);
  // R = R3(rz) R2(ry) R1(rx)
  const long double r[3][3] = {
      {cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
      {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
      {sy, -sx * cy, cx * cy},
  };
  if (toWgs) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) built.m[i][j] = r[i][j];
    return built;
  }
  // The exact inverse of the forward step, not the forward formula with
  // negated parameters.
  ScopedMatrix sr(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sr[i][j] = built.s * r[i][j];
  bool pivotFailed = false;
  MatrixInvert(sr.get(), 3, &pivotFailed);
  built.valid = !pivotFailed;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) built.m[i][j] = sr[i][j];
  return built;
}

bool geodesy_detail::SevenParameterPoint(bool toWgs, const std::array<double, 3>& point,
                                         const std::array<double, 7>& seven, Ecef& out) {
  return SevenParameterPoint(toWgs, Rotation(seven, toWgs), point, seven, out);
}

bool geodesy_detail::SevenParameterPoint(bool toWgs, const ScaledRotation& rotation,
                                         const std::array<double, 3>& point, const std::array<double, 7>& seven,
                                         Ecef& out) {
  const auto [x, y, z] = point;
  const double tx = seven[4], ty = seven[5], tz = seven[6];
  if (toWgs) {
    const auto& r = rotation.m;
    const long double t[3] = {tx, ty, tz};
    for (int i = 0; i < 3; ++i)
      out[i] = rotation.s * (r[i][0] * x + r[i][1] * y + r[i][2] * z) + t[i];
    return true;
  }
  if (!rotation.valid) return false;
  // (s R)^-1 times the shifted point, summed as MatrixMultiply sums.
  const long double d[3] = {x - static_cast<long double>(tx), y - static_cast<long double>(ty),
                            z - static_cast<long double>(tz)};
  for (int i = 0; i < 3; ++i) {
    long double sum = 0;
    for (int l = 0; l < 3; ++l) sum = sum + d[l] * rotation.m[i][l];
    out[i] = sum;
  }
  return true;
}

std::string SevenParameterTransform(std::string mode, std::string text) {
  std::array<double, 3> p{};
  std::array<double, 7> s{};
  const int count = ScanTemplate(text, "%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf",
                                 {&p[0], &p[1], &p[2], &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]});
  if (count < 10) return IntegerText(0);
  geodesy_detail::Ecef out;
  if (!geodesy_detail::SevenParameterPoint(mode == "WGS", p, s, out)) return IntegerText(0);
  return FloatToStrJoined({out[0], out[1], out[2]}, '\t');
}
