#pragma once
// The five Transverse Mercator parameters: their settings keys, the summary
// shown in the main window's labels and the TmParams text for the core.
#include <string>

class QLineEdit;
class QString;

// CM and RL read as angles (D, DM or DMS) and written in general form; SF, FE
// and FN as typed, each of them exactly one number (else FieldError).
std::string BuildTmParams(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                          const QLineEdit* fe, const QLineEdit* fn);

// [UTM] of <exe>.INI, texts as typed; a missing key gives an empty edit.
void LoadTmParams(QLineEdit* cm, QLineEdit* rl, QLineEdit* sf, QLineEdit* fe, QLineEdit* fn);
void SaveTmParams(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                  const QLineEdit* fe, const QLineEdit* fn);

// "CM:<cm> RL:<rl> SF:<sf> FE:<fe> FN:<fn> (Click to Edit)".
QString TmSummaryText(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                      const QLineEdit* fe, const QLineEdit* fn);
