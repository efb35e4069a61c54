#include "geodarix/files/StringGridModel.h"

#include <algorithm>
#include <utility>

#include "platform/TextFiles.h"

namespace {
const std::string kEmpty;
}

StringGridModel::StringGridModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent), colCount_(std::max(colCount, 1)), rowCount_(std::max(rowCount, 1)) {
  cells_.resize(static_cast<size_t>(rowCount_) * static_cast<size_t>(colCount_));
}

void StringGridModel::Reshape(int cols, int rows) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  if (cols == colCount_ && rows == rowCount_) return;
  if (updateDepth_ == 0) beginResetModel();
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  if (cols == colCount_) {
    ReserveWithHugePages(cells_, count);
    cells_.resize(count);
  } else {
    std::vector<std::string> next;
    ReserveWithHugePages(next, count);
    next.resize(count);
    const int keepRows = std::min(rows, rowCount_);
    const int keepCols = std::min(cols, colCount_);
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        next[static_cast<size_t>(r) * cols + c] = std::move(cells_[static_cast<size_t>(r) * colCount_ + c]);
    cells_ = std::move(next);
  }
  colCount_ = cols;
  rowCount_ = rows;
  if (updateDepth_ == 0) endResetModel();
}

void StringGridModel::SetRowCount(int rows) { Reshape(colCount_, rows); }
void StringGridModel::SetColCount(int cols) { Reshape(cols, rowCount_); }

const std::string& StringGridModel::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return kEmpty;
  return cells_[static_cast<size_t>(row) * colCount_ + col];
}

void StringGridModel::SetCell(int col, int row, std::string text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  cells_[static_cast<size_t>(row) * colCount_ + col] = std::move(text);
  if (updateDepth_ > 0) return;
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex at = index(row - 1, col);
    emit dataChanged(at, at);
  }
}

void StringGridModel::SwapCells(StringGridModel& other) {
  if (&other == this) return;
  BeginUpdate();
  other.BeginUpdate();
  std::swap(cells_, other.cells_);
  std::swap(colCount_, other.colCount_);
  std::swap(rowCount_, other.rowCount_);
  other.EndUpdate();
  EndUpdate();
}

void StringGridModel::MoveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= colCount_ || to >= colCount_ || from == to) return;
  for (int r = 0; r < rowCount_; ++r) {
    auto first = cells_.begin() + static_cast<ptrdiff_t>(r) * colCount_;
    if (from < to)
      std::rotate(first + from, first + from + 1, first + to + 1);
    else
      std::rotate(first + to, first + from, first + from + 1);
  }
  if (updateDepth_ > 0) return;
  emit headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
  if (rowCount_ > 1) emit dataChanged(index(0, 0), index(rowCount_ - 2, colCount_ - 1));
}

void StringGridModel::BeginUpdate() {
  if (updateDepth_++ == 0) beginResetModel();
}

void StringGridModel::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) endResetModel();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rowCount_ - 1;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount_;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(Cell(index.column(), index.row() + 1));
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  SetCell(index.column(), index.row() + 1, value.toString().toStdString());
  return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::fromStdString(Cell(section, 0));
  return section + 1;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
