#pragma once
// A list of the profile window as the list views show it: the one copy of
// its lines, each line turned into display text only when a view asks for
// it. The surveyor edits the list as a memo: a line changed, lines removed
// or inserted. The lines are shared and never changed in place (an edit
// makes the list anew), so a step on the worker thread reads the lines it
// was given while the view shows and edits the list.
#include <QAbstractListModel>
#include <memory>

#include "sondarix/survey/SvpLines.h"

class SvpLinesModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit SvpLinesModel(QObject* parent = nullptr);

  std::shared_ptr<const SvpLines> Lines() const { return lines_; }
  // A list of one empty line shows as an empty list and is held as one, as
  // the memo this list once was held it.
  void SetLines(std::shared_ptr<const SvpLines> lines);
  void Clear();
  // While not editable (a step works on the list) every edit is refused.
  void SetEditable(bool editable) { editable_ = editable; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A text with line ends becomes as many lines.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

 private:
  std::shared_ptr<const SvpLines> lines_;
  bool editable_ = true;
};
