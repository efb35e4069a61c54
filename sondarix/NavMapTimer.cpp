// The map timer of the main window: grid position, convergence and heading of
// the vessel, the status texts, and the map drawing of each tick.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/widgets/Colors.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/survey/MapStatusTexts.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRealtime.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

int LatencyClock() { return StrToIntDef(TimeToStr(Now()), 0); }

// Reads the shape window's edits; an empty edit keeps the previous value. A
// window without the edits gives the designed symbol: two circles of 5 and
// 10 m and an arrow 15 m long and 10 m wide.
void ReadVesselShape(VesselShapeValues& shape) {
  const auto number = [](const char* name, const char* designed, double& target) {
    const std::string text = ControlText(FShape, name, designed);
    if (!text.empty()) target = static_cast<double>(StrToFloat(text));
  };
  const std::string count = ControlText(FShape, "edAmount", "2");
  if (!count.empty()) shape.circleCount = std::max(StrToInt(count), 0);
  number("edInterval", "5", shape.circleInterval);
  number("edRadious", "5", shape.firstRadius);
  number("edLArrow", "5", shape.arrowSide);
  number("edBArrow", "15", shape.arrowBow);
}

// Holds the map's painting while a tick redraws it: emptying the vessel layer
// repaints the map at once, and the map without its vessel would stay on the
// screen (and in a screenshot) until the paint after the tick; the more
// circles the symbol has, the longer. Painting resumes, once, when the map is
// whole again, also when a step of the tick fails.
class MapPaintHeld {
 public:
  explicit MapPaintHeld(QWidget* map) : map_(map) { map_->setUpdatesEnabled(false); }
  ~MapPaintHeld() { map_->setUpdatesEnabled(true); }
  MapPaintHeld(const MapPaintHeld&) = delete;
  MapPaintHeld& operator=(const MapPaintHeld&) = delete;

 private:
  QWidget* map_;
};

void SetPanel(QStatusBar* bar, QLabel* panel, const std::string& text) {
  panel->setText(Q(text));
  panel->setFixedWidth(QFontMetrics(bar->font()).horizontalAdvance(panel->text()) + 20);
}

}  // namespace

void TFNav::tMapTimer() {
  try {
    MapTick();
    mapErrorShown_.clear();
  } catch (const ConversionError& error) {
    // The same settings fail again at every tick until they are corrected.
    if (mapErrorShown_ == error.what()) return;
    mapErrorShown_ = error.what();
    throw;
  }
}

void TFNav::MapTick() {
  const bool measureLatency = fLatency && fLatency->isVisible();
  const int latencyStart = measureLatency ? LatencyClock() : 0;
  if (frmNTRIPSettings)
    frmNTRIPSettings->SetVesselPosition(Nav.CurrentLatitude, Nav.CurrentLongitude, Nav.CurrentAltitude);

  const int fixQuality = ZGPS1->GetFixQuality();
  const int satellites = ZGPS1->GetSatellites();
  const bool offsetsVisible = Offsets && Offsets->isVisible();
  const std::string tideText = offsetsVisible ? "-" : FloatToStrF(Nav.RtkTide, ffFixed, 15, 2);
  if (fRealtime) {
    fRealtime->Fixed->setText(Q(IntToStr(fixQuality)));
    fRealtime->LAntennaH->setText(Q(FloatToStrF(Nav.RtkAntennaHeight, ffFixed, 15, 2)));
    fRealtime->LTideHt->setText(Q(tideText));
    fRealtime->SatelliteLabel->setText(Q(IntToStr(satellites)));
  }
  Nav.NavGGAFixQuality = fixQuality;
  StatusLineValues status;
  status.fixQuality = fixQuality;
  status.speedCaption = fRealtime ? fRealtime->Speed->text().toStdString() : "";
  status.satellites = satellites;
  status.antennaHeight = Nav.RtkAntennaHeight;
  status.tideText = tideText;
  status.echosounderEnabled = FGPS && FGPS->SensorEnabled->isChecked();
  status.trueDepthHi = Nav.TrueDepthHi;
  status.noValidPosition = Nav.NavNoValidPosition;
  Nav.NavGGAStatusText = StatusLine(status);

  const GridProjection projection = FGPS ? ChosenProjection(*FGPS) : GridProjection::TransverseMercator;
  const bool lambert = projection != GridProjection::TransverseMercator;
  if (!MapGrid.Built(projection) && FGPS) {
    MapGrid.Build(GeodeticEdits(*FGPS), GeodeticEdits(*FGPS, true), projection);
    MapDatumPairParams = MapGrid.DatumPairParams();
    Nav.MapEllipsoidPairParams = MapGrid.EllipsoidPairParams();
    Nav.MapTmParams = MapGrid.TmParams();
  }
  ReadVesselShape(VesselShape);

  // Without a fix there is nothing to place: projecting latitude 0,
  // longitude 0 would pan the map thousands of kilometres away and seed the
  // track there.
  if (!Nav.HasFix() || !MapGrid.Built(projection)) {
    // Only the status box changed.
    if (fcad) fcad->update();
    return;
  }

  GridFix fix{Nav.GridEasting, Nav.GridNorthing, Nav.GridConvergence};
  const bool converted = ProjectNewestFix(fix);
  if (!lambert || converted) Nav.GridConvergence = fix.convergence;
  if (!converted) return;
  Nav.GridEasting = fix.easting;
  Nav.GridNorthing = fix.northing;
  if (fix.positionWritten) Nav.GridPositionSinceStart = true;

  const bool gyro = FGPS && FGPS->GyroEnabled->isChecked();
  Nav.VesselHeading =
      (gyro ? Nav.CurrentHeading : static_cast<double>(ZGPS1->GetCourse())) + Nav.GridConvergence;

  MapDrawingSteps(fixQuality);

  if (measureLatency) {
    LatencyCurrent = LatencyClock() - latencyStart;
    ++LatencySamples;
    fLatency->eCurrentLatency->setText(Q(IntToStr(LatencyCurrent)));
    LatencyAverage = ((LatencySamples - 1) * LatencyAverage + LatencyCurrent) / LatencySamples;
    fLatency->eLatencyAveraged->setText(Q(FloatToStrF(LatencyAverage, ffFixed, 15, 1)));
  }
}

bool TFNav::ProjectNewestFix(GridFix& fix) const {
  const GridProjection projection = FGPS ? ChosenProjection(*FGPS) : GridProjection::TransverseMercator;
  if (!MapGrid.Built(projection)) return false;
  return projection == GridProjection::TransverseMercator
             ? MapGrid.ProjectTm(Nav.CurrentLatitude, Nav.CurrentLongitude, fix)
             : MapGrid.ProjectLambert(Nav.CurrentLatitude, Nav.CurrentLongitude, Nav.CurrentAltitude,
                                      projection == GridProjection::LambertOneParallel, fix);
}

QPointF TFNav::NewestFixOnGrid() const {
  GridFix fix{Nav.GridEasting, Nav.GridNorthing, Nav.GridConvergence};
  if (Nav.HasFix() && ProjectNewestFix(fix) && fix.positionWritten) return {fix.easting, fix.northing};
  return {Nav.GridEasting, Nav.GridNorthing};
}

int32_t TFNav::VesselLayer() {
  if (Nav.VesselLayerId < 0 || fcad->LayerFindByName("~~Tavmor Vessel") != Nav.VesselLayerId)
    OpenWorkingLayers(fcad);
  return Nav.VesselLayerId;
}

void TFNav::MapDrawingSteps(int fixQuality) {
  const double E = Nav.GridEasting;
  const double N = Nav.GridNorthing;
  const bool placed = E != 0 || N != 0;
  const MapPaintHeld held(fcad);

  if (Nav.MapFollowsVessel)
    fcad->WorldPan(E - (fcad->WorldLeft + fcad->WorldRight) / 2,
                   N - (fcad->WorldTop + fcad->WorldBottom) / 2);
  else
    fcad->Refresh();

  const int32_t vessel = VesselLayer();
  fcad->CadClearShapes(vessel);
  if (placed) {
    fcad->SetLayerPenFg(vessel, ControlColor(Navset, "VesselColor", clRed));
    fcad->SetLayerPenWidth(vessel, StrToInt(ControlText(Navset, "VesselWidth", "2")));
    const VesselSymbolGeometry symbol = MakeVesselSymbol(E, N, Nav.VesselHeading, VesselShape);
    for (const auto& line : symbol.lines)
      fcad->DrawLine(line[0].x, line[0].y, line[1].x, line[1].y, vessel);
    for (double radius : symbol.radii) fcad->DrawCircle(E, N, radius, vessel);
  }

  if (sStatusBar && StatusPanels.size() >= 3) {
    if (!SelectionTextShowing())
      SetPanel(sStatusBar, StatusPanels[0], GeographicPanelText(Nav.CurrentLatitude, Nav.CurrentLongitude));
    SetPanel(sStatusBar, StatusPanels[1], GridPanelText(E, N));
  }

  const double spacing = static_cast<double>(StrToFloat(ControlText(Navset, "TrackDistance", "20")));
  if (const auto segment = Track.Step(E, N, spacing)) {
    const TrackKind kind = TrackKindForFixQuality(fixQuality);
    const int32_t layer = fcad->LayerFindByName(TrackLayerName(kind));
    if (layer >= 0) {
      const TColor color = kind == TrackKind::Fix     ? ControlColor(Navset, "ColorTracklines1", clLime)
                           : kind == TrackKind::Float ? ControlColor(Navset, "ColorTracklines0", clYellow)
                                                      : TColor(255);
      fcad->SetLayerPenFg(layer, color);
      fcad->SetLayerPenWidth(layer, StrToInt(ControlText(Navset, "TrackWidth", "2")));
      if (ControlChecked(Navset, "cLineOrDot", true))
        fcad->DrawLine(segment->fromEasting, segment->fromNorthing, segment->toEasting,
                       segment->toNorthing, layer);
      else
        fcad->DrawPoint(segment->fromEasting, segment->fromNorthing, layer);
    }
  }

  if (DisplaySettings.ShowDepthLabels && Nav.TrueDepthHi > 0 && placed) {
    fcad->SetDepthLabelSettings(DisplaySettings.ShowDepthLabels, DisplaySettings.DepthLabelSpacing,
                                DisplaySettings.DepthLabelFontName, DisplaySettings.DepthLabelFontSize,
                                DisplaySettings.DepthLabelColor);
    fcad->AddDepthLabel(E, N, Nav.TrueDepthHi);
  }

  if (FGPS && FGPS->SensorEnabled->isChecked()) {
    // The frame's own state: the real-time window is hidden until it is first
    // opened and through the whole full-screen view.
    const bool lowShown = fRealtime && !fRealtime->DepthFrameLo->isHidden();
    fcad->SetCurrentDepth(Nav.TrueDepthHi, lowShown ? Nav.TrueDepthLo : 0, true);
  }
  fcad->SetCurrentSpeed(Nav.CurrentSpeedKnots, true);
}
