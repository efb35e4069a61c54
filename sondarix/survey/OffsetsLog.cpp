#include "sondarix/survey/OffsetsLog.h"

#include <cmath>

#include "platform/FileAppend.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/TextFiles.h"

namespace {

struct Message {
  const char* english;
  const char* turkish;
};

std::string Pick(const Message& message, const std::string& languageCode) {
  return IsEnglish(languageCode) ? message.english : message.turkish;
}

bool ReadsOneNumber(const std::string& text) {
  double value = 0;
  return ScanTemplate(text, "%lf", {&value}) == 1;
}

}  // namespace

bool IsEnglish(const std::string& languageCode) { return languageCode == "en"; }

std::string TimeFormatWarning(const std::string& languageCode) {
  return Pick({"Time format does not fit requirements. The date and time fromat must be YYYY-DD-MM HHmmssfff",
               "Tarih ve saat formatı gereksinimleri karşılamıyor. Bilgisayar tarih ve zaman formatının "
               "YYYY-DD-MM HHmmssfff olduguna emin olunuz."},
              languageCode);
}

OffsetsCheck CheckOffsets(const OffsetsEntry& e, const std::string& lang) {
  const struct {
    const std::string& text;
    OffsetsField field;
    Message message;
  } numbers[] = {
      {e.offsetA, OffsetsField::OffsetA,
       {"Failed! Recheck offset A", "Başarısız! A değerini yeniden kontrol ediniz."}},
      {e.offsetB, OffsetsField::OffsetB,
       {"Failed! Recheck offset B", "Başarısız! B değerini yeniden kontrol ediniz."}},
      {e.offsetC, OffsetsField::OffsetC,
       {"Failed! Recheck offset C", "Başarısız! C değerini yeniden kontrol ediniz."}},
      {e.soundVelocity, OffsetsField::SV,
       {"Failed! Recheck SV value", "Başarısız! SV/SH değerini yeniden kontrol ediniz."}},
      {e.tideHeight, OffsetsField::TideHt,
       {"Failed! Recheck tide height", "Başarısız! Su kotunu kontrol ediniz."}},
  };
  for (const auto& number : numbers)
    if (!ReadsOneNumber(number.text)) return {number.field, Pick(number.message, lang)};

  const struct {
    const std::string& text;
    OffsetsField field;
    Message message;
  } names[] = {
      {e.location, OffsetsField::Location,
       {"Failed! Location cannot be missing", "Başarısız! Yer adı boş olamaz"}},
      {e.surveyBoat, OffsetsField::SurveyBoat,
       {"Failed! Name/type of survey boat cannot be missing", "Başarısız! Ölçme aracının adı boş olamaz"}},
      {e.surveyor, OffsetsField::Surveyor,
       {"Failed! Name of surveyor cannot be missing", "Başarısız! Öçen kişinin adı boş olamaz"}},
  };
  for (const auto& name : names)
    if (name.text.empty()) return {name.field, Pick(name.message, lang)};

  const long double a = StrToFloat(e.offsetA);
  const long double b = StrToFloat(e.offsetB);
  const long double c = StrToFloat(e.offsetC);
  const long double sv = StrToFloat(e.soundVelocity);
  // Compared in double, as the confirmed values are: 1.20 + 2.30 - 3.525 must
  // not fail on the last bit of an extended sum.
  if (std::fabs(static_cast<double>(a + c - b)) > 0.025)
    return {OffsetsField::OffsetA,
            Pick({"Measurements contains error: A + C must be close enough to B.",
                  "Ölçümlerde hata var: A + C toplamı B değerine yakın olması gerekir"},
                 lang)};
  if (sv > 1700 || sv < 1300)
    return {OffsetsField::SV, Pick({"Error in Sound Velocity (SV) value", "SV/SE değerinde hata var"}, lang)};
  return {};
}

std::string OffsetsLogBlock(const OffsetsEntry& e, bool profileUsed, const std::string& lang) {
  const bool english = IsEnglish(lang);
  const char* const en[] = {
      "\n\nSondarix - offsets essential for post processing\nTime..............................\t=",
      "\nSurvey Location...................\t=", "\nSurvey Boat.......................\t=",
      "\nTransducer Draft (A)..............\t=", "\nTransducer - Antenna Offset (B)...\t=",
      "\nAntenna Height Above Water (C)....\t=", "\nSound Velocity....................\t=",
      "\nTide Height.......................\t=", "\nSurveyor..........................\t="};
  const char* const tr[] = {
      "\n\nSondarix - veri işleme için gerekli değerler\nZaman.......................................\t=",
      "\nYer.........................................\t=",
      "\nÖlçme botu..................................\t=",
      "\nTransduser su kesimi (A)....................\t=",
      "\nTransduser ile GPS anteni arası mesafe (B)..\t=",
      "\nSudan antene olan mesafe (C)................\t=",
      "\nSes hızı....................................\t=",
      "\nSu kotu.....................................\t=",
      "\nÖlçen.......................................\t="};
  const char* const* labels = english ? en : tr;
  const std::string velocity =
      profileUsed ? (english ? "Sound velocity profile used" : "Ses hızı profili kullanıldı") : e.soundVelocity;
  const std::string values[] = {e.time,    e.location, e.surveyBoat, e.offsetA,  e.offsetB,
                                e.offsetC, velocity,   e.tideHeight, e.surveyor};
  std::string block;
  for (int i = 0; i < 9; ++i) block += std::string(labels[i]) + values[i];
  return block;
}

bool AppendOffsetsLog(const std::string& path, const std::string& block) {
  std::string bytes;
  for (char c : Utf8ToCp1254(block)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return AppendBytes(path, bytes);
}
