#pragma once
// The windows that exist for the whole run of the geodesy program. Handlers of
// one window reach another through these pointers; GeodarixWindows owns them.
class TGeoForm;
class Tfd;
class TFormUnits;
class Tfc;
class TformAbout;
class TfSV;
class TfTMParameters;
class TfProgressBar;
class TFormOutput;

extern TGeoForm* GeoForm;
extern Tfd* fd;
extern TFormUnits* FormUnits;
extern Tfc* fc;
extern TformAbout* formAbout;
extern TfSV* fSV;
extern TfTMParameters* fTMParameters;
extern TfProgressBar* fProgressBar;
// The report window of the estimation that is running, if any.
extern TFormOutput* FormOutput;
