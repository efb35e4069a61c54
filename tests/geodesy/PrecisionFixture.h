#pragma once
// A precision provider whose decimals a test sets, and one that fails like an
// edit holding something other than an integer.
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

class FixedPrecision final : public PrecisionProvider {
 public:
  FixedPrecision(int dist, int deg, int min, int sec) : dist_(dist), deg_(deg), min_(min), sec_(sec) {}
  int UDist() const override { return dist_; }
  int UDeg() const override { return deg_; }
  int UMin() const override { return min_; }
  int USec() const override { return sec_; }

 private:
  int dist_, deg_, min_, sec_;
};

class NonIntegerPrecision final : public PrecisionProvider {
 public:
  int UDist() const override { return StrToInt("3.5"); }
  int UDeg() const override { return StrToInt(""); }
  int UMin() const override { return StrToInt("x"); }
  int USec() const override { return StrToInt("four"); }
};
