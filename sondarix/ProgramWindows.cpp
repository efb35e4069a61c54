#include "sondarix/ProgramWindows.h"

#include "sondarix/TFNav.h"
#include "sondarix/gnss/TfRTCMParsing.h"
#include "sondarix/gnss/TfrmNTRIPSettings.h"
#include "sondarix/settings/TFGPS.h"
#include "sondarix/settings/TFMsg.h"
#include "sondarix/settings/TFShape.h"
#include "sondarix/settings/TNavset.h"
#include "sondarix/settings/TOffsets.h"
#include "sondarix/settings/TfJoystick.h"
#include "sondarix/settings/TfLatency.h"
#include "sondarix/settings/TfRealtime.h"
#include "sondarix/settings/TfRunline1.h"
#include "sondarix/settings/TfSVP.h"
#include "sondarix/settings/TfSVPGraph.h"
#include "sondarix/settings/TfTheme.h"
#include "sondarix/settings/TfWaterfal.h"
#include "sondarix/settings/TformAbout.h"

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

ProgramWindows::~ProgramWindows() { DestroyAll(); }

void ProgramWindows::DestroyAll() {
  while (!windows_.empty()) {
    windows_.back().clearGlobal();
    windows_.back().window.reset();
    windows_.pop_back();
  }
}
