// Extended-precision matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geodesy/geodesy.h"

namespace {

ScopedMatrix From(const std::vector<std::vector<long double>>& rows) {
  const int r = static_cast<int>(rows.size());
  const int c = static_cast<int>(rows.front().size());
  ScopedMatrix m(r, c);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) m[i][j] = rows[i][j];
  return m;
}

void ExpectEqual(LongMatrix m, const std::vector<std::vector<long double>>& expected) {
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t j = 0; j < expected[i].size(); ++j)
      EXPECT_EQ(m[i][j], expected[i][j]) << "(" << i << "," << j << ")";
}

// Inverse by Gaussian elimination with partial pivoting: an independent route.
std::vector<std::vector<long double>> PivotedInverse(std::vector<std::vector<long double>> a) {
  const size_t n = a.size();
  std::vector<std::vector<long double>> inv(n, std::vector<long double>(n, 0));
  for (size_t i = 0; i < n; ++i) inv[i][i] = 1;
  for (size_t col = 0; col < n; ++col) {
    size_t best = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[best][col])) best = r;
    std::swap(a[col], a[best]);
    std::swap(inv[col], inv[best]);
    const long double pivot = a[col][col];
    for (size_t k = 0; k < n; ++k) {
      a[col][k] /= pivot;
      inv[col][k] /= pivot;
    }
    for (size_t r = 0; r < n; ++r) {
      if (r == col) continue;
      const long double factor = a[r][col];
      for (size_t k = 0; k < n; ++k) {
        a[r][k] -= factor * a[col][k];
        inv[r][k] -= factor * inv[col][k];
      }
    }
  }
  return inv;
}

}  // namespace

TEST(GeodesyMatrix, IntegerInverses) {
  ScopedMatrix two = From({{2, 1}, {1, 1}});
  bool pivotFailed = true;
  EXPECT_EQ(MatrixInvert(two.get(), 2, &pivotFailed), two.get());
  EXPECT_FALSE(pivotFailed);
  ExpectEqual(two.get(), {{1, -1}, {-1, 2}});

  ScopedMatrix three = From({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}});
  MatrixInvert(three.get(), 3);
  ExpectEqual(three.get(), {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}});

  ScopedMatrix diagonal = From({{2, 0, 0}, {0, 4, 0}, {0, 0, -8}});
  MatrixInvert(diagonal.get(), 3);
  ExpectEqual(diagonal.get(), {{0.5L, 0, 0}, {0, 0.25L, 0}, {0, 0, -0.125L}});
}

TEST(GeodesyMatrix, ZeroPivotIsReportedNotTurnedIntoNaN) {
  ScopedMatrix swap = From({{0, 1}, {1, 0}});  // invertible, but the first pivot is 0
  bool pivotFailed = false;
  MatrixInvert(swap.get(), 2, &pivotFailed);
  EXPECT_TRUE(pivotFailed);
  ScopedMatrix singular = From({{1, 2}, {2, 4}});
  MatrixInvert(singular.get(), 2, &pivotFailed);
  EXPECT_TRUE(pivotFailed);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_TRUE(std::isfinite(singular[i][j]));
  ScopedMatrix notANumber = From({{NAN, 0}, {0, 1}});
  MatrixInvert(notANumber.get(), 2, &pivotFailed);
  EXPECT_TRUE(pivotFailed);
}

TEST(GeodesyMatrix, SizeZeroLeavesTheMatrix) {
  ScopedMatrix m = From({{3}});
  MatrixInvert(m.get(), 0);
  EXPECT_EQ(m[0][0], 3);
}

TEST(GeodesyMatrix, ShapesOfTransposeProductSumAndDifference) {
  ScopedMatrix column = From({{1}, {2}, {3}});
  const ScopedMatrix row(MatrixTranspose(column.get(), 3, 1), 1);
  ExpectEqual(row.get(), {{1, 2, 3}});
  ScopedMatrix square = From({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  const ScopedMatrix product(MatrixMultiply(square.get(), 3, 3, column.get(), 3, 1), 3);
  ExpectEqual(product.get(), {{14}, {32}, {53}});
  const ScopedMatrix sum(MatrixAdd(square.get(), 3, 3, square.get(), 3, 3), 3);
  ExpectEqual(sum.get(), {{2, 4, 6}, {8, 10, 12}, {14, 16, 20}});
  const ScopedMatrix difference(MatrixSubtract(sum.get(), 3, 3, square.get(), 3, 3), 3);
  ExpectEqual(difference.get(), {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  // A x B with B of 3 x 2 gives 2 x 2 from a 2 x 3 A.
  ScopedMatrix a = From({{1, 0, 2}, {0, 1, 1}});
  ScopedMatrix b = From({{1, 2}, {3, 4}, {5, 6}});
  const ScopedMatrix ab(MatrixMultiply(a.get(), 2, 3, b.get(), 3, 2), 2);
  ExpectEqual(ab.get(), {{11, 14}, {8, 10}});
}

TEST(GeodesyMatrix, RandomNormalEquationsInvertLikeAPivotedElimination) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> value(-10, 10);
  for (int n = 1; n <= 7; ++n) {
    for (int trial = 0; trial < 50; ++trial) {
      // N = A^T A + I is symmetric positive definite, as normal equations are.
      const int rows = n + 3;
      ScopedMatrix design(rows, n);
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < n; ++j) design[i][j] = value(random);
      const ScopedMatrix transposed(MatrixTranspose(design.get(), rows, n), n);
      const ScopedMatrix normal(MatrixMultiply(transposed.get(), n, rows, design.get(), rows, n), n);
      std::vector<std::vector<long double>> copy(n, std::vector<long double>(n));
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          long double sum = 0;
          for (int r = 0; r < rows; ++r) sum += design[r][i] * design[r][j];
          ASSERT_NEAR(static_cast<double>(normal[i][j]), static_cast<double>(sum), 1e-9);
          if (i == j) normal[i][j] += 1;
          copy[i][j] = normal[i][j];
        }
      }
      const auto expected = PivotedInverse(copy);
      bool pivotFailed = true;
      MatrixInvert(normal.get(), n, &pivotFailed);
      ASSERT_FALSE(pivotFailed);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          ASSERT_NEAR(static_cast<double>(normal[i][j]), static_cast<double>(expected[i][j]),
                      1e-12 * (1 + std::fabs(static_cast<double>(expected[i][j]))));
    }
  }
}

TEST(GeodesyMatrix, ScopedMatrixMovesOwnership) {
  ScopedMatrix first(2, 2);
  first[1][1] = 5;
  ScopedMatrix second(std::move(first));
  EXPECT_EQ(second[1][1], 5);
  ScopedMatrix third(1, 1);
  third = std::move(second);
  EXPECT_EQ(third[1][1], 5);
}
