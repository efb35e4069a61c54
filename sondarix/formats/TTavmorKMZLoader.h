#pragma once
// Reads the placemarks of a KML file, or of the KML document in a KMZ
// archive, and hands back their points and lines with grid coordinates from
// the caller's converter. Of each placemark it keeps the name, the
// description and the first coordinate list of every Point, LineString and
// Polygon (so of a polygon its outer ring); styles, folders and other
// geometries are ignored. Texts are UTF-8.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TKMLPoint {
  double Latitude = 0;   // the tuple's second value
  double Longitude = 0;  // the tuple's first value
  double Altitude = 0;   // 0 when the tuple has no third value
  double X = 0, Y = 0;   // written by the converter
};

struct TKMLGeometry {
  int32_t Kind = 0;  // 0 Point, 1 LineString, 2 Polygon
  std::vector<TKMLPoint> Points;
};

struct TKMLPlacemark {
  std::string Name;
  std::string Description;
  std::vector<TKMLGeometry> Geometries;
};

// (latitude, longitude, &x, &y): writes the grid position of a point.
using TKMLConvertEvent = std::function<void(double, double, double*, double*)>;

class TTavmorKMZLoader {
 public:
  std::string LastError;
  // Called for every point as it is parsed, and by ConvertAllCoordinates.
  TKMLConvertEvent OnConvertCoordinates;
  // Threads that parse placemarks: 1 keeps all on the caller's thread, 0 is
  // one per core the process may use. With more than one,
  // OnConvertCoordinates is called from several threads at once. The
  // placemarks and their points come out the same whatever the count.
  unsigned Threads = 1;
  // (bytes parsed, bytes in all) of ParseKML, from the calling thread now and then.
  std::function<void(long long, long long)> OnProgress;
  std::vector<TKMLPlacemark> Placemarks;

  // true when at least one placemark was stored; else LastError says why.
  bool LoadFile(const std::string& path);
  // An exception thrown by OnConvertCoordinates stops the parse and is
  // rethrown here.
  bool ParseKML(std::string_view text);
  // The KML document of a .kmz archive, read in memory; empty with LastError
  // set on failure.
  std::string ExtractKMZ(const std::string& path);
  void ParseGeometries(std::string_view placemark, TKMLPlacemark& target);
  void ParseCoordinates(std::string_view text, std::vector<TKMLPoint>& points);

  std::vector<TKMLPoint> GetAllPoints() const;
  std::vector<std::vector<TKMLPoint>> GetAllLines() const;
  void ConvertAllCoordinates();

 private:
  struct Piece;
  // Parses, from `from` on, the placemarks whose opening tag ends no later
  // than `limit` into `piece`; parsed(bytes) is told of the text left behind.
  void ParsePiece(std::string_view text, size_t from, size_t limit, Piece& piece,
                  const std::function<void(long long)>& parsed);
};
