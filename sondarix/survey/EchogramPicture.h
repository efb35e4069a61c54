#pragma once
// The echogram: a history of the last corrected depths (newest at the right)
// drawn as water columns with the bottom line, the depth profile, a depth
// grid whose scale follows the depths shown, and the current depth in a box.
#include <array>
#include <cstddef>

class QPainter;

constexpr int kEchogramCapacity = 200;

// A sample count from the settings file, kept within the history's room.
int ClampEchogramSampleCount(int sampleCount);

// Vertical scale of the picture, metres from top to bottom (depth grows down).
struct EchogramScale {
  double top = 0;
  double bottom = 0;
  double range = 1;
};

// The grid step for a range (four lines or so at 1, 2, 2.5 or 5 times a power of ten).
double EchogramGridStep(double range);
// Decimals of the grid labels for a step: 2 below 0.1 m, 1 below 1 m, else 0.
int EchogramGridDecimals(double step);

class EchogramHistory {
 public:
  // Adds a depth (0 or less: no bottom) as the newest of n samples (n is clamped).
  void Push(double depth, int sampleCount);
  EchogramScale Scale(int sampleCount, double defaultTop, double defaultBottom) const;
  double Depth(int index) const { return depths_[static_cast<size_t>(index)]; }

  // Draws the last sampleCount samples into a W x H picture.
  void Draw(QPainter& painter, int width, int height, int sampleCount, double defaultTop,
            double defaultBottom);

 private:
  std::array<double, kEchogramCapacity> depths_{};
  std::array<double, kEchogramCapacity> rows_{};
};
