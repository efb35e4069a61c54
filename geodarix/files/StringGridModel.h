#pragma once
// The cells of a string grid: a plain row-major table of 8-bit (UTF-8) texts.
// Row 0 is the grid's header row; the view shows it as the column headers and
// data rows 1 .. RowCount-1 below. Texts are kept as std::string so that large
// grids (hundreds of thousands of rows) stay compact: short numbers fit the
// string's inline buffer and need no allocation.
#include <QAbstractTableModel>
#include <string>
#include <vector>

class StringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit StringGridModel(int colCount, int rowCount, QObject* parent = nullptr);

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  // New rows and columns are empty; rows and columns cut off are lost.
  void SetRowCount(int rows);
  void SetColCount(int cols);

  const std::string& Cell(int col, int row) const;
  // Writes outside the grid are ignored, as the class library's grid does.
  void SetCell(int col, int row, std::string text);

  // Exchanges the whole contents (counts and every cell, header row included)
  // with `other`, each grid's view refreshed once: work on a worker thread
  // fills a grid of its own that no view shows, and the window takes it in
  // one step however many rows it holds.
  void SwapCells(StringGridModel& other);

  // Moves a whole column (header cell included) so that it ends at index `to`.
  void MoveColumn(int from, int to);

  // While updates are suspended, cell writes send no change signals; the end
  // of the outermost update refreshes the whole view once.
  void BeginUpdate();
  void EndUpdate();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void Reshape(int cols, int rows);

  int colCount_;
  int rowCount_;
  std::vector<std::string> cells_;  // row-major, rowCount_ * colCount_
  int updateDepth_ = 0;
};
