// The template scanner against glibc sscanf in the C locale: every template the
// programs use, on realistic lines and random mutations of them. Where C leaves
// the result undefined (a value that does not fit its type) or where the
// scanner reads decimal numbers only by design (inf, nan, hex), the case is
// left out. The same results must come out under a comma-decimal locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/platform_scanner_glibc.h"
#include "tests/support/CommaDecimalLocale.h"

namespace {

using namespace scan_oracle;

const char* const kTemplates[] = {
    "%*7s %lf",
    "%*6s,%*lf,%*1s,%*lf,%*1s,%*lf,%*1s,%lf",
    "%*6s,%*lf,%*1s,%*lf,%*1s,%lf",
    "%*6s,%lf,%*lf,%*1s,%*lf,%*1s,%d,%*d,%*lf,%lf,%*1s,%lf",
    "%*8s,%lf,%lf",
    "%*6s,%lf",
    "%*6s,%*lf,%*1s,%lf",
    "%*8s,%lf",
    "%*8s,%*lf,%*8s,%lf",
    "%*8s,%lf,%*8s,%lf",
    "%*42s,%lf",
    "%*23s %lf,%lf",
    "%*[^,],%lf,%*[^,],%lf",
    "%*[^;];%lf;%lf",
    "%*[^\t]\t%lf",
    "%d,%lf",
    "%d,%lf,%d",
    "%*d,%lf",
    "%*d %f",
    "%d %f",
    "%lf",
    "%lf %lf",
    "%lf %lf %lf",
    "%lf%lf%lf",
    "%lf %lf %lf %lf",
    "%lf %lf %lf %lf %lf",
    "%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf",
    "%Lf",
    "%Lf %Lf",
    "%Lf%Lf",
    "%Lf %Lf %Lf",
    "%Lf%Lf%Lf%Lf%Lf",
    "%*20s %*20s %Lf%Lf",
    "%s %lf %lf %lf %lf",
    "%s %lf %lf %lf %lf %lf %lf",
    "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s",
    "%*s %*s %*8s,%lf",
    "%*s %*s %*6s,%lf",
    "%*s %*s %*6s,%*lf,%*1s,%lf",
    "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf",
    // Field widths and sets beyond the programs' own templates, as a user may type them.
    "%3lf%2d %5s",
    "%[^,],%lf",
    "%*[0-9a-f]%lf",
    " %*[]x-] %Lf ,%ld",
    "%1lf%1lf%1lf",
    "%2f %4Lf",
    "%[+---9]%*[]---e]%lf",
};

const char* const kLines[] = {
    "$GPGGA,101530.12,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*64",
    "$GPGGA,,,,,,0,00,,,M,,M,,*66",
    "$GNGGA,092750.000,5321.6802,S,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76",
    "$HEHDT,274.07,T*03",
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
    "$SDDPT,12.3,0.5*5A",
    "$SDDBT,40.4,f,12.3,M,6.7,F*3A",
    "$SMTDATA,12.34,87.5",
    "$PXDHI00,12.34,$PXDLO00,13.10",
    "2024-05-06 101530123 $GPGGA,101530.12,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*64",
    "2024-05-06 101530456 $SDDPT,12.3,0.5*5A",
    "2024-05-06 101531456 $SMTDATA,7.5,88",
    "2024-05-06,10:15 41.12.3456N 029.45.6789,E,12.34",
    "2024-05-06,10:15:31.000,M,A,41.12.3456N,029.45.6789,E,B,12.34",
    "2024-05-06T10:15:30.000 1501.234,12.6",
    "2024-05-06T10:15:30.0000 1501.234,12.6",
    "10:15,12.5,8.1,1499.5",
    "3.5;7.25;1480",
    "12:00\t15.5",
    "5,1502.00,3",
    "0\t1485.84",
    "P17 4500000.123 500000.456 12.5 13.75",
    "P1,4500000.123,500000.456",
    "4512345.678\t312345.123\t4123456.789",
    "41.5 29.25 100",
    "41 30 15.5",
    "-41 30",
    "0",
    "",
    "   ",
    "\t\r\n",
    "International1924 WGS84 6378388 0.00336700336700337 6378137",
    "29 0 0.9996 500000 0",
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
    "1e5 1.2.3 -.5 +",
    "1e+ 5e 1E-7 00012.5e01z",
    "99999999999999999999 2147483648 -2147483649",
    "1e400 -1e400 1e-400 1e39",
    "4.9406564584124654e-324 2.2250738585072011e-308 1.18973149535723176502e+4932",
    "0.1 0.2 0.30000000000000004 123456789012345678901234567890",
    "+0 -0 +.0e-0",
    "1234567,890 12,5",
    "abc 1 2",
    "ff-x]] 12 , 7",
    "x-]]-- 3.25,9",
};

struct Case {
  std::string line;
  std::string templ;
  std::vector<char> kinds;
  GlibcResult glibc;
};

// Every template against every line and mutation, with glibc's C-locale results.
std::vector<Case> BuildCorpus() {
  std::setlocale(LC_NUMERIC, "C");
  std::vector<std::string> lines(std::begin(kLines), std::end(kLines));
  std::mt19937 random(20240506);
  for (const char* base : kLines) {
    for (int i = 0; i < 25; ++i) lines.push_back(Mutate(base, random));
  }
  std::vector<Case> corpus;
  for (const char* templ : kTemplates) {
    const std::vector<char> kinds = Kinds(templ).value();
    for (const std::string& line : lines) {
      GlibcResult glibc = RunGlibc(line, templ, kinds.size());
      if (!Defined(line, templ, kinds, glibc)) continue;
      corpus.push_back({line, templ, kinds, std::move(glibc)});
    }
  }
  return corpus;
}

void ExpectSameAsGlibc(const std::vector<Case>& corpus) {
  int failures = 0;
  for (const Case& c : corpus) {
    const std::string difference = Compare(c.glibc, RunOurs(c.line, c.templ, c.kinds), c.kinds);
    if (!difference.empty() && ++failures <= 20) {
      ADD_FAILURE() << difference << "\n  line: [" << c.line << "]\n  template: [" << c.templ << "]";
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(ScannerOracle, SameAsGlibcInTheCLocale) {
  const std::vector<Case> corpus = BuildCorpus();
  ExpectSameAsGlibc(corpus);
}

TEST(ScannerOracle, SameResultsUnderACommaDecimalLocale) {
  const std::vector<Case> corpus = BuildCorpus();
  const CommaDecimalLocale comma(LC_NUMERIC);
  VX_REQUIRE_COMMA_DECIMAL_LOCALE(comma);
  // The locale is in force: glibc itself now reads "12,5" as a number.
  double check = 0;
  ASSERT_EQ(std::sscanf("12,5", "%lf", &check), 1);
  ASSERT_EQ(check, 12.5);
  ExpectSameAsGlibc(corpus);
}

}  // namespace
