// The local ellipsoid the map refuses: a semi-major axis outside the Earth
// ellipsoids' 6350000 to 6400000 m, a flattening below 0 or of 1 or more.
// Texts that are no number are left to the conversion that reads them.
#include <gtest/gtest.h>

#include "platform/NumberText.h"
#include "sondarix/survey/MapProjection.h"
#include "tests/sondarix/survey/Ed50Settings.h"

namespace {

GeodeticEditTexts Captions() {
  GeodeticEditTexts captions;
  captions.semiMajorAxis = "Semi Major Axis";
  captions.flattening = "Flattening";
  return captions;
}

// The message of the refusal, empty when the ellipsoid passes.
std::string Refusal(const char* semiMajorAxis, const char* flattening) {
  GeodeticEditTexts edits = Ed50();
  edits.semiMajorAxis = semiMajorAxis;
  edits.flattening = flattening;
  try {
    CheckLocalEllipsoid(edits, Captions());
    return {};
  } catch (const ConversionError& error) {
    return error.what();
  }
}

std::string NotAnAxis(const std::string& text) {
  return "Semi Major Axis: '" + text + "' is not the semi-major axis of an Earth ellipsoid (6350000 to 6400000 m).";
}

std::string NotAFlattening(const std::string& text) {
  return "Flattening: '" + text +
         "' cannot be a flattening. The box takes the flattening f itself (0.0033528106647474 for WGS 84), not its "
         "inverse 1/f (298.257223563).";
}

}  // namespace

TEST(MapEllipsoidCheck, RefusesWhatNoEarthEllipsoidIs) {
  const struct {
    const char* semiMajorAxis;
    const char* flattening;
    std::string refusal;
  } cases[] = {
      {"6378137", "0.0033528106647474", ""},
      {"6378388", "0.00336700336700337", ""},
      {"6350000", "0", ""},          // the range's ends, a sphere included
      {"6400000", "0.9999", ""},
      {" 6378137 ", "0.0033528106647474", ""},
      {"6349999.9", "0.0033528106647474", NotAnAxis("6349999.9")},
      {"6400000.1", "0.0033528106647474", NotAnAxis("6400000.1")},
      {"6378.137", "0.0033528106647474", NotAnAxis("6378.137")},
      {"-6378137", "0.0033528106647474", NotAnAxis("-6378137")},
      {"6378137", "298.257223563", NotAFlattening("298.257223563")},
      {"6378137", "1", NotAFlattening("1")},
      {"6378137", "1e4000", NotAFlattening("1e4000")},  // finite only in extended precision
      {"6378137", "-0.0033528106647474", NotAFlattening("-0.0033528106647474")},
      {"6378.137", "298.257223563", NotAnAxis("6378.137")},  // the boxes in their order
      {"", "298.257223563", NotAFlattening("298.257223563")},
      {"6378.137", "", NotAnAxis("6378.137")},
      {"", "", ""},
      {"abc", "1e5000", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Refusal(c.semiMajorAxis, c.flattening), c.refusal)
        << "'" << c.semiMajorAxis << "', '" << c.flattening << "'";
}

// The map reads the same edits: an ellipsoid refused there builds no
// projection, so the run's first fix says why instead of placing nothing.
TEST(MapEllipsoidCheck, TheMapBuildsNoProjectionOnARefusedEllipsoid) {
  GeodeticEditTexts edits = Ed50();
  edits.flattening = "297";
  MapProjection map;
  try {
    map.Build(edits, Captions(), GridProjection::TransverseMercator);
    ADD_FAILURE() << "built";
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.what(), NotAFlattening("297"));
  }
  EXPECT_FALSE(map.Built(GridProjection::TransverseMercator));
  edits.flattening = "0.00336700336700337";
  map.Build(edits, Captions(), GridProjection::TransverseMercator);
  EXPECT_TRUE(map.Built(GridProjection::TransverseMercator));
}
