#pragma once
// The string grid of the geodesy program: a table view over StringGridModel.
// Row 0 of the grid is its header row, shown as the column headers; data rows
// start at 1. Users type into data cells; dragging a column header moves the
// column's data (the conversions and estimations read by column position),
// after which ColumnMoved is raised so the owner can rewrite the header words.
#include <QTableView>
#include <string>

#include "geodarix/files/StringGridModel.h"
#include "platform/widgets/Colors.h"

class TStringGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TStringGrid(QWidget* parent = nullptr, int colCount = 4, int rowCount = 10);

  int RowCount() const { return model_->RowCount(); }
  int ColCount() const { return model_->ColCount(); }
  void SetRowCount(int rows) { model_->SetRowCount(rows); }
  void SetColCount(int cols);

  const std::string& Cell(int col, int row) const { return model_->Cell(col, row); }
  void SetCell(int col, int row, std::string text) { model_->SetCell(col, row, std::move(text)); }

  void BeginUpdate() { model_->BeginUpdate(); }
  void EndUpdate() { model_->EndUpdate(); }

  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

  void SetEditable(bool editable);
  StringGridModel* Model() const { return model_; }

 signals:
  // After a column drag: the data has moved from index `from` to index `to`.
  void ColumnMoved(int from, int to);
  void DblClick();
  void Resized();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

  StringGridModel* model_;
  int defaultColWidth_ = 64;
  TColor color_ = clWindow;
  bool restoringSections_ = false;
};
