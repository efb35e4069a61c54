#include "geodarix/GeodarixWindows.h"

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

GeodarixWindows::GeodarixWindows() {
  // The small windows are children of the main window so they stay above it
  // and open over it; they are destroyed here before it.
  geoForm_ = std::make_unique<TGeoForm>();
  GeoForm = geoForm_.get();
  fd_ = std::make_unique<Tfd>(GeoForm);
  fd = fd_.get();
  formUnits_ = std::make_unique<TFormUnits>(GeoForm);
  FormUnits = formUnits_.get();
  precision_ = std::make_unique<PrecisionWindowProvider>(FormUnits);
  InstallPrecisionProvider(precision_.get());
  fc_ = std::make_unique<Tfc>(GeoForm);
  fc = fc_.get();
  formAbout_ = std::make_unique<TformAbout>(GeoForm);
  formAbout = formAbout_.get();
  fSV_ = std::make_unique<TfSV>(GeoForm);
  fSV = fSV_.get();
  fTMParameters_ = std::make_unique<TfTMParameters>(GeoForm);
  fTMParameters = fTMParameters_.get();
  fProgressBar_ = std::make_unique<TfProgressBar>(GeoForm);
  fProgressBar = fProgressBar_.get();
}

GeodarixWindows::~GeodarixWindows() {
  fProgressBar = nullptr;
  fProgressBar_.reset();
  fTMParameters = nullptr;
  fTMParameters_.reset();
  fSV = nullptr;
  fSV_.reset();
  formAbout = nullptr;
  formAbout_.reset();
  fc = nullptr;
  fc_.reset();
  InstallPrecisionProvider(nullptr);
  precision_.reset();
  FormUnits = nullptr;
  formUnits_.reset();
  fd = nullptr;
  fd_.reset();
  GeoForm = nullptr;
  geoForm_.reset();
}
