#pragma once
// The cross table's descriptor for the object-kind registry.

#include "engine/model/objectkind.h"

ObjectKindDescriptor CrossTableKind();

namespace specreport {
// The object's rows in the form's specification report; 1 when it counts.
int crossReportRows(const CDrawObj &object, ObjectRows &w);
} // namespace specreport
