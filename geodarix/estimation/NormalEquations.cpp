#include "geodarix/estimation/NormalEquations.h"

#include <cmath>

#include "geodesy/geodesy.h"

NormalEquations::NormalEquations(int unknowns) : unknowns_(unknowns) {
  if (unknowns < 1 || unknowns > kMaxUnknowns) throw std::invalid_argument("unknown count out of range");
}

void NormalEquations::AddObservation(const long double* a, long double l) {
  for (int i = 0; i < unknowns_; ++i) {
    for (int k = 0; k < unknowns_; ++k) n_[i][k] += a[k] * a[i];
    u_[i] += l * a[i];
  }
}

UnknownVector NormalEquations::Solve() {
  ScopedMatrix m(unknowns_, unknowns_);
  for (int i = 0; i < unknowns_; ++i)
    for (int k = 0; k < unknowns_; ++k) m[i][k] = n_[i][k];
  bool pivotFailed = false;
  MatrixInvert(m.get(), unknowns_, &pivotFailed);
  if (pivotFailed) throw SingularNormalMatrix();
  // Points that are singular in exact arithmetic (collinear, say) may leave a
  // pivot of mere rounding noise instead of an exact zero. The variance
  // inflation N[i][i] * N^-1[i][i] is 1 for independent unknowns and grows
  // with the square of the conditioning; beyond kMaxVarianceInflation the
  // unknowns keep hardly a significant digit.
  constexpr long double kMaxVarianceInflation = 1e15L;
  for (int i = 0; i < unknowns_; ++i) {
    const long double inflation = n_[i][i] * m[i][i];
    if (!(std::fabs(inflation) <= kMaxVarianceInflation)) throw SingularNormalMatrix();
  }
  for (int i = 0; i < unknowns_; ++i)
    for (int k = 0; k < unknowns_; ++k) n_[i][k] = m[i][k];

  UnknownVector x{};
  for (int i = 0; i < unknowns_; ++i) {
    x[i] = RowTimesVector(n_[i].data(), u_, unknowns_);
    if (!std::isfinite(x[i])) throw SingularNormalMatrix();
  }
  return x;
}

long double RowTimesVector(const long double* a, const UnknownVector& x, int unknowns) {
  long double sum = 0;
  for (int j = 0; j < unknowns; ++j) sum += x[j] * a[j];
  return sum;
}

long double CofactorDiagonal(const long double* a, const UnknownMatrix& inverse, int unknowns) {
  // Row k of A N^-1, then its product with column k of A^T.
  long double sum = 0;
  for (int j = 0; j < unknowns; ++j) {
    long double an = 0;
    for (int l = 0; l < unknowns; ++l) an += inverse[l][j] * a[l];
    sum += a[j] * an;
  }
  return sum;
}
