#pragma once
// A survey event's record in the day's Events.log: "\nEvent No:<n>,Date &
// Time:<t>,Easting:<e>,Northing:<n>,True Depth:<hi>,True Depth:<lo>,Heading:<h>"
// with the line break written CR LF and no line end after it.
#include <string>

struct EventValues {
  int number = 0;
  std::string dateTime;
  double easting = 0, northing = 0;
  std::string depthHiText, depthLoText;  // as the real-time window shows them
  double heading = 0;
};

std::string EventRecordText(const EventValues& values);
