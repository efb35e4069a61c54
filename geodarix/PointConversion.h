#pragma once
// The conversions of the four conversion pages as plain functions: one call of
// the geodesy core per point, its result read back and written with the
// output decimals. The window handlers gather texts from edits and grids,
// build the parameter texts and call these.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geodarix/files/GridColumns.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/TransverseMercatorSeries.h"

enum class CoreCall {
  GeographicToEcef,        // TransformGeographic "XYZ"
  EcefToGeographic,        // TransformEcef "BLH"
  GeographicToGeographic,  // TransformGeographic "BLH"
  GeographicToGrid,        // GeographicToGrid
  GridToGeographic,        // GridToGeographic
  EcefToEcef,              // TransformEcef "XYZ"
};

struct ConversionParams {
  std::string datums;      // DatumPairParams
  std::string tm;          // TmParams (grid calls only)
  std::string ellipsoids;  // EllipsoidPairParams (grid calls only)
};

// How many numbers the call returns: 2 for the grid calls, else 3.
int ResultCount(CoreCall call);
// True when the call takes latitude and longitude (read as angle text).
bool TakesGeographic(CoreCall call);

// Which output decimals the call writes: distances (ECEF, grid, heights) and
// decimal degrees.
bool WritesDistances(CoreCall call);
bool WritesDegrees(CoreCall call);

// Reads up to `max` leading numbers separated by blanks or TABs.
int ScanResultNumbers(const std::string& text, long double* out, int max);

// Runs the core and formats the result: ECEF and grid values with `distDecimals`,
// angles with `degDecimals`, heights with `distDecimals`. nullopt when the core
// result does not hold the expected count of numbers.
std::optional<std::vector<std::string>> ConvertPointText(CoreCall call, const std::string& input,
                                                         const ConversionParams& params, int distDecimals,
                                                         int degDecimals);
// The same into out[0 .. ResultCount(call) - 1]; false when the core refused the point.
bool ConvertPointInto(CoreCall call, const std::string& input, const ConversionParams& params,
                      int distDecimals, int degDecimals, std::string* out);

// The parameter texts as the core reads them on every call, read once for a
// converter that applies them to every point of a file.
struct PreparedParams {
  explicit PreparedParams(const ConversionParams& params);
  geodesy_detail::DatumPairNumbers datums;
  std::optional<geodesy_detail::TmSetting> tm;  // empty where the texts lack their numbers
};

// ConvertPointInto of the input text that `coordinates` give with the input
// decimals (angles with `degDecimals`, the rest with `distDecimals`), each
// number passed on between the steps as the next would read it from the text
// of the one before, so the result is the same without the texts. nullopt
// for the calls that have no such chain (the caller then uses the text).
std::optional<bool> ConvertPointNumbers(CoreCall call, const double* coordinates, const ConversionParams& params,
                                        int distDecimals, int degDecimals, std::string* out);
// The same with the texts read once, the result's numbers appended to `line`
// joined by `separator` (`line` unchanged unless the result is true).
std::optional<bool> ConvertPointNumbers(CoreCall call, const double* coordinates, const PreparedParams& params,
                                        int distDecimals, int degDecimals, char separator, std::string& line);

// The first cell of a batch that held more than one number (its row was left
// empty rather than have its values shifted).
struct CrowdedCell {
  int row = 0;  // grid row, 0 when there was none
  int column = 0;
  std::string text;
};

// Converts every data row; failed and skipped rows stay empty in all four
// target columns. Geographic cells are read with ParseDms and handed on in
// general form; a row whose latitude lies beyond +-90 degrees, or whose
// angles are not finite, is no position and is skipped. Other coordinate
// cells are handed on as typed and must each be exactly one number (a cell
// holding two numbers would shift the values). On the grid calls the third
// column passes through unchanged, and a row whose two coordinate cells are
// not both filled is skipped. `progress` is called
// with the data row number (1-based) of every row.
GridColumns ConvertGridRows(CoreCall call, const GridColumns& source, const ConversionParams& params,
                            int distDecimals, int degDecimals,
                            const std::function<void(int row)>& progress = {});

// The same reading the source cells in place: cell(column, index) for
// columns 0..3 and data-row indexes 0..rows-1 (the source must not change
// while the batch runs).
using SourceCell = std::function<const std::string&(int column, size_t index)>;
GridColumns ConvertGridRows(CoreCall call, size_t rows, const SourceCell& cell,
                            const ConversionParams& params, int distDecimals, int degDecimals,
                            const std::function<void(int row)>& progress = {},
                            CrowdedCell* crowded = nullptr);
