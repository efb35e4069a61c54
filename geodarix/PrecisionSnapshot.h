#pragma once
// The four decimal counts read once, on the window thread: work on a worker
// thread installs this for the core's routines, which then never reach the
// precision window's edits. A count whose text is no integer throws its
// error when a routine asks for it, as the window's edits do.
#include <exception>
#include <functional>

#include "geodesy/geodesy.h"

class PrecisionSnapshot final : public PrecisionProvider {
 public:
  explicit PrecisionSnapshot(const PrecisionProvider& from)
      : dist_(Read([&] { return from.UDist(); })),
        deg_(Read([&] { return from.UDeg(); })),
        min_(Read([&] { return from.UMin(); })),
        sec_(Read([&] { return from.USec(); })) {}
  int UDist() const override { return dist_.Get(); }
  int UDeg() const override { return deg_.Get(); }
  int UMin() const override { return min_.Get(); }
  int USec() const override { return sec_.Get(); }

 private:
  struct Count {
    int value = 0;
    std::exception_ptr error;
    int Get() const {
      if (error) std::rethrow_exception(error);
      return value;
    }
  };
  static Count Read(const std::function<int()>& read) {
    try {
      return {read(), nullptr};
    } catch (...) {
      return {0, std::current_exception()};
    }
  }

  Count dist_, deg_, min_, sec_;
};
