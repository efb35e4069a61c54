#pragma once
// Geodetic edits of an ED50 survey (International ellipsoid, a three-shift
// datum, TM zone at 27 E and a two-parallel Lambert at 28 E) that the PROJ
// pipelines of the projection tests reproduce.
#include "sondarix/survey/MapProjection.h"

inline GeodeticEditTexts Ed50() {
  GeodeticEditTexts e;
  e.semiMajorAxis = "6378388";
  e.flattening = "0.00336700336700337";
  e.scalePpm = e.rotationX = e.rotationY = e.rotationZ = "0";
  e.shiftX = "-87";
  e.shiftY = "-98";
  e.shiftZ = "-121";
  e.centralMeridian = "27";
  e.referenceLatitude = "0";
  e.scaleFactor = "0.9996";
  e.falseEasting = "500000";
  e.falseNorthing = "0";
  e.lccParallel1 = "39";
  e.lccParallel2 = "42";
  e.lccOrigin = "40";
  e.lccMeridian = "28";
  e.lccScaleFactor = "0.9999";
  e.lccFalseEasting = "1000000";
  e.lccFalseNorthing = "200000";
  return e;
}
