// Survey events: numbered marks at the vessel's grid position, counted on
// across program starts and recorded in the day's Events.log.
#include <QLabel>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/FileAppend.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/EventRecord.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TfRealtime.h"

void TFNav::btEventAddClick() {
  IniFile ini(Paths::IniPath());
  const int number = ini.ReadInteger("EVENTS", "Event Number", 0) + 1;
  // The label and the record mark where the vessel is now, not where the last map tick saw it.
  const QPointF grid = NewestFixOnGrid();
  fcad->AddEventLabel(grid.x(), grid.y(), number);
  ini.WriteInteger("EVENTS", "Event Number", number);

  EventValues values;
  values.number = number;
  values.dateTime = DateTimeToStr(Now());
  values.easting = grid.x();
  values.northing = grid.y();
  values.depthHiText = fRealtime ? fRealtime->lDepthHi->text().toStdString() : "---";
  values.depthLoText = fRealtime ? fRealtime->lDepthLo->text().toStdString() : "---";
  values.heading = Nav.VesselHeading;
  const std::string path = EventsLogPath();
  if (!AppendBytes(path, EventRecordText(values)))
    ShowMessage(QString::fromStdString("Event " + IntToStr(number) +
                                       " could not be written to " + path));
}

void TFNav::btEventResetClick() {
  if (MessageDlg("Event ID will restart from 1 again. Continue?", TMsgDlgType::mtWarning, mbYesNo) != mrYes)
    return;
  IniFile(Paths::IniPath()).WriteInteger("EVENTS", "Event Number", 0);
  AppendAutoEvent("Event number was reset.", EventsLogPath());
}
