#pragma once
// A plain listing of a table's stored rows and pages, one line each, for the
// developer's tool and the tests.

#include <QString>

#include <functional>

class CTblPrtObj;

// "rows: N" then per row "number<TAB>kind<TAB>page<TAB>cell|cell|...", then
// "pages: N" and per page "page<TAB>first<TAB>rows<TAB>kind<TAB>group<TAB>ends-at-break".
// Rows and pages count from 1; a row on no page shows page 0. Kinds: detail,
// total1 .. total8, category, break.
QString TableListing(const CTblPrtObj &table);

// The same listing handed to `write` in pieces of about 64 kB, so that a run
// of millions of rows is listed without holding the whole text.
void WriteTableListing(const CTblPrtObj &table, const std::function<void(const QString &)> &write);
