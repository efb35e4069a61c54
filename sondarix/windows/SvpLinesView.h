#pragma once
// A long list of the profile window, shown and edited as the surveyor edits
// a memo: F2 or a double click opens a line for editing, Delete removes the
// selected lines, Insert puts an empty line above the current one (at the
// end when there is none) and opens it. Every line has the same height and a
// long list is laid out in batches between other events, so a million lines
// show at once and the window stays responsive.
#include <QListView>

class SvpLinesView : public QListView {
  Q_OBJECT

 public:
  explicit SvpLinesView(QWidget* parent = nullptr);

  // Hands the text of a line being edited to the list and closes its editor.
  void FinishEditing();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RemoveSelectedLines();
  void InsertLine();
};
