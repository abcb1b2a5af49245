#pragma once
// The grid's descriptor for the object-kind registry.

#include "engine/model/objectkind.h"

struct GRIDDEFAULT;

ObjectKindDescriptor GridKind();

// The settings of a grid the designer makes without a template: 4 columns
// titled "Title 1" to "Title 4", widths 10, 10, 0, 0, 4 rows.
GRIDDEFAULT NewGridDefinition(FormObjectOwner *owner);

namespace specreport {
// The object's rows in the form's specification report; 1 when it counts.
int gridReportRows(const CDrawObj &object, ObjectRows &w);
} // namespace specreport
