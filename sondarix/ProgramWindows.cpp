#include "sondarix/ProgramWindows.h"

#include <QCoreApplication>

#include "platform/widgets/Dialogs.h"

#include "sondarix/TFNav.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TformAbout.h"

template <class Window, Window** Global>
void ProgramWindows::Create() {
  windows_.push_back({std::make_unique<Window>(), [] { *Global = nullptr; }});
  *Global = static_cast<Window*>(windows_.back().window.get());
}

ProgramWindows::ProgramWindows() {
  try {
    Create<TFNav, &FNav>();
    Create<TNavset, &Navset>();
    Create<TFShape, &FShape>();
    Create<TFGPS, &FGPS>();
    Create<TfRealtime, &fRealtime>();
    Create<TFMsg, &FMsg>();
    Create<TOffsets, &Offsets>();
    Create<TformAbout, &formAbout>();
    Create<TfSVP, &fSVP>();
    Create<TfRunline1, &fRunline1>();
    Create<TfLatency, &fLatency>();
    Create<TfWaterfal, &fWaterfal>();
    Create<TfTheme, &fTheme>();
    Create<TfJoystick, &fJoystick>();
    Create<TfSVPGraph, &fSVPGraph>();
    Create<TfrmNTRIPSettings, &frmNTRIPSettings>();
    Create<TfRTCMParsing, &fRTCMParsing>();
  } catch (...) {
    DestroyAll();
    throw;
  }
}

ProgramWindows::~ProgramWindows() {
  // Windows store their placements and settings while they are destroyed
  // (the NTRIP window in its destructor): a restarted instance that started
  // earlier would read the settings of before.
  const bool restart = FNav && FNav->RestartRequested;
  DestroyAll();
  if (restart) Dialogs().StartProgram(QCoreApplication::applicationFilePath(), {});
}

void ProgramWindows::DestroyAll() {
  while (!windows_.empty()) {
    windows_.back().clearGlobal();
    windows_.back().window.reset();
    windows_.pop_back();
  }
}
