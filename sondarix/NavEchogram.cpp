// The echogram timer: the echosounder's silence watchdog and one echogram
// sample per tick with new depth data; the commands that open the real-time windows.
#include <QGroupBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfWaterfal.h"

void TFNav::tEchogramTimer() {
  if (!Nav.SensorTimeoutShown && Nav.SensorStartTick != 0) {
    const auto silentFor = [this]() -> uint32_t {
      return GetTickCount() - (Nav.LastSensorTick != 0 ? Nav.LastSensorTick : Nav.SensorStartTick);
    };
    // Silence is judged by the last whole line. A window thread held for
    // seconds (a long save) reads the sounder's telegrams late, and this tick
    // may come before the port's poll: what waits is read first, so a line
    // among it counts. Bytes that never end a line (noise, a sounder ending
    // its telegrams with CR alone) are no telegram and hold nothing back.
    if (silentFor() > 5000 && ZSENSOR) ZSENSOR->PollTimer();
    if (silentFor() > 5000) {
      Nav.SensorTimeoutShown = true;
      if (fWaterfal) fWaterfal->hide();
      Nav.SensorDataSeen = false;
      ZSENSORTimeout();
    }
  }
  if (fWaterfal && fWaterfal->isVisible() && DepthUpdated && ZSENSOR && ZSENSOR->Connected())
    DrawEchogram(Nav.TrueDepthHi, 0.0, 50.0, fWaterfal->DataWidth);
  DepthUpdated = false;
}

void TFNav::DrawEchogram(double depth, double defaultTop, double defaultBottom, int sampleCount) {
  if (!fWaterfal || !fWaterfal->isVisible()) return;
  const int width = fWaterfal->width();
  const int height = fWaterfal->height();
  if (width < 1 || height < 1) return;
  Echogram.Push(depth, sampleCount);
  QImage picture(width, height, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    Echogram.Draw(painter, width, height, sampleCount, defaultTop, defaultBottom);
  }
  fWaterfal->Picture = std::move(picture);
  fWaterfal->update();
}

void TFNav::ZSENSORTimeout() {
  if (FMsg) FMsg->show();
  Nav.NavMessageText = "Sensor TimeOut.";
  if (FMsg) FMsg->Msg->appendPlainText("Sensor TimeOut.");
  AppendAutoEvent("Sensor TimeOut.", EventsLogPath());
  if (fRealtime) {
    fRealtime->SetGroupColor(fRealtime->DepthFrameHi, 255);
    fRealtime->SetGroupColor(fRealtime->DepthFrameLo, 255);
  }
}

void TFNav::Echogram1Click() {
  if (ZSENSOR && ZSENSOR->Connected()) {
    if (fWaterfal) fWaterfal->show();
  } else {
    ShowMessage("Sensor is not connected. Connect sensor to view waterfall.");
  }
}

void TFNav::mRealtimeWindow1Click() {
  if (fRealtime) fRealtime->show();
}

void TFNav::ConnectIconClick() {
  if (FGPS) FGPS->show();
}
