// Dense extended-precision matrices held as arrays of row pointers on the C heap,
// the layout the estimation code builds its normal equations in.
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "geodesy/geodesy.h"

namespace {

// malloc(0) may legally return null; one byte keeps "null" meaning "no memory".
void* HeapBlock(size_t bytes) {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

LongMatrix MatrixNew(int rows, int columns) {
  const size_t rowCount = rows > 0 ? static_cast<size_t>(rows) : 0;
  const size_t columnCount = columns > 0 ? static_cast<size_t>(columns) : 0;
  auto m = static_cast<LongMatrix>(HeapBlock(rowCount * sizeof(long double*)));
  for (size_t i = 0; i < rowCount; ++i) {
    try {
      m[i] = static_cast<long double*>(HeapBlock(columnCount * sizeof(long double)));
    } catch (const std::bad_alloc&) {
      MatrixFree(m, static_cast<int>(i));
      throw;
    }
    for (size_t j = 0; j < columnCount; ++j) m[i][j] = 0;
  }
  return m;
}

void MatrixFree(LongMatrix m, int rows) {
  if (m == nullptr) return;
  for (int i = 0; i < rows; ++i) std::free(m[i]);
  std::free(m);
}

LongMatrix MatrixInvert(LongMatrix m, int n, bool* pivotFailed) {
  if (pivotFailed != nullptr) *pivotFailed = false;
  // No row exchanges: reports print these exact digits. A zero pivot is
  // reported instead of filling the matrix with infinities.
  for (int i = 0; i < n; ++i) {
    const long double pivot = m[i][i];
    if (pivot == 0 || !std::isfinite(pivot)) {
      if (pivotFailed != nullptr) *pivotFailed = true;
      return m;
    }
    const long double p = -1 / pivot;
    m[i][i] = p;
    for (int j = 0; j < n; ++j)
      if (j != i) m[j][i] = p * m[j][i];
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      for (int k = 0; k < n; ++k)
        if (k != i) m[j][k] = m[j][k] + m[j][i] * m[i][k];
    }
    for (int k = 0; k < n; ++k)
      if (k != i) m[i][k] = p * m[i][k];
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i][j] = -m[i][j];
  return m;
}

LongMatrix MatrixMultiply(LongMatrix a, int rowsA, int /*columnsA*/, LongMatrix b, int rowsB,
                          int columnsB) {
  LongMatrix product = MatrixNew(rowsA, columnsB);
  for (int i = 0; i < rowsA; ++i) {
    for (int k = 0; k < columnsB; ++k) {
      long double sum = 0;
      for (int l = 0; l < rowsB; ++l) sum = sum + b[l][k] * a[i][l];
      product[i][k] = sum;
    }
  }
  return product;
}

LongMatrix MatrixAdd(LongMatrix a, int rows, int columns, LongMatrix b, int /*rowsB*/,
                     int /*columnsB*/) {
  LongMatrix sum = MatrixNew(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) sum[i][j] = a[i][j] + b[i][j];
  return sum;
}

LongMatrix MatrixSubtract(LongMatrix a, int rows, int columns, LongMatrix b, int /*rowsB*/,
                          int /*columnsB*/) {
  LongMatrix difference = MatrixNew(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) difference[i][j] = a[i][j] - b[i][j];
  return difference;
}

LongMatrix MatrixTranspose(LongMatrix a, int rows, int columns) {
  LongMatrix t = MatrixNew(columns, rows);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) t[j][i] = a[i][j];
  return t;
}

ScopedMatrix& ScopedMatrix::operator=(ScopedMatrix&& other) noexcept {
  if (this != &other) {
    MatrixFree(m_, rows_);
    m_ = std::exchange(other.m_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
  }
  return *this;
}
