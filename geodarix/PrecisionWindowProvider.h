#pragma once
// Feeds the geodesy core's output precision from the precision window's four
// edits, read anew on every call; a text that is not an integer raises
// ConversionError, as the class library's StrToInt does.
#include <optional>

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

// The decimals a batch reads once at its start, so that every row uses the
// same; the counts it did not read come from `rest` when a routine asks.
class FixedPrecision final : public PrecisionProvider {
 public:
  FixedPrecision(std::optional<int> dist, std::optional<int> deg, const PrecisionProvider& rest)
      : dist_(dist), deg_(deg), rest_(rest) {}
  int UDist() const override { return dist_ ? *dist_ : rest_.UDist(); }
  int UDeg() const override { return deg_ ? *deg_ : rest_.UDeg(); }
  int UMin() const override { return rest_.UMin(); }
  int USec() const override { return rest_.USec(); }

 private:
  std::optional<int> dist_, deg_;
  const PrecisionProvider& rest_;
};
