#include "geodarix/files/CadGeometryLists.h"

#include <algorithm>
#include <utility>

#include "platform/FixedPointText.h"

void CadGeometryLists::Clear() {
  CadX.clear();
  CadY.clear();
  CadType.clear();
  CadFeatureId.clear();
}

void CadGeometryLists::AddVertex(double x, double y, const std::string& type, const std::string& featureId) {
  if (CadX.empty()) {
    CadMinX = CadMaxX = x;
    CadMinY = CadMaxY = y;
  } else {
    CadMinX = std::min(CadMinX, x);
    CadMaxX = std::max(CadMaxX, x);
    CadMinY = std::min(CadMinY, y);
    CadMaxY = std::max(CadMaxY, y);
  }
  CadX.push_back(FixedPointText(x, 3));
  CadY.push_back(FixedPointText(y, 3));
  CadType.push_back(type);
  CadFeatureId.push_back(featureId);
}

void CadGeometryLists::ResetView() {
  CadZoom = 1.0;
  CadPanX = 0;
  CadPanY = 0;
}

void CadGeometryLists::ReplaceVertices(CadGeometryLists&& other) {
  CadX = std::move(other.CadX);
  CadY = std::move(other.CadY);
  CadType = std::move(other.CadType);
  CadFeatureId = std::move(other.CadFeatureId);
  CadMinX = other.CadMinX;
  CadMaxX = other.CadMaxX;
  CadMinY = other.CadMinY;
  CadMaxY = other.CadMaxY;
}
