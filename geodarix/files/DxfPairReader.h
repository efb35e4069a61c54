#pragma once
// Reads the ENTITIES section of an ASCII DXF file, as group-code/value line
// pairs, into the drawing model: POINTs, two-point LINEs and POLYLINE
// vertices (a polyline is a polygon when its or a vertex's layer name holds
// "POLYGON"). Everything else, the BLOCKS section included, is skipped.
#include <cstddef>
#include <string_view>

#include "geodarix/files/CadGeometryLists.h"

// Clears the model's lists and fills them from the drawing's text (UTF-8,
// lines ending with CR, LF or CR LF); returns the number of vertices. The view
// state is left alone. Throws DxfStreamError for a line too long to be DXF.
size_t ReadDxfEntities(std::string_view text, CadGeometryLists& model);
