#pragma once
// A plain listing of a cross table's rows, pages, column pages and sheets,
// one line each, for the developer's tool and the tests.

#include <QString>

class CClossTblObj;

// "rows: N" then per row "number<TAB>level<TAB>mark<TAB>cell|cell|..."
// (levels: detail, total1 .. total8, break); "pages: N" then per page
// "page<TAB>first<TAB>rows<TAB>group<TAB>end" (rows and pages from 1, end 1
// when the page ends its group); "columns: N" then per field
// "field<TAB>column page" (fields from 1, page 0 = on every column page);
// "sheets: N".
QString CrossTableListing(const CClossTblObj &cross);
