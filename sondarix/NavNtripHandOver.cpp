// The NTRIP hand-over of the main window: the Window menu command that shows the
// NTRIP window and hands it the open GNSS port and the current position.

#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"

void TFNav::TavmorNTRIPClient1Click() {
  if (!frmNTRIPSettings) {
    NtripWindow = std::make_unique<TfrmNTRIPSettings>(this);
    frmNTRIPSettings = NtripWindow.get();
  }
  if (ZGPS1 && ZGPS1->Connected()) {
    frmNTRIPSettings->SetGPSPort(ZGPS1->Sink(), TTavmorSerialGPS::PortName(ZGPS1->Port));
    frmNTRIPSettings->SetVesselPosition(static_cast<double>(ZGPS1->GetLatitude()),
                                        static_cast<double>(ZGPS1->GetLongitude()),
                                        static_cast<double>(ZGPS1->GetAltitude()));
  }
  frmNTRIPSettings->show();
}
