#pragma once
// The summary area of the table: totals of detail columns, expressions over
// those totals and fixed texts, one cell per summary column.

#include <QString>

#include <vector>

class CFDC;
class CTblPrtObj;
struct TablePageGeometry;

// The texts the cells of the summary area show for the sums of `mode`
// (0 every row, 1 the page, 2 the page's break group), read after
// CTblPrtObj::ComputeSummarySums; one text per summary column.
std::vector<QString> TableSummaryCellTexts(CTblPrtObj &table, int mode);

// Fills and texts of the summary area on a page that shows it; `edges` are
// the left edges of the summary columns (the summary width table of the page
// decides which are drawn). The lines are drawn with the table's other lines.
void DrawTableSummaryArea(CTblPrtObj &table, CFDC *dc, const TablePageGeometry &geometry,
                          const std::vector<int> &edges);
