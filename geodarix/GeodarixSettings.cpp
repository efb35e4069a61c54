#include "geodarix/GeodarixSettings.h"

#include "platform/IniFile.h"

const std::array<const char*, 23> kTransformedValueKeys = {
    "ECEFLat0",   "ECEFLon0",   "ECEFHei0",   "ECEFX0",   "ECEFY0",     "ECEFZ0",       "DatumTLat1", "DatumTLon1",
    "DatumTHei1", "DatumTLat2", "DatumTLon2", "DatumTHei2", "UTMTLat0", "UTMTLon0",     "UTMTHei0",   "UTMTEasting",
    "UTMTNorthing", "XYZTX1",   "XYZTY1",     "XYZTZ1",   "XYZTX2",     "XYZTY2",       "XYZTZ2"};

namespace {

const std::array<const char*, 6> kAffineKeys = {"A0", "A1", "A2", "B0", "B1", "B2"};
const std::array<const char*, 8> kDatumBoxKeys = {"ECEF_Left",  "ECEF_Right", "DatumTr_Left", "DatumTr_Right",
                                                  "UTMPr_Left", "UTMPr_Right", "XYZTr_Left",  "XYZTr_Right"};

// The ten datum keys with the member each one stores, in file order.
template <typename Datum, typename Visit>
void ForEachDatumKey(Datum& d, Visit visit) {
  visit("DatumName", d.datumName);
  visit("SemiMajorAxis", d.semiMajorAxis);
  visit("InverseFlatening", d.inverseFlattening);
  visit("ScaleDifference", d.scaleDifference);
  visit("XRotation", d.xRotation);
  visit("YRotation", d.yRotation);
  visit("ZRotation", d.zRotation);
  visit("XShift", d.xShift);
  visit("YShift", d.yShift);
  visit("ZShift", d.zShift);
}

}  // namespace

GeodarixSettings ReadGeodarixSettings(const IniFile& ini) {
  GeodarixSettings s;
  auto text = [&](const char* section, const char* key) { return ini.ReadString(section, key, ""); };
  s.affineFileName = text("Affine", "FileName");
  for (size_t k = 0; k < kAffineKeys.size(); ++k) s.affine[k] = text("Affine", kAffineKeys[k]);
  s.similarityFileName = text("Similarity", "FileName");
  s.xOrigin = text("Similarity", "Xso");
  s.yOrigin = text("Similarity", "Yso");
  s.rotation = text("Similarity", "Scale");
  s.scale = text("Similarity", "Rotation");
  ForEachDatumKey(s.blueDatum, [&](const char* key, std::string& value) { value = text("BlueDatum", key); });
  ForEachDatumKey(s.greenDatum, [&](const char* key, std::string& value) { value = text("GreenDatum", key); });
  for (size_t k = 0; k < kDatumBoxKeys.size(); ++k) s.datumBoxes[k] = text("DatumNames", kDatumBoxKeys[k]);
  s.kmzToDxfDatum = text("DatumNames", "KMZtoDXF");
  s.kmzToDxfColor = ini.ReadInteger("DatumNames", "KMZtoDXF_Color", s.kmzToDxfColor);
  s.splitter3Position = ini.ReadInteger("KMZTools", "Splitter3Position", s.splitter3Position);
  for (size_t k = 0; k < kTransformedValueKeys.size(); ++k)
    s.transformedValues[k] = text("TransformedValues", kTransformedValueKeys[k]);
  s.activePageIndex = ini.ReadInteger("PageControl", "ActivePageIndex", 0);
  s.closeToTray = ini.ReadInteger("CloseToTray", "CloseToTray", 0) != 0;
  s.sensorStringFormat = text("Echovane", "SensorStringFormat");
  s.zeroDepthClean = text("Echovane", "ZeroDepthClean");
  s.styleName = text("Theme", "StyleName");
  return s;
}

void WriteGeodarixSettings(IniFile& ini, const GeodarixSettings& s) {
  ini.WriteString("Affine", "FileName", s.affineFileName);
  for (size_t k = 0; k < kAffineKeys.size(); ++k) ini.WriteString("Affine", kAffineKeys[k], s.affine[k]);
  ini.WriteString("Similarity", "FileName", s.similarityFileName);
  ini.WriteString("Similarity", "Xso", s.xOrigin);
  ini.WriteString("Similarity", "Yso", s.yOrigin);
  ini.WriteString("Similarity", "Scale", s.rotation);
  ini.WriteString("Similarity", "Rotation", s.scale);
  ForEachDatumKey(s.blueDatum, [&](const char* key, const std::string& value) {
    ini.WriteString("BlueDatum", key, value);
  });
  ForEachDatumKey(s.greenDatum, [&](const char* key, const std::string& value) {
    ini.WriteString("GreenDatum", key, value);
  });
  for (size_t k = 0; k < kDatumBoxKeys.size(); ++k) ini.WriteString("DatumNames", kDatumBoxKeys[k], s.datumBoxes[k]);
  ini.WriteString("DatumNames", "KMZtoDXF", s.kmzToDxfDatum);
  ini.WriteInteger("DatumNames", "KMZtoDXF_Color", s.kmzToDxfColor);
  ini.WriteInteger("KMZTools", "Splitter3Position", s.splitter3Position);
  ini.WriteString("Theme", "StyleName", s.styleName);
  for (size_t k = 0; k < kTransformedValueKeys.size(); ++k)
    ini.WriteString("TransformedValues", kTransformedValueKeys[k], s.transformedValues[k]);
  ini.WriteString("Echovane", "SensorStringFormat", s.sensorStringFormat);
  ini.WriteString("Echovane", "ZeroDepthClean", s.zeroDepthClean);
  ini.WriteInteger("PageControl", "ActivePageIndex", s.activePageIndex);
}
