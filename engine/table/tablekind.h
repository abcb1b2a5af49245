#pragma once
// The descriptor of the table kind (print type 9).

#include "engine/model/objectkind.h"

ObjectKindDescriptor TableKind();

class CTblPrtObj;

// `CTblPrtObj::m_bHoldsData` of a table read by a host without a design view:
// its sample rows are owed, made on the first look (below) unless a run's
// reset or data comes first.
constexpr int kTableSamplesPending = -1;

// Makes the owed sample rows of a table read that way; nothing otherwise.
void MakePendingTableSamples(CTblPrtObj &table);

namespace specreport {
// The object's rows in the form's specification report; 1 when it counts.
int tableReportRows(const CDrawObj &object, ObjectRows &w);
} // namespace specreport
