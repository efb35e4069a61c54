#pragma once
// File > Import... on the program's windows with scripted dialogs: the
// settings window holds ED50 with Transverse Mercator zone 27 (central
// meridian 27), as a survey on the Marmara coast would.
#include <QCoreApplication>
#include <QLineEdit>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "ProgramWindowsTest.h"
#include "sondarix/windows/TFGPS.h"

namespace sondarix_test {

// One placemark with a point and a line, both labelled "Quay".
inline const char* const kQuayKml =
    "<kml><Document><Placemark><name>Quay</name><MultiGeometry>"
    "<Point><coordinates>27.5,41.0</coordinates></Point>"
    "<LineString><coordinates>27.5,41.0 27.6,41.1</coordinates></LineString>"
    "</MultiGeometry></Placemark></Document></kml>";

// A drawing of `placemarks` named lines of ten vertices each over the survey
// area (about 300 bytes a placemark).
inline void WriteLargeKml(const std::string& path, long placemarks) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>Harbour</name>\n";
  char vertex[64];
  for (long i = 0; i < placemarks; ++i) {
    out << "<Placemark><name>Pier " << i << "</name><LineString><coordinates>";
    for (int j = 0; j < 10; ++j) {
      std::snprintf(vertex, sizeof vertex, "%s%.7f,%.7f,0", j ? " " : "",
                    28.9 + static_cast<double>(i % 1000) * 0.0002 + j * 0.00001,
                    40.95 + static_cast<double>(i / 1000) * 0.0001 + j * 0.000005);
      out << vertex;
    }
    out << "</coordinates></LineString></Placemark>\n";
  }
  out << "</Document></kml>\n";
}

// A DXF drawing of `count` short lines, 1000 to a row, and a text file of as
// many points with heights, around (500000, 4500000).
inline std::string LargeDxf(int count) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < count; ++i) {
    const std::string x = std::to_string(500000 + i % 1000), y = std::to_string(4500000 + i / 1000);
    dxf += "0\nLINE\n8\n0\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y + ".5\n";
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}
inline std::string LargeXyz(int count) {
  std::string xyz;
  for (int i = 0; i < count; ++i)
    xyz += std::to_string(500000 + i % 1000) + " " + std::to_string(4500000 + i / 1000) + " -12.5\n";
  return xyz;
}

// The shapes of type `typeCode` on the main window's layer `layer`.
inline long ShapesOfTypeOnLayer(const char* layer, int32_t typeCode) {
  const TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t id = canvas.LayerFindByName(layer);
  long count = 0;
  for (const auto& shape : canvas.Shapes) count += shape->LayerId == id && shape->TypeCode == typeCode;
  return count;
}

// The lines and the names that a drawing of WriteLargeKml put on the main
// window's layer `layer`: one each for every placemark.
struct DrawnPlacemarks {
  long lines = 0, names = 0;
};
inline DrawnPlacemarks PlacemarksOnLayer(const char* layer) {
  return {ShapesOfTypeOnLayer(layer, stPolyline), ShapesOfTypeOnLayer(layer, stText)};
}

// The points and their height labels that a text-point file put on the main
// window's layer `layer`: one each for every point.
struct DrawnPoints {
  long points = 0, heights = 0;
};
inline DrawnPoints PointsOnLayer(const char* layer) {
  return {ShapesOfTypeOnLayer(layer, stPoint), ShapesOfTypeOnLayer(layer, stText)};
}

// What a command that would change the map answers while `file` is imported.
inline std::string RefusalDuringImport(const std::string& file) {
  return file + " is still being imported. Please wait until the import has finished.";
}

struct ImportTest : ProgramWindowsTest {
  void SetUp() override {
    StartWindows();
    const std::pair<QLineEdit*, const char*> edits[] = {
        {FGPS->edSMA, "6378388"}, {FGPS->edIF, "0.00336700336700337"},  {FGPS->edPPM, "0"},      {FGPS->edRX, "0"},
        {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},    {FGPS->edSX, "-87"},     {FGPS->edSY, "-98"},
        {FGPS->edSZ, "-121"},     {FGPS->edCM, "27"},   {FGPS->edRL, "0"},       {FGPS->edSF, "0.9996"},
        {FGPS->edFE, "500000"},   {FGPS->edFN, "0"}};
    for (const auto& [edit, text] : edits) edit->setText(text);
    FGPS->cbUseLCCProjection->setChecked(false);
    // The import runs the event loop while it reads; what the windows'
    // start-up left pending is handled first, as in the running program.
    QCoreApplication::processEvents();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = box.Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void Import(const std::string& path) {
    Dialogs().QueueFile(QString::fromStdString(path));
    FNav->Import1Click();
  }
  std::string LastMessage() { return Dialogs().Calls().back().text.toStdString(); }
};

}  // namespace sondarix_test
