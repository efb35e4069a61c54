#pragma once
// Feeds the geodesy core's output precision from the precision window's four
// edits, read anew on every call; a text that is not an integer raises
// ConversionError, as the class library's StrToInt does.
#include "geodesy/geodesy.h"

class TFormUnits;

class PrecisionWindowProvider final : public PrecisionProvider {
 public:
  explicit PrecisionWindowProvider(const TFormUnits* window) : window_(window) {}
  int UDist() const override;
  int UDeg() const override;
  int UMin() const override;
  int USec() const override;

 private:
  const TFormUnits* window_;
};

// Distance and degree decimals read once, for a batch that must use the same
// decimals throughout; minutes and seconds still come from `rest`.
class FixedPrecision final : public PrecisionProvider {
 public:
  FixedPrecision(int dist, int deg, const PrecisionProvider& rest)
      : dist_(dist), deg_(deg), rest_(rest) {}
  int UDist() const override { return dist_; }
  int UDeg() const override { return deg_; }
  int UMin() const override { return rest_.UMin(); }
  int USec() const override { return rest_.USec(); }

 private:
  int dist_, deg_;
  const PrecisionProvider& rest_;
};
