#pragma once
// Reading a KML or KMZ file into the placemark grid: the document's text from
// either kind of file, and the scanned table written into the grid's rows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/KmzArchive.h"
#include "geodarix/files/PlacemarkScan.h"
#include "platform/TextFiles.h"

class StringGridModel;

enum class KmlTextRead { kRead, kNoText, kTooLarge, kStopped };

// The document of a KMZ archive: the first entry, in archive order, whose
// lower-cased name contains ".kml".
std::optional<uint64_t> FirstKmlEntry(const std::vector<KmzEntry>& entries);

// ".kmz" (any case): the archive's first KML entry and the entries of the
// archive it links to; ".kml": the file, decoded by its byte-order mark or as
// UTF-8; other extensions give no text. Throws KmzError or std::runtime_error
// when the file cannot be read. `going`, when given, is asked before every
// piece of a KML file (bytes read, the file's size) and once a KMZ archive's
// document is read (its size, 0); when it answers false the reading ends
// with kStopped and no text.
KmlTextRead ReadKmlText(const std::string& path, std::string& kml, const ReadProgress& going = {});

// Row 0 gets the header; the index's rows follow from row 1; at least one
// data row remains, empty when there are none. The cells are made in the
// grid's own room: a large table is made once. `going`, when given, is asked
// before every row; when it answers false the filling ends there and false
// is returned, the grid holding the rows made so far.
bool FillPlacemarkGrid(StringGridModel& grid, const PlacemarkIndex& index, const std::function<bool()>& going = {});
