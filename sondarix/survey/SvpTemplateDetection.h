#pragma once
// Guessing the scan template of a sound-velocity probe file from its header
// line: the first line naming a velocity ("SV", "VELOCITY") and a pressure or
// depth ("PRESSURE", "DEPTH") column. Fields before, between and after the two
// columns are skipped by "%*[^d]d" directives of the file's delimiter.
#include <string>

#include "sondarix/survey/SvpLines.h"

struct SvpTemplateDetection {
  bool found = false;
  int headerLine = -1;      // 0-based index in the source lines
  char delimiter = ',';     // ',', '\t' or ';'
  int svColumn = -1;        // 0-based field numbers
  int pressureColumn = -1;
  std::string templ;        // e.g. "%*[^,],%lf,%*[^,],%lf"
  bool svFirst = false;     // the SV column comes before the pressure column
};

// Lines are 8-bit text; the header search stops at the first candidate line,
// whether or not both columns are then found in its fields.
SvpTemplateDetection DetectSvpTemplate(const SvpLines& source);

// The summary shown after a detection (English for "en", else Turkish), with
// line and column numbers counted from 1.
std::string DetectionSummary(const SvpTemplateDetection& detection, const std::string& languageCode);
