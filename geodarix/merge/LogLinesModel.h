#pragma once
// The lines of a log memo for its view, one row a line: the LogText itself,
// shared (never copied) with the work that reads it, and made anew by every
// edit, so work that holds the old lines reads them undisturbed. Lines are
// 8-bit (Windows-1254) text; the view sees them as Unicode.
#include <QAbstractListModel>
#include <memory>
#include <string>
#include <vector>

#include "geodarix/merge/LogText.h"

class LogLinesModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit LogLinesModel(QObject* parent = nullptr);

  const std::shared_ptr<const LogText>& Lines() const { return lines_; }
  // New lines (a new log): the view starts over, and the lines count as not edited.
  void SetLines(std::shared_ptr<const LogText> lines);
  // The lines [first, first + count) replaced by `lines`, as an edit.
  void ReplaceLines(int first, int count, const std::vector<std::string>& lines);

  // Whether the lines were edited since they were set.
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // The longest line (bytes), for the width of the view's rows; -1 when there is none.
  int LongestRow() const { return longestRow_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  void FindLongestRow();

  std::shared_ptr<const LogText> lines_;
  bool modified_ = false;
  int longestRow_ = -1;
};
