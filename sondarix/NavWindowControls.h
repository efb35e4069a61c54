#pragma once
// Reads the auxiliary windows' controls by their control names, with the
// values a fresh installation has when a window does not hold the control:
// the map tick and the echosounder handler then work with the designed
// defaults whatever state the settings windows are in.
#include <QString>
#include <string>
#include <vector>

#include "platform/widgets/Colors.h"
#include "sondarix/survey/MapProjection.h"

class QWidget;
class TFGPS;

// The edit's text (QLineEdit), or fallback when the window or edit is missing.
std::string ControlText(const QWidget* window, const char* name, const std::string& fallback);
// The caption beside a control: the label of its form row, or the label whose
// buddy it is; the control's name when it has none.
std::string ControlCaption(const QWidget* control);
bool ControlChecked(const QWidget* window, const char* name, bool fallback);
// A TColorBox's selected colour.
TColor ControlColor(const QWidget* window, const char* name, TColor fallback);
// The lines of a memo (QPlainTextEdit); empty when missing.
std::vector<std::string> ControlLines(const QWidget* window, const char* name);
// Sets a label's or edit's text when the control exists.
void SetControlText(QWidget* window, const char* name, const QString& text);
// The control's caption, followed by its group box's title in parentheses
// when another label on the group's page reads the same ("Scale Factor (TM
// Parameters)"), so a message names one box the user can find.
std::string ControlName(const QWidget* control);
// The texts (or, with captions set, the names of ControlName) of the settings
// window's geodetic edits.
GeodeticEditTexts GeodeticEdits(const TFGPS& window, bool captions = false);
// The projection the settings window's boxes choose, its Lambert variant included.
GridProjection ChosenProjection(const TFGPS& window);
