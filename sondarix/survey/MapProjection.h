#pragma once
// The map's projection of a WGS-84 position onto the survey grid: the datum
// shift to the local datum, then Transverse Mercator or Lambert conformal
// conic, with the grid convergence that turns a true heading into a grid
// heading. The parameters are read once per run from the settings window's
// geodetic edits, those of each projection at its first use, so an edit of the
// projection not in use never stops the map; later edits reach the map after
// a restart.
#include <string>

#include "geodesy/TransverseMercatorSeries.h"

class LambertConformalConic;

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

// The map's projection: Transverse Mercator, or Lambert conformal conic with
// two standard parallels, or with one ("Use Lambert 1"), which reads neither
// standard parallel box: the page disables them for it.
enum class GridProjection { TransverseMercator, Lambert, LambertOneParallel };

// Whether an empty ellipsoid box passes: the settings of a fresh install are
// saved with an empty page, but nothing can be surveyed on one.
enum class EmptyEllipsoidBoxes { Pass, Refused };

// Refuses a local ellipsoid that the map cannot work with, the semi-major
// axis box before the flattening box: a text that is no finite number (a
// decimal comma, "nan", "inf", "1/298.257223563"), a semi-major axis outside
// 6350000 to 6400000 m, or a flattening below 0 or of 1 or more (the inverse
// flattening typed in its place, say). With any of them the map would place no
// fix and write no record, without a word. Throws ConversionError naming the
// edit by its caption (captions holds the captions in the same fields) and
// the form the box takes.
void CheckLocalEllipsoid(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                         EmptyEllipsoidBoxes empty);

struct GridFix {
  double easting = 0;
  double northing = 0;
  double convergence = 0;  // degrees, added to a true heading
  bool positionWritten = false;  // easting and northing are this position's
};

class MapProjection {
 public:
  bool Built(GridProjection projection) const;
  // Reads the edits that the projection uses: the ellipsoid and datum shift,
  // then the projection's own, each at its first use in the run (the
  // standard parallels at the first use of the two-parallel Lambert). An
  // empty box, or a text that is no finite number, in the ellipsoid, the
  // datum shift or the projection's boxes, raises ConversionError naming the
  // edit by its caption (captions holds the captions in the same fields) and
  // saying what the box takes, and leaves the projection unbuilt; so does an
  // ellipsoid CheckLocalEllipsoid refuses.
  void Build(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
             GridProjection projection);

  // false (nothing written) when the position cannot be converted; a Lambert
  // position out of the projection's range keeps the previous grid position
  // and still updates the convergence. Each projects with the projection
  // Built for it: the two-parallel Lambert (oneParallel false) needs its own
  // build, since a one-parallel build reads no standard parallel.
  bool ProjectTm(double latitude, double longitude, GridFix& fix) const;
  // The grid position of ProjectTm alone, without the convergence.
  bool GridPositionTm(double latitude, double longitude, double& easting, double& northing) const;
  bool ProjectLambert(double latitude, double longitude, double altitude, bool oneParallel,
                      GridFix& fix) const;
  // The Lambert projection's first step: the position on the local datum, in
  // degrees; false when the datum shift cannot convert it.
  bool LocalGeographic(double latitude, double longitude, double altitude, double& localLatitude,
                       double& localLongitude) const;
  // Installs the Lambert projection as built in `module`: for work on other
  // threads, which projects with a module of its own instead of the
  // program's one.
  void SetUpLambert(LambertConformalConic& module, bool oneParallel) const;

  const std::string& DatumPairParams() const { return datumPairParams_; }
  const std::string& EllipsoidPairParams() const { return ellipsoidPairParams_; }
  const std::string& TmParams() const { return tmParams_; }

 private:
  std::string datumPairParams_, ellipsoidPairParams_, tmParams_;
  // a, f (from the first build), CM (degrees), RL, k0, FE, FN.
  long double tm_[7] = {};
  // SP1, SP2, origin latitude, CM (radians), k0, FE, FN.
  double lcc_[7] = {};
  // lcc_ from the origin latitude on (both Lambert variants), and its standard parallels.
  bool lambertBuilt_ = false;
  bool parallelsBuilt_ = false;
  // The projection's setting as the TM step reads it from tmParams_ and
  // ellipsoidPairParams_, read once; false where that step would fail.
  geodesy_detail::TmSetting surveyTm_;
  bool surveyTmRead_ = false;
  bool tmBuilt_ = false;
};
