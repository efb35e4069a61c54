#pragma once
// The live state of a survey run, owned by the main window and written only on
// the window thread by the receiver handlers and the map timer; the canvas
// overlays read it through the main window's navigation interface.
// Distances are metres, angles decimal degrees, speeds knots.
#include <cstdint>
#include <string>

struct NavigationState {
  // Position of the last GGA (cleared when the receiver falls silent).
  double CurrentLatitude = 0;
  double CurrentLongitude = 0;
  double CurrentAltitude = 0;
  // A tiny non-zero start keeps a heading of exactly zero distinguishable from "never set".
  double CurrentHeading = 0.000000001;
  double CurrentSpeedKnots = 0;
  // Operator offsets, copied from the offsets window while it is hidden.
  double TransducerDraft = 0;
  double SoundVelocity = 0;
  double ManualTide = 0;
  double AntennaHeight = 0;
  // Renewed only under an RTK fixed solution.
  double RtkAntennaHeight = 0;
  double RtkTide = 0;
  double TrueDepthHi = 0;
  double TrueDepthLo = 0;
  double GridEasting = 0;
  double GridNorthing = 0;
  // The map timer has produced a grid position since the last Start; until
  // then GridEasting and GridNorthing are not the vessel's.
  bool GridPositionSinceStart = false;
  double VesselHeading = 0.000000001;
  double GridConvergence = 0.000000001;
  bool MapFollowsVessel = true;
  int VesselLayerId = 0;
  std::string MapEllipsoidPairParams;
  std::string MapTmParams;
  std::string NavGGAStatusText;
  bool NavNoValidPosition = false;
  int NavGGAFixQuality = 0;
  std::string NavMessageText;
  // Acquisition: 0 stopped, 1 running.
  int RealtimeRunning = 0;
  // Tick of the last Start; 0 while stopped (the tick itself is never 0).
  uint32_t GpsStartTick = 0;
  uint32_t SensorStartTick = 0;
  uint32_t LastSensorTick = 0;
  bool SensorTimeoutShown = false;
  bool SensorDataSeen = false;

  // A position to place: latitude and longitude 0 are what a silent receiver leaves.
  bool HasFix() const { return !NavNoValidPosition && (CurrentLatitude != 0 || CurrentLongitude != 0); }
};
