#pragma once
// The report rows of the object kinds with libraries of their own: grids,
// tables, cross tables and charts. They use the row shape of the simple
// objects and share the column row groups written here.

namespace specreport {

// Registers the grid (8), table (9), chart (10) and cross-table (11) row
// writers with registerObjectRowWriter.
void registerBuiltinObjectRowWriters();

} // namespace specreport
