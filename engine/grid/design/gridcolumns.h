#pragma once
// Column insert and delete of a grid, worked on a copy of its settings (the
// column working copy) and written back as one undo step. Every per-column
// value and every list entry keyed by a column follows its column, and the
// column macros' "[n]" references are renumbered.

#include "engine/grid/gridobj.h"

// One column at c (0..colmCnt) of the copy: a "Title n" column of width 10,
// aligned left, its right line of the grid's default width. The caller keeps
// the copy within grid::kMaxColumns.
void GridInsertColumns(GRIDDEFAULT &copy, int column);

// Column c of the copy goes with its list entries. Returns the number of
// column macros of the other columns that referred to it (their references
// are marked "[<<<##n##>>>]").
int GridDeleteColumns(GRIDDEFAULT &copy, int column);
