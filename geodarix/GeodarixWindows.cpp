#include "geodarix/GeodarixWindows.h"

#include <utility>

#include "geodarix/Globals.h"
#include "geodarix/PrecisionWindowProvider.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/Tfc.h"
#include "geodarix/TformAbout.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/TfSV.h"
#include "geodesy/geodesy.h"

TGeoForm* GeoForm = nullptr;
Tfd* fd = nullptr;
TFormUnits* FormUnits = nullptr;
Tfc* fc = nullptr;
TformAbout* formAbout = nullptr;
TfSV* fSV = nullptr;
TfTMParameters* fTMParameters = nullptr;
TfProgressBar* fProgressBar = nullptr;
TFormOutput* FormOutput = nullptr;

namespace {

// A window is published through its global only while it exists.
template <class Window, class... Args>
void OpenWindow(std::unique_ptr<Window>& owner, Window*& global, Args&&... args) {
  owner = std::make_unique<Window>(std::forward<Args>(args)...);
  global = owner.get();
}

template <class Window>
void CloseWindow(std::unique_ptr<Window>& owner, Window*& global) {
  global = nullptr;
  owner.reset();
}

}  // namespace

GeodarixWindows::GeodarixWindows() {
  // The small windows are children of the main window so they stay above it
  // and open over it; they are destroyed here before it.
  OpenWindow(geoForm_, GeoForm);
  OpenWindow(fd_, fd, GeoForm);
  OpenWindow(formUnits_, FormUnits, GeoForm);
  precision_ = std::make_unique<PrecisionWindowProvider>(FormUnits);
  InstallPrecisionProvider(precision_.get());
  OpenWindow(fc_, fc, GeoForm);
  OpenWindow(formAbout_, formAbout, GeoForm);
  OpenWindow(fSV_, fSV, GeoForm);
  OpenWindow(fTMParameters_, fTMParameters, GeoForm);
  OpenWindow(fProgressBar_, fProgressBar, GeoForm);
}

GeodarixWindows::~GeodarixWindows() {
  // Work on the worker thread reads the precision and the progress window:
  // it ends before they go.
  geoForm_->StopFileWork();
  CloseWindow(fProgressBar_, fProgressBar);
  CloseWindow(fTMParameters_, fTMParameters);
  CloseWindow(fSV_, fSV);
  CloseWindow(formAbout_, formAbout);
  CloseWindow(fc_, fc);
  InstallPrecisionProvider(nullptr);
  precision_.reset();
  CloseWindow(formUnits_, FormUnits);
  CloseWindow(fd_, fd);
  CloseWindow(geoForm_, GeoForm);
}
