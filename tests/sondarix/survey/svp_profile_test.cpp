// The three profile steps, the maximum depth and the template detection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpTemplateDetection.h"

namespace {

using Lines = std::vector<std::string>;

// Answers every out-of-range question with `goOn` and records the questions.
struct Asked {
  bool goOn = true;
  std::vector<std::pair<double, int>> questions;
  OutOfRangeAnswer Answer() {
    return [this](double sv, int line) {
      questions.emplace_back(sv, line);
      return goOn;
    };
  }
};

}  // namespace

// A large file is extracted in parts on several threads: the lines, the
// questions and the place where a Cancel stops are those of one pass, line
// by line, wherever the out-of-range samples fall.
TEST(SvpExtraction, PartsOfALargeFileGiveTheResultOfOnePass) {
  std::vector<std::string> source;
  for (int i = 0; i < 300000; ++i)
    source.push_back("2024-05-06T10:15:30.000 " + IntToStr(1400 + i % 150) + ".5," + IntToStr(i % 97));
  for (const size_t bad : {70000u, 70001u, 150000u, 299999u}) source[bad] = "2024-05-06T10:15:30.000 1700,5";
  source[1234] = "no sample";
  for (const bool goOn : {true, false}) {
    Asked parts, single;
    parts.goOn = single.goOn = goOn;
    Lines expected;
    // One line at a time never splits.
    for (size_t i = 0; i < source.size(); ++i) {
      const OutOfRangeAnswer answer = [&](double sv, int) { return single.Answer()(sv, static_cast<int>(i + 1)); };
      for (const std::string& line : ExtractSoundVelocities(Lines{source[i]}, kDefaultSvpTemplate, true, answer))
        expected.push_back(line);
      if (!single.questions.empty() && !goOn) break;
    }
    EXPECT_EQ(ExtractSoundVelocities(source, kDefaultSvpTemplate, true, parts.Answer()), expected) << goOn;
    EXPECT_EQ(parts.questions, single.questions) << goOn;
  }
}

TEST(SvpExtraction, DefaultTemplateAndSvRange) {
  Asked asked;
  const Lines source = {
      "2024-05-06T10:15:30.000 1501.234,12.6",   // 23-character time token
      "2024-05-06T10:15:30.0000 1501.234,12.6",  // 24 characters: no scan
      "header line",
      "2024-05-06T10:15:31.000 1350,0.4",
      "2024-05-06T10:15:32.000 1600,-0.4",
      "2024-05-06T10:15:33.000 1349.9,3",
      "2024-05-06T10:15:34.000 1600.1,4",
      "2024-05-06T10:15:35.000 1500.0005,2.5",
  };
  EXPECT_EQ(ExtractSoundVelocities(source, kDefaultSvpTemplate, true, asked.Answer()),
            (Lines{"13,1501.234", "0,1350.000", "0,1600.000", "3,1500.001"}));
  ASSERT_EQ(asked.questions.size(), 2u);
  EXPECT_EQ(asked.questions[0], std::make_pair(1349.9, 6));
  EXPECT_EQ(asked.questions[1], std::make_pair(1600.1, 7));

  // Cancel at the first question keeps what was extracted before it.
  asked.goOn = false;
  EXPECT_EQ(ExtractSoundVelocities(source, kDefaultSvpTemplate, true, asked.Answer()),
            (Lines{"13,1501.234", "0,1350.000", "0,1600.000"}));

  // Depth first reads the same two numbers the other way round.
  EXPECT_EQ(ExtractSoundVelocities({"x 12.4;1499.5"}, "%*s %lf;%lf", false, asked.Answer()),
            (Lines{"12,1499.500"}));
}

TEST(SvpAveraging, MeansCountsAndTheFillBelowTheDeepest) {
  // Every sample counts once, the last one included.
  Lines averaged = AverageSoundVelocities({"5,1500.000", "5,1502.000", "5,1504.000"}, 10);
  ASSERT_EQ(averaged.size(), 11u);
  EXPECT_EQ(averaged[5], "5,1502.00,3");
  for (int d = 0; d < 5; ++d) EXPECT_EQ(averaged[static_cast<size_t>(d)], "") << d;
  for (int d = 6; d <= 10; ++d) EXPECT_EQ(averaged[static_cast<size_t>(d)], IntToStr(d) + ",1502.00,0");

  // One sample keeps its extracted text; depths 7..10 repeat depth 6's SV.
  Lines extracted;
  for (int d = 0; d <= 6; ++d) extracted.push_back(IntToStr(d) + ",1498.125");
  averaged = AverageSoundVelocities(extracted, 10);
  EXPECT_EQ(averaged[6], "6,1498.125,1");
  EXPECT_EQ(averaged[7], "7,1498.13,0");
  EXPECT_EQ(averaged[10], "10,1498.13,0");

  // A sample at depth 11 with a maximum of 10 is not placed and does not stop
  // the fill below the deepest placed sample.
  averaged = AverageSoundVelocities({"0,1500.000", "3,1510.000", "11,1550.000", "-1,1550.000"}, 10);
  EXPECT_EQ(averaged[3], "3,1510.000,1");
  EXPECT_EQ(averaged[4], "4,1510.00,0");
  EXPECT_EQ(averaged[10], "10,1510.00,0");
  EXPECT_EQ(averaged[1], "");

  // A sample at the maximum depth stays on the last line and nothing is filled.
  averaged = AverageSoundVelocities({"10,1500.000", "garbage", "10,1501.000"}, 10);
  EXPECT_EQ(averaged[10], "10,1500.50,2");
  EXPECT_EQ(averaged[9], "");

  // Nothing readable: empty lines only.
  EXPECT_EQ(AverageSoundVelocities({"abc"}, 2), (Lines{"", "", ""}));
}

TEST(SvpColumn, RunningMeanAndItsStops) {
  SvpColumnResult r = BuildSvpColumn({"0,1500.00,1", "1,1502.00,1", "2,1504.00,1"}, 2);
  EXPECT_EQ(r.outcome, SvpColumnResult::Outcome::Complete);
  EXPECT_EQ(r.column, (Lines{"1500.00", "1501.00", "1502.00"}));

  // An unreadable line repeats the last readable pair with its own depth.
  r = BuildSvpColumn({"0,1500.00,1", "1,1510.00,1", "", "3,1500.00,1"}, 3);
  ASSERT_EQ(r.outcome, SvpColumnResult::Outcome::Complete);
  const double m1 = 1505, m2 = (1 * m1 + 1510) / 2, m3 = (3 * m2 + 1500) / 4;
  EXPECT_EQ(r.column[2], FloatToStrF(m2, ffFixed, 15, 2));
  EXPECT_EQ(r.column[3], FloatToStrF(m3, ffFixed, 15, 2));

  r = BuildSvpColumn({"", "1,1500.00,1"}, 1);
  EXPECT_EQ(r.outcome, SvpColumnResult::Outcome::BlankSurface);
  EXPECT_EQ(r.column, (Lines{"", ""}));

  // 1300 and 1700 are out of range, for a sample and for the mean alike.
  for (const Lines& averaged : {Lines{"0,1300.00,1"}, Lines{"0,1700.00,1"}, Lines{"0,1500,1", "1,1699.99", "2,1699.99"}}) {
    r = BuildSvpColumn(averaged, 0);
    EXPECT_EQ(r.outcome, averaged.size() == 1 ? SvpColumnResult::Outcome::OutOfRange
                                              : SvpColumnResult::Outcome::Complete);
  }
  r = BuildSvpColumn({"0,1500.00,1", "1,1700.00,1"}, 1);
  EXPECT_EQ(r.outcome, SvpColumnResult::Outcome::OutOfRange);
  EXPECT_EQ(r.failedLine, 1);
  EXPECT_EQ(r.column, (Lines{"", ""}));

  // A depth of -1 written in line 0 would divide by zero: refused, not "NAN".
  r = BuildSvpColumn({"-1,1500.00,1"}, 0);
  EXPECT_EQ(r.outcome, SvpColumnResult::Outcome::OutOfRange);

  EXPECT_FALSE(ColumnHasValues({}));
  EXPECT_FALSE(ColumnHasValues({"", "  ", "\t"}));
  EXPECT_TRUE(ColumnHasValues({"", " 1500.00"}));
}

TEST(SvpMaxDepth, WholeMetresWithinTheLimit) {
  int depth = -5;
  EXPECT_TRUE(ParseMaxDepth("200", depth));
  EXPECT_EQ(depth, 200);
  EXPECT_TRUE(ParseMaxDepth(" 0 ", depth));
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(ParseMaxDepth("12000", depth));
  EXPECT_FALSE(ParseMaxDepth("12001", depth));
  EXPECT_FALSE(ParseMaxDepth("-1", depth));
  EXPECT_FALSE(ParseMaxDepth("1000000000", depth));
  EXPECT_EQ(depth, 12000);
  EXPECT_THROW(ParseMaxDepth("20.5", depth), ConversionError);
  EXPECT_THROW(ParseMaxDepth("", depth), ConversionError);
}

TEST(SvpTemplateDetection, HeadersDelimitersAndColumns) {
  struct Case {
    Lines source;
    bool found;
    int header;
    std::string templ;
    bool svFirst;
    std::string summary;
  };
  const Case cases[] = {
      {{"probe 7", "Time,Depth,Temp,SV", "1,2,3,4"}, true, 1, "%*[^,],%lf,%*[^,],%lf", false,
       "Auto-detected format:\n- Header at line: 2\n- Delimiter: ,\n- SV column: 4\n- Pressure column: 2\n"
       "- Search string: %*[^,],%lf,%*[^,],%lf"},
      // The later matching field wins: pressure column 2, SV column 3.
      {{"DEPTH;PRESSURE;SV"}, true, 0, "%*[^;];%lf;%lf", false,
       "Auto-detected format:\n- Header at line: 1\n- Delimiter: ;\n- SV column: 3\n- Pressure column: 2\n"
       "- Search string: %*[^;];%lf;%lf"},
      {{"date\ttime\tsound velocity\ttemp\tpressure"}, true, 0, "%*[^\t]\t%*[^\t]\t%lf\t%*[^\t]\t%lf", true,
       "Auto-detected format:\n- Header at line: 1\n- Delimiter: TAB\n- SV column: 3\n- Pressure column: 5\n"
       "- Search string: %*[^\t]\t%*[^\t]\t%lf\t%*[^\t]\t%lf"},
      // No delimiter: "," and one field naming both.
      {{"SV/DEPTH"}, true, 0, "%lf,%lf", false, ""},
      // The first candidate line ends the search.
      {{"n,sv and depth", "SV,DEPTH"}, true, 0, "%*[^,],%lf,%lf", false, ""},
      {{"Time,Temp", "1,2"}, false, -1, "", false, ""},
  };
  for (const Case& c : cases) {
    const SvpTemplateDetection d = DetectSvpTemplate(c.source);
    EXPECT_EQ(d.found, c.found) << c.source[0];
    EXPECT_EQ(d.headerLine, c.header) << c.source[0];
    if (!c.found) continue;
    EXPECT_EQ(d.templ, c.templ);
    EXPECT_EQ(d.svFirst, c.svFirst) << c.source[0];
    if (!c.summary.empty()) {
      EXPECT_EQ(DetectionSummary(d, "en"), c.summary);
    }
  }
  EXPECT_EQ(DetectionSummary(DetectSvpTemplate({"DEPTH;PRESSURE;SV"}), "tr"),
            "Otomatik algilanan format:\n- Baslik satiri: 1\n- Ayirici: ;\n- SV sutunu: 3\n- Basinc sutunu: 2\n"
            "- Arama dizesi: %*[^;];%lf;%lf");
}
