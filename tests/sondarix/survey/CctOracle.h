#pragma once
// PROJ cct as the oracle of the map's grid chain: WGS 84 to ED50 (the three
// shifts of Ed50Settings.h, coordinate frame, exact), then a projection step.
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

inline const char* const kEd50Shift =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +convention=coordinate_frame +exact "
    "+step +inv +proj=cart +ellps=intl ";

// Easting and northing of each (latitude, longitude) through cct.
// The Transverse Mercator step projects the latitude and longitude alone
// (height 0); the Lambert step shifts the position with its height.
inline std::vector<std::pair<double, double>> Cct(const std::string& projection,
                                                  const std::vector<std::pair<double, double>>& points,
                                                  double height) {
  QProcess cct;
  cct.start("cct", QStringList{"-d", "6"} +
                       QString::fromStdString(std::string(kEd50Shift) + "+step " + projection)
                           .split(' ', Qt::SkipEmptyParts));
  for (const auto& [lat, lon] : points)
    cct.write(QString("%1 %2 %3\n").arg(lon, 0, 'f', 12).arg(lat, 0, 'f', 12).arg(height).toUtf8());
  cct.closeWriteChannel();
  cct.waitForFinished(30000);
  std::vector<std::pair<double, double>> out;
  for (const QByteArray& line : cct.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() >= 2) out.push_back({parts[0].toDouble(), parts[1].toDouble()});
  }
  return out;
}

inline bool HaveCct() { return !QStandardPaths::findExecutable("cct").isEmpty(); }
