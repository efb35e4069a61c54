#pragma once
// The memo of a log on the merge page: a list view over LogLinesModel, one
// row a line, so a log of a million lines is held once, as its bytes, and
// only the rows on screen become text. The user edits it as a memo of lines:
// typing or F2 edits the current line, Enter starts a new line below it,
// Delete removes the selected lines, Copy and Paste move whole lines through
// the clipboard (pasted lines go below the current line).
#include <QListView>
#include <QString>
#include <memory>

#include "geodarix/merge/LogLinesModel.h"

class TLogMemo : public QListView {
  Q_OBJECT

 public:
  explicit TLogMemo(QWidget* parent = nullptr);

  const std::shared_ptr<const LogText>& Lines() const { return model_->Lines(); }
  // New lines, not edited.
  void SetLines(std::shared_ptr<const LogText> lines);
  bool IsModified() const { return model_->IsModified(); }
  void SetModified(bool modified) { model_->SetModified(modified); }
  LogLinesModel* Model() const { return model_; }

  // The memo's text: every line followed by a line feed.
  QString toPlainText() const;
  // The lines of a typed or pasted text, as an edit: CR LF, CR and LF end
  // lines, and an empty text after the last line end is no line.
  void setPlainText(const QString& text);
  void clear() { SetLines(nullptr); }

  void CopyLines();
  void PasteLines();
  void DeleteLines();
  void NewLine();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  LogLinesModel* model_;
};
