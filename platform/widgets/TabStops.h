#pragma once
// Tab stops wide enough that TAB-separated columns never run together: a
// report's coordinates with three decimals are wider than the edit's own
// stop, so each number ran into the next. The edit's stops are kept at the
// widest field that a TAB ends anywhere in its text, with a gap of two blanks
// in the edit's font, and never narrower than the stops it had. The text
// itself, TABs and all, is not touched.
class QPlainTextEdit;
class QTextEdit;

// Keeps the edit's tab stops fitting its text from now on, as the text and
// the font change.
void KeepTabStopsFitting(QTextEdit* edit);
void KeepTabStopsFitting(QPlainTextEdit* edit);
