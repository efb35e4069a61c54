#pragma once
// Reads the ENTITIES section of an ASCII DXF file, as group-code/value line
// pairs, into the drawing model: POINTs, two-point LINEs and POLYLINE
// vertices (a polyline is a polygon when its or a vertex's layer name holds
// "POLYGON"). Everything else, the BLOCKS section included, is skipped.
#include <string>
#include <vector>

#include "geodarix/files/CadGeometryLists.h"

// Clears the model's lists and fills them; returns the number of vertices.
// The view state is left alone.
size_t ReadDxfEntities(const std::vector<std::string>& lines, CadGeometryLists& model);
