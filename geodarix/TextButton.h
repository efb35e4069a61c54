#pragma once
// A tool button with a text caption and a hint, stored in its field and named after it.
class QString;
class QToolButton;
class QWidget;

QToolButton* NewTextButton(QWidget* parent, QToolButton*& field, const char* name, const QString& caption,
                           const QString& hint);
