#pragma once
// The cross table's property requests: the cross-table page and the merged
// display.

#include "engine/model/propaccess.h"

#include <vector>

class CDrawObj;

std::vector<PropertyId> CrossPropertyIds();
// Compares, records for undo and stores; 1 when the cross table changed.
int SetCrossProperty(CDrawObj &object, const PROPVALUE &request);
