#pragma once
// The descriptor of the table kind (print type 9).

#include "engine/model/objectkind.h"

ObjectKindDescriptor TableKind();

namespace specreport {
// The object's rows in the form's specification report; 1 when it counts.
int tableReportRows(const CDrawObj &object, ObjectRows &w);
} // namespace specreport
