#pragma once
// A named group of shapes that the DXF reader keeps to expand its inserts.
#include <QString>
#include <memory>
#include <vector>

#include "sondarix/canvas/model/Shapes.h"

struct TKBlock {
  QString Name;
  double BaseX = 0, BaseY = 0;
  std::vector<std::unique_ptr<TKShape>> Shapes;
};
