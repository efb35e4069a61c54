#pragma once
// Whether the TAB-separated columns of a text edit's document stand apart as
// the document lays its lines out: in every line, the field that the k-th
// TAB ends starts at the k-th tab stop and ends at least a blank before the
// next one, so no number runs into the next.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

inline ::testing::AssertionResult ColumnsStandApart(const QTextDocument& document) {
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(QTextOption::NoWrap);
  const qreal stop = option.tabStopDistance();
  const QFont font = document.defaultFont();
  const qreal blank = QFontMetricsF(font).horizontalAdvance(u' ');
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    int column = 0;
    qsizetype start = 0;
    for (qsizetype tab; (tab = text.indexOf(u'\t', start)) >= 0; start = tab + 1, ++column) {
      const qreal begins = line.cursorToX(static_cast<int>(start));
      const qreal ends = line.cursorToX(static_cast<int>(tab));
      if (std::fabs(begins - column * stop) > 0.5 || ends > (column + 1) * stop - blank)
        return ::testing::AssertionFailure()
               << "\"" << text.toStdString() << "\": field " << column << " \""
               << text.mid(start, tab - start).toStdString() << "\" spans " << begins << " to " << ends
               << " with tab stops every " << stop;
    }
  }
  return ::testing::AssertionSuccess();
}
