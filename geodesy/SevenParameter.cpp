// The seven-parameter similarity transformation (coordinate-frame rotation
// convention) between a local datum and WGS 84, on ECEF coordinates.
#include <cmath>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

std::string SevenParameterTransform(std::string mode, std::string text) {
  double x = 0, y = 0, z = 0, ds = 0, rxSeconds = 0, rySeconds = 0, rzSeconds = 0;
  double tx = 0, ty = 0, tz = 0;
  const int count = ScanTemplate(text, "%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf",
                                 {&x, &y, &z, &ds, &rxSeconds, &rySeconds, &rzSeconds, &tx, &ty, &tz});
  if (count < 10) return IntegerText(0);

  const long double rx = ConvertAngle(static_cast<long double>(rxSeconds) / 3600, "R");
  const long double ry = ConvertAngle(static_cast<long double>(rySeconds) / 3600, "R");
  const long double rz = ConvertAngle(static_cast<long double>(rzSeconds) / 3600, "R");
  const long double s = 1 + ds * 1e-6L;
  const long double cx = std::cos(rx), sx = std::sin(rx);
  const long double cy = std::cos(ry), sy = std::sin(ry);
  const long double cz = std::cos(rz), sz = std::sin(rz);
  // R = R3(rz) R2(ry) R1(rx)
  const long double r[3][3] = {
      {cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
      {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
      {sy, -sx * cy, cx * cy},
  };

  long double out[3];
  if (mode == "WGS") {
    const long double t[3] = {tx, ty, tz};
    for (int i = 0; i < 3; ++i) out[i] = s * (r[i][0] * x + r[i][1] * y + r[i][2] * z) + t[i];
  } else {
    // The exact inverse of the forward step, not the forward formula with
    // negated parameters.
    ScopedMatrix m(3, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = s * r[i][j];
    bool pivotFailed = false;
    MatrixInvert(m.get(), 3, &pivotFailed);
    if (pivotFailed) return IntegerText(0);
    ScopedMatrix d(3, 1);
    d[0][0] = x - static_cast<long double>(tx);
    d[1][0] = y - static_cast<long double>(ty);
    d[2][0] = z - static_cast<long double>(tz);
    const ScopedMatrix p(MatrixMultiply(m.get(), 3, 3, d.get(), 3, 1), 3);
    for (int i = 0; i < 3; ++i) out[i] = p[i][0];
  }
  return FloatToStr(out[0]) + "\t" + FloatToStr(out[1]) + "\t" + FloatToStr(out[2]);
}
