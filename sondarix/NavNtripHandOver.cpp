// The NTRIP hand-over of the main window: the menu command that shows the
// NTRIP window and hands it the open GNSS port and the current position.
#include <QAction>
#include <QMenu>

#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/gnss/TfrmNTRIPSettings.h"

void TFNav::BuildNtripCommand(QMenu* menu) {
  TavmorNTRIPClient1 = menu->addAction("Tavmor NTRIP Client...");
  TavmorNTRIPClient1->setObjectName("TavmorNTRIPClient1");
  connect(TavmorNTRIPClient1, &QAction::triggered, this, &TFNav::TavmorNTRIPClient1Click);
}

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
