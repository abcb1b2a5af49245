#pragma once
// The column references of column macros: "[n]" names column n (from 1).
// Inserting or deleting a column renumbers them; a reference to a deleted
// column is marked "[<<<##n##>>>]" so the user finds it in the macro.

#include <QString>

// Renumbers the "[n]" references of one macro text. Modes: 0 column a
// (0-based) deleted from columns up to c; 1 one column inserted at a; 2 the
// marker a deletion left for column a becomes a reference to column b.
// 0 when a deletion met a reference to the deleted column, else 1.
int RenumberMacroColumns(QString &text, bool move, int mode, int a, int b, int c);

// What a deletion says when `count` macros named the deleted column.
QString BrokenMacroColumnsMessage(int count);
