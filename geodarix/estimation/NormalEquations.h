#pragma once
// Unweighted least squares through the normal equations, accumulated row by
// row. The weight matrix is the identity, so N = A^T A and u = A^T l are summed
// directly instead of holding an m x m weight matrix: memory stays linear in
// the number of observations while every element is summed in the same order,
// and so to the same digits, as the product (A^T P) A.
#include <array>
#include <cstddef>
#include <stdexcept>

// The normal matrix could not be inverted: the control points do not
// determine the unknowns (collinear, coincident or too few distinct points).
class SingularNormalMatrix : public std::runtime_error {
 public:
  SingularNormalMatrix() : std::runtime_error("The normal matrix is singular") {}
};

constexpr int kMaxUnknowns = 7;
using UnknownVector = std::array<long double, kMaxUnknowns>;
using UnknownMatrix = std::array<UnknownVector, kMaxUnknowns>;

class NormalEquations {
 public:
  explicit NormalEquations(int unknowns);

  // Adds one observation row a (unknowns() values) with observed value l.
  void AddObservation(const long double* a, long double l);

  // Inverts N with the geodesy core's sweep and returns x = N^-1 u.
  // Throws SingularNormalMatrix when the core meets a zero or non-finite
  // pivot, when an unknown is not determined beyond rounding noise, or when the
  // solution is not finite. After Solve, Inverse() holds N^-1.
  UnknownVector Solve();

  int unknowns() const { return unknowns_; }
  const UnknownMatrix& Inverse() const { return n_; }

 private:
  int unknowns_;
  UnknownMatrix n_{};
  UnknownVector u_{};
};

// a . x summed in increasing index from 0, as the core's matrix product does.
long double RowTimesVector(const long double* a, const UnknownVector& x, int unknowns);

// The diagonal element of the cofactor matrix A N^-1 A^T that belongs to row a.
long double CofactorDiagonal(const long double* a, const UnknownMatrix& inverse, int unknowns);
