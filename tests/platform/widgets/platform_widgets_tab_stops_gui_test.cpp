// Tab stops that keep TAB-separated columns apart, in both kinds of text
// edit, as the text is set, grows, shrinks and is cleared and as the font
// changes; the text itself stays as it was.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "platform/widgets/TabStops.h"
#include "tests/support/TabColumns.h"

namespace {

void Append(QTextDocument& document, const QString& text) {
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

template <typename Edit>
void FollowsTheText() {
  Edit edit;
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  edit.setFont(font);
  const qreal own = edit.tabStopDistance();
  edit.setPlainText("CP1\t3635189.292\t667144.765\t5180854.437\t");
  KeepTabStopsFitting(&edit);
  QTextDocument& document = *edit.document();
  // The text that was there already counts.
  EXPECT_GT(edit.tabStopDistance(), own);
  EXPECT_TRUE(ColumnsStandApart(document));

  const struct {
    const char* what;
    std::function<void()> change;
    bool wider;  // than the edit's own stops
  } steps[] = {
      {"a wider field added", [&] { Append(document, "\nCP2\t-123456789012.345\t1\t"); }, true},
      {"a larger font", [&] { font.setPointSizeF(font.pointSizeF() * 2); edit.setFont(font); }, true},
      {"the text replaced", [&] { edit.setPlainText("name of a point\t1.000\t2.000\t3.000"); }, true},
      {"a wide field typed into a line",
       [&] {
         QTextCursor cursor(&document);
         cursor.setPosition(4);
         cursor.insertText("444444444444444444.444");
       },
       true},
      {"narrow fields only", [&] { edit.setPlainText("0\t1485.84\n1\t1485.68\n"); }, false},
      {"no TAB", [&] { edit.setPlainText("INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT"); }, false},
      {"a TAB line appended", [&] { Append(document, "\nScale Diff:\t-10.000 ppm"); }, true},
      {"emptied", [&] { edit.clear(); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_TRUE(ColumnsStandApart(document));
    EXPECT_EQ(edit.tabStopDistance() > own, step.wider);
    EXPECT_GE(edit.tabStopDistance(), own);
  }
  Append(document, "a\tb\tc");
  EXPECT_EQ(edit.toPlainText(), "a\tb\tc");
}

TEST(TabStops, ColumnsStandApartInATextEdit) { FollowsTheText<QTextEdit>(); }

TEST(TabStops, ColumnsStandApartInAPlainTextEdit) { FollowsTheText<QPlainTextEdit>(); }

}  // namespace
