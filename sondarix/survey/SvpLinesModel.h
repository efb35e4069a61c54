#pragma once
// A list of the profile window as the list views show it: the one copy of
// its lines, read-only, each line turned into display text only when a view
// asks for it. The lines are shared, never changed in place, so a step on
// the worker thread can read them while the view shows them.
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

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const SvpLines> lines_;
};
