#include "sondarix/survey/GnssLineHandler.h"

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

constexpr std::string_view kHdtTemplate = "%*7s %lf";
constexpr std::string_view kRmcTemplate = "%*6s,%*lf,%*1s,%*lf,%*1s,%*lf,%*1s,%lf";
constexpr std::string_view kVtgTemplate = "%*6s,%*lf,%*1s,%*lf,%*1s,%lf";
constexpr std::string_view kGgaTemplate =
    "%*6s,%lf,%*lf,%*1s,%*lf,%*1s,%d,%*d,%*lf,%lf,%*1s,%lf";

bool Contains(std::string_view line, std::string_view kind) {
  return line.find(kind) != std::string_view::npos;
}

// A speed field that does not scan gives 0; a negative speed is ignored.
void ReadSpeed(std::string_view line, std::string_view templ, double& speedKnots) {
  double value = 0;
  ScanTemplate(line, templ, {&value});
  if (value >= 0) speedKnots = value;
}

}  // namespace

TColor GpsBoxColorForFixQuality(int fixQuality) {
  switch (fixQuality) {
    case 4: return clLime;
    case 0:
    case 1: return clRed;
    case 2: return clAqua;
    default: return clYellow;
  }
}

GnssLineOutcome GnssLineHandler::HandleLine(std::string_view line, bool mapTimerEnabled,
                                            const OffsetTexts* hiddenOffsets,
                                            int receiverFixQuality) {
  GnssLineOutcome outcome;
  outcome.startMapTimer = !mapTimerEnabled && state_.GpsStartTick != 0;

  if (Contains(line, "HDT")) {
    double heading = 0;
    if (ScanTemplate(line, kHdtTemplate, {&heading}) == 1) state_.CurrentHeading = heading;
  }
  if (Contains(line, "RMC")) ReadSpeed(line, kRmcTemplate, state_.CurrentSpeedKnots);
  if (Contains(line, "VTG")) ReadSpeed(line, kVtgTemplate, state_.CurrentSpeedKnots);
  if (hiddenOffsets) CopyOffsets(*hiddenOffsets, outcome);
  if (Contains(line, "GGA")) ReadGga(line);

  if (receiverFixQuality != lastShownFixQuality_)
    outcome.gpsBoxColor = GpsBoxColorForFixQuality(receiverFixQuality);
  lastShownFixQuality_ = receiverFixQuality;
  return outcome;
}

void GnssLineHandler::CopyOffsets(const OffsetTexts& texts, GnssLineOutcome& outcome) {
  struct Field {
    const std::string& text;
    double& target;
    const char* label;
  };
  const std::array<Field, 4> fields{{
      {texts.draft, state_.TransducerDraft, "Draft"},
      {texts.soundVelocity, state_.SoundVelocity, "Sound Velocity"},
      {texts.antennaHeight, state_.AntennaHeight, "Antenna Height"},
      {texts.manualTide, state_.ManualTide, "Tide Height"},
  }};
  for (size_t i = 0; i < fields.size(); ++i) {
    double value = 0;
    if (TryStrToFloat(fields[i].text, value)) {
      fields[i].target = value;
      offsetReported_[i] = false;
    } else if (!offsetReported_[i]) {
      offsetReported_[i] = true;
      outcome.messages.push_back(std::string("Offsets: ") + fields[i].label + " '" +
                                 fields[i].text +
                                 "' is not a valid floating point value; the previous value is kept");
    }
  }
}

void GnssLineHandler::ReadGga(std::string_view line) {
  double time = 0, altitude = 0, geoidSeparation = 0;
  int quality = 0;
  const int n = ScanTemplate(line, kGgaTemplate, {&time, &quality, &altitude, &geoidSeparation});
  state_.NavNoValidPosition = n < 2 || time == 0;
  if (quality != 4 || n < 3) return;
  state_.RtkAntennaHeight = n == 4 ? altitude + geoidSeparation : altitude;
  state_.RtkTide = state_.RtkAntennaHeight - state_.AntennaHeight;
}
