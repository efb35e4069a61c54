#pragma once
// The geodesy program's settings in <exe>.INI: what the main window and the
// datum definition window restore at their first showing and store at every
// close request. Plain data and two functions; the window copies its controls
// into and out of this structure. [UTM] belongs to the TM parameters window.
#include <array>
#include <string>

class IniFile;

struct GeodarixDatumSettings {
  std::string datumName, semiMajorAxis, inverseFlattening, scaleDifference;
  std::string xRotation, yRotation, zRotation, xShift, yShift, zShift;
};

struct GeodarixSettings {
  // [Affine]: control-point file and the labels A0, A1, A2, B0, B1, B2.
  std::string affineFileName;
  std::array<std::string, 6> affine;
  // [Similarity]: control-point file and the labels aa0, aa1, bb0 (rotation
  // in degrees), bb1 (scale factor). The keys "Scale" and "Rotation" are
  // crosswise to their contents: "Scale" holds the rotation, "Rotation" the scale.
  std::string similarityFileName;
  std::string xOrigin, yOrigin, rotation, scale;
  // [BlueDatum] (datum A) and [GreenDatum] (datum B).
  GeodarixDatumSettings blueDatum, greenDatum;
  // [DatumNames]: Datum1 .. Datum8, eDatum7 and its colour.
  std::array<std::string, 8> datumBoxes;
  std::string kmzToDxfDatum;
  int kmzToDxfColor = static_cast<int>(0xFF000005u);  // the system window colour
  // [KMZTools]
  int splitter3Position = 444;
  // [TransformedValues], in key order (see kTransformedValueKeys).
  std::array<std::string, 23> transformedValues;
  // [PageControl]
  int activePageIndex = 0;
  // [CloseToTray]: read at the first showing, written only by its menu item.
  bool closeToTray = false;
  // [Echovane]
  std::string sensorStringFormat, zeroDepthClean;
  // [Theme]: read at program start, written at every close request.
  std::string styleName;
};

extern const std::array<const char*, 23> kTransformedValueKeys;

// Every setting of the first showing; missing keys give the defaults above.
GeodarixSettings ReadGeodarixSettings(const IniFile& ini);

// The close request's keys in their fixed order ([CloseToTray] and [UTM] are
// not among them). Throws IniFileError at the first write that fails.
void WriteGeodarixSettings(IniFile& ini, const GeodarixSettings& settings);
