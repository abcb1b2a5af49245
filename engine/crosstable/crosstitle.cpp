// The title rows of a cross table: where each row lies, which cells run down
// into the row below, where vertical lines part the cells, and which empty
// cells stand under a total title. Title row 0 is the one nearest the data.

#include "engine/crosstable/crossobj.h"

#include <algorithm>

int CClossTblObj::TitleRowToHeaderLine(int titleRow) const
{
    return int(HeaderLines.size()) - titleRow - 1;
}

int CClossTblObj::TitleRowTop(int titleRow) const
{
    // Row 0 is the first "Tytl_1_Hi" high, row 1 the second; further rows
    // share the rest, each boundary from the top of row 1 so that the top
    // row ends at the top of the band. Unset heights share the band equally.
    const int n = std::max(1, s.TitleRows);
    if (n == 1 || titleRow >= n - 1)
        return s.TytlHi;
    // The heights come from the form as they are: summed in 64 bits, and no
    // row lies deeper than the deepest page.
    using Wide = long long;
    const Wide band = s.TytlHi;
    const Wide h1 = s.Tytl_1_Hi[0] > 0 ? Wide(s.Tytl_1_Hi[0]) : band / n;
    const Wide h2 = s.Tytl_1_Hi[1] > 0 ? Wide(s.Tytl_1_Hi[1]) : (band - h1) / (n - 1);
    Wide top = h1 + h2;
    if (titleRow <= 0)
        top = h1;
    else if (titleRow > 1)
        top += (band - h1 - h2) * (titleRow - 1) / (n - 2);
    return int(std::clamp<Wide>(top, -crosslimits::kMaxPaperDepth, crosslimits::kMaxPaperDepth));
}

int CClossTblObj::TitleRowOffset(int column) const
{
    // A narrow fixed column's bottom title reaches up through the empty
    // title rows above it, up to the first row that has a title.
    if (column < 0 || column >= s.FixedColumns || column >= crosslimits::kFields
        || ColumnWidth[size_t(column)] > 3)
        return 0;
    int offset = 0;
    for (int i = 1; i < s.TitleRows; ++i) {
        if (!GetTitleText(i, column).isEmpty())
            break;
        offset = TitleRowTop(i) - TitleRowTop(0);
    }
    return offset;
}

bool CClossTblObj::UnderTotalTitle(int titleRow, int column) const
{
    if (s.SumLabelMode != 0 && s.SumLabelMode != titleRow + 1)
        return false;
    for (int k = titleRow + 1; k < s.TitleRows; ++k) {
        const QString above = GetTitleText(k, column);
        // Without a total label every title above counts as one.
        if (!above.isEmpty())
            return s.SumLabel.isEmpty() || IsTotalLabel(above);
    }
    return false;
}

int CClossTblObj::TitleJoinsBelow(int column, int titleRow, int previous) const
{
    if (titleRow < 1 || titleRow >= s.TitleRows)
        return 1;
    const bool emptyBelow = GetTitleText(titleRow - 1, column).isEmpty();
    if (column < s.FixedColumns)
        return emptyBelow ? 0 : 1;
    QString found;
    for (int k = titleRow; k < s.TitleRows && found.isEmpty(); ++k)
        found = GetTitleText(k, column);
    // A column without titles here or above follows its left neighbour.
    if (found.isEmpty())
        return previous;
    if (s.SumLabelMode > 0 && s.SumLabelMode != titleRow + 1)
        return 1;
    if (!s.SumLabel.isEmpty() && !IsTotalLabel(found))
        return 1;
    return emptyBelow ? 0 : 1;
}

int CClossTblObj::TitleNeedsVLine(int column, int titleRow) const
{
    if (column == s.FixedColumns - 1)
        return 1;
    const int next = column + 1;
    if (column < s.FixedColumns) {
        // A title spreading right over an empty neighbour has no line inside.
        for (int k = titleRow; k < s.TitleRows; ++k) {
            if (GetTitleText(k, column).isEmpty())
                continue;
            if (GetTitleText(k, next).isEmpty())
                return 0;
            break;
        }
    }
    // The neighbour's cell starts here when it has a title in this row or
    // one above it (a title above runs down through the empty rows).
    for (int k = titleRow; k < std::max(1, s.TitleRows); ++k) {
        if (!GetTitleText(k, next).isEmpty())
            return 1;
    }
    return 0;
}
