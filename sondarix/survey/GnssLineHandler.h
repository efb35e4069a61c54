#pragma once
// What the main window takes from each GNSS line besides the position the
// receiver decodes itself: heading (HDT), speed in knots (RMC, VTG), the
// validity flag and the RTK antenna height and tide (GGA), the operator's
// offsets, the map-timer start and the colour of the real-time GPS box.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/Colors.h"
#include "sondarix/survey/NavigationState.h"

// The texts of the offsets window's four edits.
struct OffsetTexts {
  std::string draft;          // OffsetA
  std::string soundVelocity;  // SV
  std::string antennaHeight;  // OffsetC
  std::string manualTide;     // TideHt
};

// What the window has to do after one line.
struct GnssLineOutcome {
  // First line since Start or since the receiver fell silent: enable the map
  // timer, colour the GPS box lime and the port monitor white.
  bool startMapTimer = false;
  // The fix quality changed: recolour the GPS box.
  std::optional<TColor> gpsBoxColor;
  // Lines for the message window (an offsets edit that holds no number).
  std::vector<std::string> messages;
};

// GPS box colour for a fix quality: 4 lime, 0 and 1 red, 2 aqua, else yellow.
TColor GpsBoxColorForFixQuality(int fixQuality);

class GnssLineHandler {
 public:
  explicit GnssLineHandler(NavigationState& state) : state_(state) {}

  // line: one trimmed, non-empty receiver line. mapTimerEnabled: the map timer
  // runs now. hiddenOffsets: the offsets edits while that window is hidden,
  // nullptr while it is shown. receiverFixQuality: the receiver's fix quality,
  // which is that of the previous GGA because the receiver decodes the line
  // only after this handler.
  GnssLineOutcome HandleLine(std::string_view line, bool mapTimerEnabled,
                             const OffsetTexts* hiddenOffsets, int receiverFixQuality);

  int LastShownFixQuality() const { return lastShownFixQuality_; }

 private:
  void CopyOffsets(const OffsetTexts& texts, GnssLineOutcome& outcome);
  void ReadGga(std::string_view line);

  NavigationState& state_;
  int lastShownFixQuality_ = 0;
  // One report per edit while it keeps holding a non-number, not one per line.
  std::array<bool, 4> offsetReported_{};
};
