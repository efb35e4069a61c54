// The local ellipsoid the map refuses: a text that is no finite number, a
// semi-major axis outside the Earth ellipsoids' 6350000 to 6400000 m, a
// flattening below 0 or of 1 or more. Empty boxes pass where the settings are
// saved and are refused where the survey starts and the map reads them.
#include <gtest/gtest.h>

#include <optional>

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
std::string Refusal(const char* semiMajorAxis, const char* flattening, EmptyEllipsoidBoxes empty) {
  GeodeticEditTexts edits = Ed50();
  edits.semiMajorAxis = semiMajorAxis;
  edits.flattening = flattening;
  try {
    CheckLocalEllipsoid(edits, Captions(), empty);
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

std::string NoAxisNumber(const std::string& text) {
  return "Semi Major Axis: '" + text +
         "' is not a number. The box takes the semi-major axis in metres, a number with a point, not a comma "
         "(6378137 for WGS 84).";
}

std::string NoFlatteningNumber(const std::string& text) {
  return "Flattening: '" + text +
         "' is not a number. The box takes the flattening f itself, a number with a point, not a comma "
         "(0.0033528106647474 for WGS 84).";
}

const std::string kEmptyAxis =
    "Semi Major Axis is empty. The box takes the semi-major axis in metres, a number with a point, not a comma "
    "(6378137 for WGS 84).";
const std::string kEmptyFlattening =
    "Flattening is empty. The box takes the flattening f itself, a number with a point, not a comma "
    "(0.0033528106647474 for WGS 84).";

}  // namespace

// Each row: the refusal where empty boxes pass (the lock), then where they
// are refused (Start, the map); one text when both are the same.
TEST(MapEllipsoidCheck, RefusesWhatNoEarthEllipsoidIs) {
  const struct {
    const char* semiMajorAxis;
    const char* flattening;
    std::string refusal;
    std::optional<std::string> refusalOfEmpty = std::nullopt;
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
      // Texts that are no finite number, the decimal comma first.
      {"6378137", "0,0033528106647474", NoFlatteningNumber("0,0033528106647474")},
      {"6378137", "298,257223563", NoFlatteningNumber("298,257223563")},
      {"6378137", "nan", NoFlatteningNumber("nan")},
      {"6378137", "inf", NoFlatteningNumber("inf")},
      {"6378137", "1/298.257223563", NoFlatteningNumber("1/298.257223563")},
      {"6378137", "1e5000", NoFlatteningNumber("1e5000")},  // beyond even extended precision
      {"6378137,0", "0.0033528106647474", NoAxisNumber("6378137,0")},
      {"nan", "nan", NoAxisNumber("nan")},
      {"-inf", "0.0033528106647474", NoAxisNumber("-inf")},
      {"abc", "1e5000", NoAxisNumber("abc")},
      // Empty boxes: saved with a fresh install's page, refused for a survey.
      {"", "", "", kEmptyAxis},
      {"  ", "0.0033528106647474", "", kEmptyAxis},
      {"6378137", "", "", kEmptyFlattening},
      {"", "298.257223563", NotAFlattening("298.257223563"), kEmptyAxis},
      {"6378.137", "", NotAnAxis("6378.137")},
      {"", "0,0033528106647474", NoFlatteningNumber("0,0033528106647474"), kEmptyAxis},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.semiMajorAxis, c.flattening, EmptyEllipsoidBoxes::Pass), c.refusal)
        << "'" << c.semiMajorAxis << "', '" << c.flattening << "'";
    EXPECT_EQ(Refusal(c.semiMajorAxis, c.flattening, EmptyEllipsoidBoxes::Refused),
              c.refusalOfEmpty.value_or(c.refusal))
        << "'" << c.semiMajorAxis << "', '" << c.flattening << "', empty boxes refused";
  }
}

// The map reads the same edits: an ellipsoid refused there builds no
// projection, so the run's first fix says why instead of placing nothing.
TEST(MapEllipsoidCheck, TheMapBuildsNoProjectionOnARefusedEllipsoid) {
  const struct {
    const char* flattening;
    std::string refusal;
  } cases[] = {
      {"297", NotAFlattening("297")},
      {"0,0033528106647474", NoFlatteningNumber("0,0033528106647474")},
      {"", kEmptyFlattening},
  };
  for (const auto& c : cases) {
    GeodeticEditTexts edits = Ed50();
    edits.flattening = c.flattening;
    MapProjection map;
    try {
      map.Build(edits, Captions(), GridProjection::TransverseMercator);
      ADD_FAILURE() << "built with '" << c.flattening << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), c.refusal);
    }
    EXPECT_FALSE(map.Built(GridProjection::TransverseMercator));
    edits.flattening = "0.00336700336700337";
    map.Build(edits, Captions(), GridProjection::TransverseMercator);
    EXPECT_TRUE(map.Built(GridProjection::TransverseMercator));
  }
}
