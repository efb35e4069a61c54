#include "geodarix/files/DxfPairReader.h"

#include <string>

#include "exchange/DxfPairStream.h"
#include "exchange/DxfText.h"
#include "platform/NumberText.h"

namespace {

// A value that is not a number counts as 0.
double NumberOrZero(std::string_view text) {
  double value = 0;
  return TryStrToFloat(std::string(text), value) ? value : 0;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

size_t ReadDxfEntities(std::string_view text, CadGeometryLists& model) {
  model.Clear();
  bool inEntities = false;
  std::string entity;
  double x = 0, y = 0;
  int counter = 0;
  bool inPolyline = false;
  int polylineNumber = 0;
  std::string polylineType;

  const auto add = [&](const std::string& type, int number) {
    model.AddVertex(x, y, type, IntToStr(number));
  };
  // The open POINT or VERTEX is complete when the next group 0 arrives.
  const auto completeEntity = [&] {
    if (entity == "POINT" && !inPolyline) {
      add("POINT", counter);
      ++counter;
    } else if (entity == "VERTEX" && inPolyline) {
      add(polylineType, polylineNumber);
    }
  };

  // Lines end as the class library's text reading ends them: CR, LF or CR LF.
  DxfPairStream stream(text, DxfLineEnds::kAnyBreak);
  DxfPair pair;
  while (stream.NextPair(pair)) {
    const int32_t code = pair.start ? 0 : pair.code;
    const std::string_view value = pair.value;
    if (code == 2 && value == "ENTITIES") {
      inEntities = true;
      continue;
    }
    if (pair.start && value == "ENDSEC" && inEntities) {
      completeEntity();
      entity.clear();
      inEntities = false;
      continue;
    }
    if (!inEntities) continue;
    if (pair.start) {
      completeEntity();
      if (value == "SEQEND" && inPolyline) {
        ++counter;
        inPolyline = false;
      }
      entity.assign(value);
      x = y = 0;
      if (entity == "POLYLINE") {
        polylineNumber = counter;
        polylineType = "LINE";
        inPolyline = true;
      }
      continue;
    }
    if (code == 10) {
      x = NumberOrZero(value);
    } else if (code == 20) {
      y = NumberOrZero(value);
    } else if (code == 8) {
      // Writers put characters outside the code page as \U+XXXX escapes.
      if (inPolyline && UpperAscii(DecodeDxfEscapes(value)).find("POLYGON") != std::string::npos)
        polylineType = "POLYGON";
    }
    if (entity == "LINE" && !inPolyline) {
      if (code == 20) {
        add("LINE", counter);
      } else if (code == 11) {
        x = NumberOrZero(value);
      } else if (code == 21) {
        y = NumberOrZero(value);
        add("LINE", counter);
        ++counter;
      }
    }
  }
  return model.Count();
}
