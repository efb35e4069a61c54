#pragma once
// The caption pass's walk over one window: every caption a surveyor reads as
// a word (labels, push buttons, check and radio buttons, group boxes, tab
// pages, menu items, the labels of labelled edits) goes through the
// translation service and back. Tool buttons, edits, lists, combo boxes and
// status bars keep their texts. Nothing happens while the service is absent.
#include <QString>

class QAction;
class QObject;
class QWidget;

// The caption in the current language, converted to and from the service's
// 8-bit text; the caption itself when the service has nothing else for it.
QString TranslateCaption(const QString& caption);

// The window's title and the captions of everything it holds.
void TranslateWindow(QWidget* window);
// One control (or menu item) and, for a control that holds others, those too.
void TranslateControl(QObject* component);
// A menu item and its sub-items.
void TranslateMenuItem(QAction* item);
