#include "sondarix/survey/TrackRecorder.h"

#include <cmath>

std::optional<TrackSegment> TrackRecorder::Step(double easting, double northing, double spacing) {
  std::optional<TrackSegment> laid;
  if (seeded_) {
    const double distance = std::hypot(easting - lastEasting_, northing - lastNorthing_);
    const bool lastIsOrigin = lastEasting_ == 0 && lastNorthing_ == 0;
    if (distance >= spacing && !lastIsOrigin) {
      if (10 * spacing > distance) laid = TrackSegment{easting, northing, lastEasting_, lastNorthing_};
      // Either a point was laid, or the jump was too long to bridge: both
      // continue from here.
      lastEasting_ = easting;
      lastNorthing_ = northing;
    } else if (lastIsOrigin) {
      lastEasting_ = easting;
      lastNorthing_ = northing;
    }
  } else {
    lastEasting_ = easting;
    lastNorthing_ = northing;
  }
  seeded_ = true;
  return laid;
}

TrackKind TrackKindForFixQuality(int fixQuality) {
  switch (fixQuality) {
    case 4:
      return TrackKind::Fix;
    case 5:
    case 2:
    case 3:
      return TrackKind::Float;
    default:
      return TrackKind::NoFix;
  }
}

const char* TrackLayerName(TrackKind kind) {
  switch (kind) {
    case TrackKind::Fix:
      return "track_fix";
    case TrackKind::Float:
      return "track_float";
    case TrackKind::NoFix:
      break;
  }
  return "track_nofix";
}
