#pragma once
// The geodesy core shared by both programs: angle units and degree-minute-second
// texts, geographic <-> ECEF, the seven-parameter datum step, datum pipelines
// through WGS 84, Transverse Mercator and the grid pipelines, the Vincenty
// inverse distance and extended-precision matrices.
//
// Routines exchange coordinates as 8-bit texts of blank- or TAB-separated
// numbers and compute in x87 extended precision. Results:
//   three numbers   TAB-joined (X Y Z, or latitude longitude height);
//   two numbers     joined by one blank (easting northing, latitude longitude);
//   "0"             the input text did not hold the numbers the routine needs;
//   ""              the routine has no defined result for otherwise valid input.
// A caller recognises failure by scanning the result for the count it expects.
//
// Numbers written in fixed form take their decimals from the installed
// PrecisionProvider on every call; a provider may throw ConversionError
// (platform/NumberText.h), which then leaves the routine.
#include <functional>
#include <optional>
#include <string>
#include <utility>

// ---------------------------------------------------------------------------
// Output precision

// Number of decimals for numbers written in fixed form. Read anew on every call
// that writes such a number; an implementation may throw ConversionError when
// its source does not hold an integer.
class PrecisionProvider {
 public:
  virtual ~PrecisionProvider() = default;
  virtual int UDist() const = 0;  // distances and heights
  virtual int UDeg() const = 0;   // decimal degrees
  virtual int UMin() const = 0;   // minutes field of the degree-minute form
  virtual int USec() const = 0;   // seconds field of the degree-minute-second form
};

// 3, 8, 6 and 4 decimals: what a program without a precision window uses.
class DefaultPrecision final : public PrecisionProvider {
 public:
  int UDist() const override { return 3; }
  int UDeg() const override { return 8; }
  int UMin() const override { return 6; }
  int USec() const override { return 4; }
};

// Decimals typed into four texts (the geodesy program's precision window),
// read through the given functions and converted with StrToInt on every call:
// a text that is not an integer, the empty text included, throws ConversionError.
class TextPrecision final : public PrecisionProvider {
 public:
  using Text = std::function<std::string()>;
  TextPrecision(Text dist, Text deg, Text min, Text sec)
      : dist_(std::move(dist)), deg_(std::move(deg)), min_(std::move(min)), sec_(std::move(sec)) {}
  int UDist() const override;
  int UDeg() const override;
  int UMin() const override;
  int USec() const override;

 private:
  Text dist_, deg_, min_, sec_;
};

// Installs the provider that every routine reads from now on; nullptr restores
// DefaultPrecision. The caller keeps the provider alive while it is installed.
void InstallPrecisionProvider(const PrecisionProvider* provider);
const PrecisionProvider& CurrentPrecision();

// Installs a provider for the lifetime of this object, then restores the previous one.
class ScopedPrecisionProvider {
 public:
  explicit ScopedPrecisionProvider(const PrecisionProvider& provider);
  ~ScopedPrecisionProvider();
  ScopedPrecisionProvider(const ScopedPrecisionProvider&) = delete;
  ScopedPrecisionProvider& operator=(const ScopedPrecisionProvider&) = delete;

 private:
  const PrecisionProvider* previous_;
};

// ---------------------------------------------------------------------------
// Angles

// Unit "r"/"R": degrees -> radians; "d"/"D": radians -> degrees; any other unit: 0.
long double ConvertAngle(long double value, std::string unit);

// Decimal text of n, as "%i" writes it.
std::string IntegerText(int n);

// Degrees, degrees and minutes, or degrees, minutes and seconds separated by
// blanks. A leading "-" makes the value negative (also for "-0 30 0"); one
// hemisphere letter N, S, E or W (either case) may stand before or after the
// numbers, S and W meaning negative. 0 for a text without a leading number.
long double ParseDms(std::string text);

// Form "DMS"/"dms": degrees, minutes and seconds (USec decimals); "DM"/"dm":
// degrees and minutes (UMin decimals); fields separated by two blanks; any
// other form: "". The last field is rounded first and carried into the
// minutes and degrees; a negative value keeps its sign even when the degree
// field is 0 ("-0  30  0.0000").
std::string FormatDms(long double value, std::string form);

// An angle typed in a grid cell or a drawing file: quotes, apostrophes,
// commas, colons, semicolons and the degree sign separate up to three numbers
// (degrees, minutes, seconds); one hemisphere letter before the first or after
// the last number designates S/W as negative. Nothing when no number can be
// read (an empty or blank text, a word, two hemisphere letters).
std::optional<long double> ReadAngleText(std::u16string text);

// ReadAngleText for callers that take any text: NaN for the empty text alone,
// 0 for any other text without a number.
long double ParseAngleText(std::u16string text);

// ---------------------------------------------------------------------------
// Geographic, ECEF and the seven-parameter step (a in metres, f the flattening)

// X, Y, Z in general form, TAB-joined.
std::string GeographicToEcef(long double lat, long double lon, long double h, long double a,
                             long double f);

// Latitude and longitude with UDeg decimals, height with UDist decimals,
// TAB-joined. On the polar axis: latitude +-90, longitude atan2(Y, X), height
// |Z| - b. "" at the centre of the ellipsoid.
std::string EcefToGeographic(long double x, long double y, long double z, long double a,
                             long double f);

// Text: X Y Z ds(ppm) rx ry rz(arc-seconds) tx ty tz(m). Mode "WGS" carries a
// local point onto WGS 84; any other mode is the exact inverse. X', Y', Z' in
// general form, TAB-joined; "0" without ten numbers.
std::string SevenParameterTransform(std::string mode, std::string text);

// ---------------------------------------------------------------------------
// Datum pipelines. DatumPairParams: eighteen numbers, for datum 1 then datum 2:
// a, f, ds, rx, ry, rz, tx, ty, tz (the parameters towards WGS 84).

// The step that turns the target datum's ECEF coordinates into the
// geographic result text. The geodesy program uses EcefToGeographic; the survey
// program binds its own step.
using EcefToGeographicStep = std::string (*)(long double x, long double y, long double z,
                                             long double a, long double f);

// Latitude, longitude, height on datum 1 -> datum 2. Mode "XYZ": ECEF X Y Z;
// any other mode: the text of `finalStep`. "0" on failure.
std::string TransformGeographic(std::string mode, std::string coordinates, std::string params,
                                EcefToGeographicStep finalStep = EcefToGeographic);

// ECEF X Y Z on datum 2 -> datum 1, same modes. "0" unless the coordinate
// text holds exactly three numbers, and on any other failure.
std::string TransformEcef(std::string mode, std::string coordinates, std::string params);

// ---------------------------------------------------------------------------
// Transverse Mercator. TmParams: central meridian, reference latitude (decimal
// degrees), scale factor, false easting, false northing. EllipsoidPairParams:
// a f of a first ellipsoid, then of a second; these routines use the first.

std::string GeographicToTm(std::string point, std::string tm, std::string ellipsoids);
std::string TmToGeographic(std::string gridPoint, std::string tm, std::string ellipsoids);

// The two steps of GeographicToGrid that a program may substitute: the end of
// the datum step and the forward projection.
using ForwardProjectionStep = std::string (*)(std::string point, std::string tm,
                                              std::string ellipsoids);
struct GridSteps {
  EcefToGeographicStep ecefToGeographic;
  ForwardProjectionStep forwardProjection;
};

// The geodesy program's steps: the shifted latitude and longitude reach the
// projection unrounded (the precision window shapes only final outputs), and
// the projection is GeographicToTm.
const GridSteps& CoreGridSteps();

// Latitude longitude on datum 1 -> easting northing on the grid of datum 2.
std::string GeographicToGrid(std::string point, std::string datums, std::string tm,
                             std::string ellipsoids, const GridSteps& steps = CoreGridSteps());

// Easting northing on the grid (datum 1) -> latitude longitude on datum 2.
std::string GridToGeographic(std::string gridPoint, std::string datums, std::string tm,
                             std::string ellipsoids);

// ---------------------------------------------------------------------------
// Vincenty inverse distance in metres; NaN when the iteration does not settle
// within 100 steps (nearly antipodal points).
long double VincentyDistance(long double a, long double f, long double lat1, long double lon1,
                             long double lat2, long double lon2);

// ---------------------------------------------------------------------------
// Extended-precision matrices: an array of row pointers, each row its own heap
// block; the shape is not stored, every routine takes the counts. A returned
// matrix belongs to the caller, who releases it with MatrixFree (or holds it
// in a ScopedMatrix).
using LongMatrix = long double**;

// A zero-filled rows x columns matrix. Throws std::bad_alloc when the heap is exhausted.
LongMatrix MatrixNew(int rows, int columns);
void MatrixFree(LongMatrix m, int rows);

// Gauss-Jordan sweeps on the diagonal in place, without row exchanges; returns m.
// A zero or non-finite pivot stops the sweeps and sets *pivotFailed (when given);
// m then holds no inverse. *pivotFailed is false after a complete inversion.
LongMatrix MatrixInvert(LongMatrix m, int n, bool* pivotFailed = nullptr);

// rowsA x columnsB product; the inner length is rowsB (columnsA is not read).
LongMatrix MatrixMultiply(LongMatrix a, int rowsA, int columnsA, LongMatrix b, int rowsB,
                          int columnsB);
LongMatrix MatrixAdd(LongMatrix a, int rows, int columns, LongMatrix b, int rowsB, int columnsB);
LongMatrix MatrixSubtract(LongMatrix a, int rows, int columns, LongMatrix b, int rowsB,
                          int columnsB);
LongMatrix MatrixTranspose(LongMatrix a, int rows, int columns);

// Owns one LongMatrix and frees it when it goes out of scope.
class ScopedMatrix {
 public:
  ScopedMatrix(LongMatrix m, int rows) : m_(m), rows_(rows) {}
  ScopedMatrix(int rows, int columns) : m_(MatrixNew(rows, columns)), rows_(rows) {}
  ~ScopedMatrix() { MatrixFree(m_, rows_); }
  ScopedMatrix(ScopedMatrix&& other) noexcept : m_(other.m_), rows_(other.rows_) {
    other.m_ = nullptr;
    other.rows_ = 0;
  }
  ScopedMatrix& operator=(ScopedMatrix&& other) noexcept;
  ScopedMatrix(const ScopedMatrix&) = delete;
  ScopedMatrix& operator=(const ScopedMatrix&) = delete;

  LongMatrix get() const { return m_; }
  long double* operator[](int row) const { return m_[row]; }

 private:
  LongMatrix m_;
  int rows_;
};
