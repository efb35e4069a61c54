#pragma once
// Datum-name boxes of the conversion panels and the parameter texts built
// from them. A box shows datum A's name, datum B's name or the unselected
// marker; its text alone decides which datum a conversion uses.
#include <array>
#include <optional>
#include <string>

class QLineEdit;
struct ConversionParams;

inline constexpr const char* kUnselectedDatum = "[CLICK TO SELECT DATUM]";

// The nine edits of one datum in parameter order: a, 1/f, ds, rx, ry, rz, dx, dy, dz.
using DatumEdits = std::array<const QLineEdit*, 9>;

void ToggleDatumName(QLineEdit* box, const QLineEdit* nameA, const QLineEdit* nameB);
void ColorDatumName(QLineEdit* box, const QLineEdit* nameA, const QLineEdit* nameB);
void MarkDatumUnselected(QLineEdit* box);

// 18 blank-joined values (datum 1, then datum 2: a, f, ds, rx, ry, rz, dx, dy,
// dz), datum 1 named by box1 and datum 2 by box2, pairs tried in the order
// (A, B), (B, A), (A, A), (B, B); "" when a box names neither datum. The
// flattening is 1 / the inverse flattening in general form. Every value of a
// datum that takes part must be exactly one number, else FieldError.
std::string BuildDatumPairParams(const QLineEdit* nameA, const QLineEdit* nameB,
                                 const QLineEdit* box1, const QLineEdit* box2,
                                 const DatumEdits& datumA, const DatumEdits& datumB);

// a and f of ellipsoid 1, then of ellipsoid 2, paired as above; "" when a box
// names neither datum.
std::string BuildEllipsoidPairParams(const QLineEdit* nameA, const QLineEdit* nameB,
                                     const QLineEdit* box1, const QLineEdit* box2,
                                     const QLineEdit* aA, const QLineEdit* invFA,
                                     const QLineEdit* aB, const QLineEdit* invFB);

// The boxes whose datums give the ellipsoid pair of a TM/UTM/GK conversion:
// the grid panel's first, so the projection runs on the ellipsoid of the
// datum the grid panel names.
struct TmBoxes {
  const QLineEdit* grid;
  const QLineEdit* geographic;
};

// The parameter texts of one conversion from the datum window (and, with
// `tm`, the TM parameters window): datum 1 named by box1, datum 2 by box2.
// Empty datums when a box names neither datum. Throws FieldError as the
// builders do.
ConversionParams BuildConversionParams(const QLineEdit* box1, const QLineEdit* box2,
                                       const std::optional<TmBoxes>& tm = std::nullopt);
