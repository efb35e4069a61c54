#include "platform/widgets/TabStops.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <algorithm>

namespace {

// The widest field of `line` that a TAB ends; 0 when it has no TAB.
qreal WidestTabField(QStringView line, const QFontMetricsF& metrics) {
  qreal widest = 0;
  qsizetype start = 0;
  for (qsizetype tab; (tab = line.indexOf(u'\t', start)) >= 0; start = tab + 1)
    if (tab > start) widest = std::max(widest, metrics.horizontalAdvance(line.sliced(start, tab - start).toString()));
  return widest;
}

// Lives as the edit's child and follows its document: what a change adds can
// only widen the stops, so only its blocks are measured; a change that takes
// text away measures the whole text again, so the stops can narrow too.
class TabStopFitter : public QObject {
 public:
  TabStopFitter(QWidget* edit, QTextDocument* document)
      : QObject(edit), edit_(edit), document_(document), least_(document->defaultTextOption().tabStopDistance()) {
    connect(document, &QTextDocument::contentsChange, this, &TabStopFitter::Changed);
    edit->installEventFilter(this);
    Refit();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The widget's font is already the new one when the event arrives.
    if (watched == edit_ && event->type() == QEvent::FontChange) Refit();
    return false;
  }

 private:
  void Changed(int position, int removed, int added) {
    if (removed > 0) {
      Refit();
      return;
    }
    const QFontMetricsF metrics(edit_->font());
    for (QTextBlock block = document_->findBlock(position); block.isValid() && block.position() <= position + added;
         block = block.next())
      widest_ = std::max(widest_, WidestTabField(block.text(), metrics));
    Apply(metrics);
  }

  void Refit() {
    const QFontMetricsF metrics(edit_->font());
    widest_ = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
      widest_ = std::max(widest_, WidestTabField(block.text(), metrics));
    Apply(metrics);
  }

  void Apply(const QFontMetricsF& metrics) {
    const qreal stop = widest_ > 0 ? std::max(least_, widest_ + metrics.horizontalAdvance(QStringLiteral("  "))) : least_;
    QTextOption option = document_->defaultTextOption();
    if (option.tabStopDistance() == stop) return;
    option.setTabStopDistance(stop);
    document_->setDefaultTextOption(option);
  }

  QWidget* edit_;
  QTextDocument* document_;
  qreal least_;
  qreal widest_ = 0;
};

}  // namespace

void KeepTabStopsFitting(QTextEdit* edit) { new TabStopFitter(edit, edit->document()); }

void KeepTabStopsFitting(QPlainTextEdit* edit) { new TabStopFitter(edit, edit->document()); }
