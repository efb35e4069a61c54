// The offsets checks, their messages and the Offsets.log block.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "sondarix/survey/OffsetsLog.h"

namespace {

OffsetsEntry Good() {
  OffsetsEntry e;
  e.time = "2024-05-06 101530123";
  e.location = "Haliç";
  e.surveyBoat = "Tavmor 1";
  e.surveyor = "Ayşe";
  e.offsetA = "1.20";
  e.offsetB = "3.51";
  e.offsetC = "2.30";
  e.soundVelocity = "1500";
  e.tideHeight = "0.45";
  return e;
}

}  // namespace

TEST(NavOffsetsChecks, RefusalsInOrderWithTheirFields) {
  struct Case {
    void (*change)(OffsetsEntry&);
    OffsetsField field;
    const char* english;
  };
  const Case cases[] = {
      {[](OffsetsEntry& e) { e.offsetA = "abc"; }, OffsetsField::OffsetA, "Failed! Recheck offset A"},
      {[](OffsetsEntry& e) { e.offsetB = ""; }, OffsetsField::OffsetB, "Failed! Recheck offset B"},
      {[](OffsetsEntry& e) { e.offsetC = "x"; }, OffsetsField::OffsetC, "Failed! Recheck offset C"},
      {[](OffsetsEntry& e) { e.soundVelocity = "-"; }, OffsetsField::SV, "Failed! Recheck SV value"},
      {[](OffsetsEntry& e) { e.tideHeight = "?"; }, OffsetsField::TideHt, "Failed! Recheck tide height"},
      {[](OffsetsEntry& e) { e.location = ""; }, OffsetsField::Location, "Failed! Location cannot be missing"},
      {[](OffsetsEntry& e) { e.surveyBoat = ""; }, OffsetsField::SurveyBoat,
       "Failed! Name/type of survey boat cannot be missing"},
      {[](OffsetsEntry& e) { e.surveyor = ""; }, OffsetsField::Surveyor, "Failed! Name of surveyor cannot be missing"},
      {[](OffsetsEntry& e) { e.offsetB = "3.53"; }, OffsetsField::OffsetA,
       "Measurements contains error: A + C must be close enough to B."},
      {[](OffsetsEntry& e) { e.soundVelocity = "1299.99"; }, OffsetsField::SV, "Error in Sound Velocity (SV) value"},
      {[](OffsetsEntry& e) { e.soundVelocity = "1700.01"; }, OffsetsField::SV, "Error in Sound Velocity (SV) value"},
  };
  for (const Case& c : cases) {
    OffsetsEntry e = Good();
    c.change(e);
    const OffsetsCheck check = CheckOffsets(e, "en");
    EXPECT_EQ(check.field, c.field) << c.english;
    EXPECT_EQ(check.message, c.english);
  }
  OffsetsEntry turkish = Good();
  turkish.surveyor = "";
  EXPECT_EQ(CheckOffsets(turkish, "tr").message, "Başarısız! Öçen kişinin adı boş olamaz");
}

TEST(NavOffsetsChecks, AcceptedLimitsAndStrictConversion) {
  for (const char* sv : {"1300", "1700"}) {
    OffsetsEntry e = Good();
    e.soundVelocity = sv;
    EXPECT_EQ(CheckOffsets(e, "en").field, OffsetsField::None) << sv;
  }
  OffsetsEntry blank = Good();
  blank.location = " ";
  EXPECT_EQ(CheckOffsets(blank, "en").field, OffsetsField::None);
  OffsetsEntry exact = Good();
  exact.offsetB = "3.525";  // difference 0.025 passes
  EXPECT_EQ(CheckOffsets(exact, "en").field, OffsetsField::None);
  OffsetsEntry unit = Good();
  unit.offsetA = "1.5m";  // reads as a number, fails the strict conversion
  EXPECT_THROW(CheckOffsets(unit, "en"), ConversionError);
}

TEST(NavOffsetsLog, EnglishAndTurkishBlocksByteForByte) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("2024-05-06 Offsets.log").toStdString();
  ASSERT_TRUE(AppendOffsetsLog(path, OffsetsLogBlock(Good(), false, "en")));
  ASSERT_TRUE(AppendOffsetsLog(path, OffsetsLogBlock(Good(), true, "tr")));
  std::string bytes;
  ReadWholeFile(path, bytes);
  const std::string expected =
      "\r\n\r\nSondarix - offsets essential for post processing\r\n"
      "Time..............................\t=2024-05-06 101530123\r\n"
      "Survey Location...................\t=Hali\xE7\r\n"
      "Survey Boat.......................\t=Tavmor 1\r\n"
      "Transducer Draft (A)..............\t=1.20\r\n"
      "Transducer - Antenna Offset (B)...\t=3.51\r\n"
      "Antenna Height Above Water (C)....\t=2.30\r\n"
      "Sound Velocity....................\t=1500\r\n"
      "Tide Height.......................\t=0.45\r\n"
      "Surveyor..........................\t=Ay\xFE" "e"
      "\r\n\r\nSondarix - veri i\xFEleme i\xE7in gerekli de\xF0" "erler\r\n"
      "Zaman.......................................\t=2024-05-06 101530123\r\n"
      "Yer.........................................\t=Hali\xE7\r\n"
      "\xD6l\xE7me botu..................................\t=Tavmor 1\r\n"
      "Transduser su kesimi (A)....................\t=1.20\r\n"
      "Transduser ile GPS anteni aras\xFD mesafe (B)..\t=3.51\r\n"
      "Sudan antene olan mesafe (C)................\t=2.30\r\n"
      "Ses h\xFDz\xFD....................................\t=Ses h\xFDz\xFD profili kullan\xFDld\xFD\r\n"
      "Su kotu.....................................\t=0.45\r\n"
      "\xD6l\xE7" "en.......................................\t=Ay\xFE" "e";
  EXPECT_EQ(bytes, expected);
  // Labels are padded to 34 (English) and 44 (Turkish) characters.
  EXPECT_EQ(std::string("Transducer - Antenna Offset (B)...").size(), 34u);
  EXPECT_EQ(Cp1254ToUtf8("Transduser ile GPS anteni aras\xFD mesafe (B)..").size(), 45u);
}
