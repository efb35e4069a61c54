#pragma once
// Decides where the vessel's track gets its next point: one point every
// `spacing` metres of grid distance from the last laid point. A jump of ten
// spacings or more (a wrong fix, a restart far away) lays no point across the
// gap and starts a new sequence at the new position, so the track goes on
// from there instead of waiting for the vessel to come back.
#include <optional>
#include <string>

struct TrackSegment {
  double fromEasting, fromNorthing;  // the current position
  double toEasting, toNorthing;      // the previous track point
};

class TrackRecorder {
 public:
  // One map tick at the grid position (E, N); the segment to draw when a
  // point is laid. The first call only remembers the position.
  std::optional<TrackSegment> Step(double easting, double northing, double spacing);

  bool Seeded() const { return seeded_; }
  double LastEasting() const { return lastEasting_; }
  double LastNorthing() const { return lastNorthing_; }

 private:
  double lastEasting_ = 0;
  double lastNorthing_ = 0;
  bool seeded_ = false;
};

// The track layer of a fix quality: 4 RTK fixed, 5 float, 2 DGPS and 3 PPS
// share the float layer, any other quality has no differential fix.
enum class TrackKind { Fix, Float, NoFix };
TrackKind TrackKindForFixQuality(int fixQuality);
const char* TrackLayerName(TrackKind kind);
