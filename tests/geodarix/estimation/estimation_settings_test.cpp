// The geodesy program's settings file: first-run defaults, the crosswise
// [Similarity] keys, bad integers, and the written file read back by an
// independent INI reader (Python's configparser).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "geodarix/GeodarixSettings.h"
#include "platform/IniFile.h"
#include "platform/TextFiles.h"
#include "tests/geodesy/OracleTool.h"

namespace {

GeodarixSettings SampleSettings() {
  GeodarixSettings s;
  s.affineFileName = "/data/cp affine.txt";
  s.affine = {"1000", "2", "0.5", "2000", "-0.5", "2"};
  s.similarityFileName = "/data/Sim.TXT";
  s.xOrigin = "100";
  s.yOrigin = "200";
  s.rotation = "1.5";
  s.scale = "1.0002";
  s.blueDatum = {"WGS84", "6378137", "298.257223563", "0", "0", "0", "0", "0", "0", "0"};
  s.greenDatum = {"ED50", "6378388", "297", "-1.2", "0.1", "0.2", "0.3", "-84.1", "-102.2", "-129.3"};
  for (size_t k = 0; k < s.datumBoxes.size(); ++k) s.datumBoxes[k] = k % 2 ? "ED50" : "WGS84";
  s.kmzToDxfDatum = "ED50";
  s.kmzToDxfColor = 255;
  s.splitter3Position = 300;
  for (size_t k = 0; k < s.transformedValues.size(); ++k) s.transformedValues[k] = "v" + std::to_string(k);
  s.transformedValues[0] = "41 0 30.5";
  s.activePageIndex = 5;
  s.sensorStringFormat = "DESO 25";
  s.zeroDepthClean = "Yes";
  s.styleName = "Light";
  return s;
}

TEST(GeodarixSettingsFile, FirstRunGivesTheDefaults) {
  QTemporaryDir dir;
  const IniFile ini(dir.filePath("Geodarix.INI").toStdString());
  const GeodarixSettings s = ReadGeodarixSettings(ini);
  EXPECT_EQ(s.affineFileName, "");
  EXPECT_EQ(s.affine[0], "");
  EXPECT_EQ(s.rotation, "");
  EXPECT_EQ(s.blueDatum.datumName, "");
  EXPECT_EQ(s.datumBoxes[7], "");
  EXPECT_EQ(s.kmzToDxfColor, -16777211);
  EXPECT_EQ(s.splitter3Position, 444);
  EXPECT_EQ(s.transformedValues[22], "");
  EXPECT_EQ(s.activePageIndex, 0);
  EXPECT_FALSE(s.closeToTray);
  EXPECT_EQ(s.sensorStringFormat, "");
  EXPECT_EQ(s.styleName, "");
}

TEST(GeodarixSettingsFile, WrittenAndReadBackWithCrosswiseSimilarityKeys) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Geodarix.INI").toStdString();
  IniFile ini(path);
  const GeodarixSettings written = SampleSettings();
  WriteGeodarixSettings(ini, written);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_NE(bytes.find("[Similarity]\r\nFileName=/data/Sim.TXT\r\nXso=100\r\nYso=200\r\nScale=1.5\r\nRotation=1.0002\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("KMZtoDXF_Color=255\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("[CloseToTray]"), std::string::npos);
  EXPECT_EQ(bytes.find("[UTM]"), std::string::npos);

  const GeodarixSettings read = ReadGeodarixSettings(ini);
  EXPECT_EQ(read.affine, written.affine);
  EXPECT_EQ(read.affineFileName, written.affineFileName);
  EXPECT_EQ(read.rotation, "1.5");
  EXPECT_EQ(read.scale, "1.0002");
  EXPECT_EQ(read.greenDatum.zShift, "-129.3");
  EXPECT_EQ(read.greenDatum.inverseFlattening, "297");
  EXPECT_EQ(read.datumBoxes, written.datumBoxes);
  EXPECT_EQ(read.transformedValues, written.transformedValues);
  EXPECT_EQ(read.activePageIndex, 5);
  EXPECT_EQ(read.splitter3Position, 300);
  EXPECT_EQ(read.styleName, "Light");
  EXPECT_EQ(read.zeroDepthClean, "Yes");
}

TEST(GeodarixSettingsFile, BadIntegersGiveTheirDefaultsAndAnyNonZeroTicksCloseToTray) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Geodarix.INI").toStdString();
  ASSERT_TRUE(WriteFileAtomic(path,
                              "[PageControl]\r\nActivePageIndex=abc\r\n[CloseToTray]\r\nCloseToTray=2\r\n"
                              "[KMZTools]\r\nSplitter3Position=12.5\r\n[DatumNames]\r\nKMZtoDXF_Color=-16777211\r\n"));
  const IniFile ini(path);
  const GeodarixSettings s = ReadGeodarixSettings(ini);
  EXPECT_EQ(s.activePageIndex, 0);
  EXPECT_TRUE(s.closeToTray);
  EXPECT_EQ(s.splitter3Position, 444);
  EXPECT_EQ(s.kmzToDxfColor, static_cast<int>(0xFF000005u));
}

TEST(GeodarixSettingsFile, AnIndependentReaderFindsEveryKey) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Geodarix.INI").toStdString();
  IniFile ini(path);
  WriteGeodarixSettings(ini, SampleSettings());
  const char* script = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read(sys.argv[1], encoding='cp1254')
for s in c.sections():
    for k, v in c[s].items():
        print(s + '|' + k + '|' + v)
)";
  QProcess python;
  python.start("python3", {"-c", script, QString::fromStdString(path)});
  if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit) {
    if (oracle::InCi()) FAIL() << "python3 is missing";
    GTEST_SKIP() << "python3 is not available";
  }
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 7 + 5 + 10 + 10 + 10 + 1 + 1 + 23 + 2 + 1);
  const std::vector<std::string> expected{"Affine|FileName|/data/cp affine.txt", "Affine|B2|2",
                                          "Similarity|Scale|1.5", "Similarity|Rotation|1.0002",
                                          "BlueDatum|InverseFlatening|298.257223563", "GreenDatum|ZShift|-129.3",
                                          "DatumNames|XYZTr_Right|ED50", "DatumNames|KMZtoDXF_Color|255",
                                          "KMZTools|Splitter3Position|300", "Theme|StyleName|Light",
                                          "TransformedValues|ECEFLat0|41 0 30.5", "TransformedValues|XYZTZ2|v22",
                                          "Echovane|ZeroDepthClean|Yes", "PageControl|ActivePageIndex|5"};
  for (const std::string& line : expected) EXPECT_TRUE(lines.contains(QString::fromStdString(line))) << line;
}

}  // namespace
