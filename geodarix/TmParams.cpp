#include "geodarix/TmParams.h"

#include <QLineEdit>

#include "geodarix/FieldError.h"
#include "geodesy/geodesy.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"

namespace {
constexpr const char* kSection = "UTM";
constexpr const char* kKeys[5] = {"CentralMeridian", "ReferenceLatidute", "ScaleFactor",
                                  "FalseEasting", "FalseNorthing"};
}  // namespace

std::string BuildTmParams(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                          const QLineEdit* fe, const QLineEdit* fn) {
  return FloatToStr(ParseDms(cm->text().toStdString())) + " " +
         FloatToStr(ParseDms(rl->text().toStdString())) + " " + RequireSingleNumber(sf) + " " +
         RequireSingleNumber(fe) + " " + RequireSingleNumber(fn);
}

void LoadTmParams(QLineEdit* cm, QLineEdit* rl, QLineEdit* sf, QLineEdit* fe, QLineEdit* fn) {
  const IniFile ini(Paths::IniPath());
  QLineEdit* edits[5] = {cm, rl, sf, fe, fn};
  for (int i = 0; i < 5; ++i)
    edits[i]->setText(QString::fromStdString(ini.ReadString(kSection, kKeys[i], "")));
}

void SaveTmParams(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                  const QLineEdit* fe, const QLineEdit* fn) {
  IniFile ini(Paths::IniPath());
  const QLineEdit* edits[5] = {cm, rl, sf, fe, fn};
  for (int i = 0; i < 5; ++i) ini.WriteString(kSection, kKeys[i], edits[i]->text().toStdString());
}

QString TmSummaryText(const QLineEdit* cm, const QLineEdit* rl, const QLineEdit* sf,
                      const QLineEdit* fe, const QLineEdit* fn) {
  return "CM:" + cm->text() + " RL:" + rl->text() + " SF:" + sf->text() + " FE:" + fe->text() +
         " FN:" + fn->text() + " (Click to Edit)";
}
