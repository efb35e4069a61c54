// Fuzzes the geodesy program's DXF reader on the shared pair stream: any
// text is read without a hang; the four lists stay parallel, every type is one of the three, feature
// numbers never decrease, and every vertex lies in the bounding box.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfPairStream.h"
#include "fuzz/fuzz_fail.h"
#include "geodarix/files/DxfPairReader.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CadGeometryLists model;
  size_t count = 0;
  try {
    count = ReadDxfEntities(text, model);
  } catch (const DxfStreamError&) {
    return 0;
  }
  if (count != model.CadX.size() || count != model.CadY.size() || count != model.CadType.size() ||
      count != model.CadFeatureId.size())
    Fail("lists differ in length");
  if (count > size / 2) Fail("more vertices than lines");
  int last = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string& type = model.CadType[i];
    if (type != "POINT" && type != "LINE" && type != "POLYGON") Fail("type");
    const int number = StrToInt(model.CadFeatureId[i]);
    if (number < last) Fail("feature numbers go back");
    last = number;
    double x = 0, y = 0;
    if (!TryStrToFloat(model.CadX[i], x) || !TryStrToFloat(model.CadY[i], y)) Fail("vertex text");
    const double slack = 0.0005 * (1 + std::fabs(x) + std::fabs(y));
    if (x < model.CadMinX - slack || x > model.CadMaxX + slack || y < model.CadMinY - slack ||
        y > model.CadMaxY + slack)
      Fail("vertex outside the box");
  }
  return 0;
}
