#pragma once
// The small drawing model of the KMZ DXF tools page: one entry per vertex in
// four parallel lists (x, y, type, feature number, as texts), the bounding box
// of the vertices and the view state of the drawing preview. The DXF import and
// the placemark DXF export fill it, the preview draws it, the drawing KML
// export reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CadGeometryLists {
  std::vector<std::string> CadX;          // easting, three decimals
  std::vector<std::string> CadY;          // northing, three decimals
  std::vector<std::string> CadType;       // "POINT", "LINE" or "POLYGON"
  std::vector<std::string> CadFeatureId;  // feature number, decimal
  // Bounding box from the unrounded values; meaningful only while there are vertices.
  double CadMinX = 0, CadMaxX = 0, CadMinY = 0, CadMaxY = 0;
  // Preview view state.
  double CadZoom = 1.0;
  double CadPanX = 0, CadPanY = 0;  // grid units between the view centre and the box centre
  bool CadPanning = false;
  int CadLastMouseX = 0, CadLastMouseY = 0;
  uint32_t CadLastMiddleTick = 0;

  size_t Count() const { return CadX.size(); }
  // Empties the lists; the box stays until the next vertex sets it anew.
  void Clear();
  // Appends a vertex as three-decimal texts; the first vertex after a Clear
  // sets the box, every later one widens it.
  void AddVertex(double x, double y, const std::string& type, const std::string& featureId);
  void ResetView();
  // Takes over another model's vertices and box; the view stays.
  void ReplaceVertices(CadGeometryLists&& other);
};
