#pragma once
// Creates the windows that live for the whole run, in the program's order
// (main window, datum definition, precision, clipboard, About, sound-velocity
// table, TM parameters, progress), publishes them through the globals,
// installs the precision window as the geodesy core's output precision, and
// destroys them in reverse order.
#include <memory>

#include "geodarix/Globals.h"

class PrecisionWindowProvider;

class GeodarixWindows {
 public:
  GeodarixWindows();
  ~GeodarixWindows();
  GeodarixWindows(const GeodarixWindows&) = delete;
  GeodarixWindows& operator=(const GeodarixWindows&) = delete;

  TGeoForm& MainWindow() const { return *geoForm_; }

 private:
  std::unique_ptr<TGeoForm> geoForm_;
  std::unique_ptr<Tfd> fd_;
  std::unique_ptr<TFormUnits> formUnits_;
  std::unique_ptr<PrecisionWindowProvider> precision_;
  std::unique_ptr<Tfc> fc_;
  std::unique_ptr<TformAbout> formAbout_;
  std::unique_ptr<TfSV> fSV_;
  std::unique_ptr<TfTMParameters> fTMParameters_;
  std::unique_ptr<TfProgressBar> fProgressBar_;
};
