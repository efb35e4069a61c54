#pragma once
// The map's projection of a WGS-84 position onto the survey grid: the datum
// shift to the local datum, then Transverse Mercator or Lambert conformal
// conic, with the grid convergence that turns a true heading into a grid
// heading. The parameter texts are built once per run from the settings
// window's geodetic edits; later edits reach the map after a restart.
#include <string>

// The settings window's geodetic edits, as typed.
struct GeodeticEditTexts {
  std::string semiMajorAxis, flattening, scalePpm;       // edSMA edIF edPPM
  std::string rotationX, rotationY, rotationZ;           // edRX edRY edRZ
  std::string shiftX, shiftY, shiftZ;                    // edSX edSY edSZ
  std::string centralMeridian, referenceLatitude;        // edCM edRL
  std::string scaleFactor, falseEasting, falseNorthing;  // edSF edFE edFN
  std::string lccParallel1, lccParallel2, lccOrigin;     // eLCCSP1 eLCCSP2 eLCCCP
  std::string lccMeridian, lccScaleFactor;               // eLCCM eLCCSF
  std::string lccFalseEasting, lccFalseNorthing;         // eLCCFE eLCCFN
};

struct GridFix {
  double easting = 0;
  double northing = 0;
  double convergence = 0;  // degrees, added to a true heading
};

class MapProjection {
 public:
  bool Built() const { return built_; }
  // Builds the texts and values; a text that is no number raises
  // ConversionError and leaves the projection unbuilt.
  void Build(const GeodeticEditTexts& edits);

  // false (nothing written) when the position cannot be converted; a Lambert
  // position out of the projection's range keeps the previous grid position
  // and still updates the convergence.
  bool ProjectTm(double latitude, double longitude, GridFix& fix) const;
  bool ProjectLambert(double latitude, double longitude, double altitude, bool oneParallel,
                      GridFix& fix) const;

  const std::string& DatumPairParams() const { return datumPairParams_; }
  const std::string& EllipsoidPairParams() const { return ellipsoidPairParams_; }
  const std::string& TmParams() const { return tmParams_; }

 private:
  std::string datumPairParams_, ellipsoidPairParams_, tmParams_;
  // a, f, CM (degrees), RL, k0, FE, FN.
  long double tm_[7] = {};
  // SP1, SP2, origin latitude, CM (radians), k0, FE, FN.
  double lcc_[7] = {};
  bool built_ = false;
};
