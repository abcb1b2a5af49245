#pragma once
// The grid's property requests: the general page's settings (rows, frame
// and lines, data pack, type, the additional CSV and the table subtotal),
// the merged display and the tag.

#include "engine/model/propaccess.h"

#include <vector>

class CDrawObj;

// The ids the grid takes.
std::vector<PropertyId> GridPropertyIds();
// Compares, records for undo and stores; 1 when the grid changed.
int SetGridProperty(CDrawObj &object, const PROPVALUE &request);
