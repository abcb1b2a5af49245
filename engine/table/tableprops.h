#pragma once
// The table's property requests of the merged display page.

#include "engine/model/propaccess.h"

#include <vector>

class CDrawObj;

std::vector<PropertyId> TablePropertyIds();
// Compares, records for undo and stores; 1 when the table changed.
int SetTableProperty(CDrawObj &object, const PROPVALUE &request);
