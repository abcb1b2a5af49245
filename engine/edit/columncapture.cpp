// One table column's settings captured into a buffer.

#include "engine/edit/columncapture.h"

#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"

namespace {

// Copies what a table keeps for one column into a TableColumnBuffer: entries indexed by column
// directly, the title above it found by adding up widths, and per-column lists searched by
// nColumn. CaptureTableColumn drives the helpers and only reads the document. A missing table or a
// column out of range gives back the buffer as constructed, so the range check has to come before
// the indexing.
std::uint8_t byteOf(int value)
{
    return std::uint8_t(value & 0xFF);
}

// Keeps every match in list order, duplicates included, whereas valueOf and colourOf stop at the
// first.
template <class Entry>
std::vector<Entry> entriesOf(const std::vector<Entry> &list, int column)
{
    std::vector<Entry> found;
    for (const Entry &entry : list) {
        if (entry.nColumn == column)
            found.push_back(entry);
    }
    return found;
}

int valueOf(const std::vector<COLMKAZARI> &list, int column)
{
    for (const COLMKAZARI &entry : list) {
        if (entry.nColumn == column)
            return entry.nValue;
    }
    // -1 marks a column without an entry, so a stored -1 looks the same to the caller.
    return -1;
}

COLORREF colourOf(const std::vector<VERCOLORINFO> &list, int column)
{
    for (const VERCOLORINFO &entry : list) {
        if (entry.nColumn == column)
            return entry.color;
    }
    return TableColumnBuffer::kNoColour;
}

// The data column whose distributor line binds table column `column`
// ("@T@(n)", n from 1); -1 when none.
int boundDataColumn(const FormDocument &doc, int column)
{
    // Table columns count from 0 but references from 1: column 2 looks for "@T@(3)". The whole
    // trimmed item must match, so "@T@(1)" is not found inside "@T@(12)".
    const QString reference = QStringLiteral("@T@(%1)").arg(column + 1);
    const QStringList lines = SplitDistributeText(doc.data.m_strDistHeader);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (const QString &item : lines[n].split(u'/')) {
            if (item.trimmed() == reference)
                return int(n);
        }
    }
    return -1;
}

} // namespace

// Compares the column's left edge with the running right edges of the titles. With details 100,
// 50, 80 and titles 151, 80, column 1 starts at 101, inside title 0 (ending at 152); column 2
// starts at 152, exactly on that end, and so belongs to title 1. The result can equal the number
// of titles, and past the last title it is the column itself, so callers must check it before
// indexing.
int TitleColumnAbove(const std::vector<int> &detailSpans, const std::vector<int> &titleSpans,
                     int column)
{
    long long start = 0;
    for (int c = 0; c < column && c < int(detailSpans.size()); ++c)
        start += (long long)detailSpans[size_t(c)] + 1;
    long long end = 0;
    for (size_t i = 0; i < titleSpans.size(); ++i) {
        end += (long long)titleSpans[i] + 1;
        if (end == start)
            return int(i) + 1;
        if (end > start)
            return int(i);
    }
    return column;
}

TableColumnBuffer CaptureTableColumn(const FormDocument &doc, int column)
{
    TableColumnBuffer buffer;
    const auto *table = dynamic_cast<const CTblPrtObj *>(doc.m_pTable);
    if (!table)
        return buffer;
    const TBLSETTING &s = table->s;
    const int columns = std::min<int>(s.colmCnt, tablelimits::kColumns);
    if (column < 0 || column >= columns)
        return buffer;
    const size_t c = size_t(column);
    buffer.column = column;
    buffer.dataColumn = boundDataColumn(doc, column);
    buffer.width = s.len[c];
    buffer.align = s.appos[c];
    buffer.verticalLine = byteOf(s.VDOT[c]);
    buffer.fontDecoration = byteOf(s.FontKazari[c]);
    buffer.breakFlag = s.kubunFlags[c];

    // Title columns stand over the detail columns by their widths (each
    // with its rule, + 1).
    std::vector<int> detailSpans(s.len.begin(), s.len.begin() + columns);
    const int titles = std::min<int>(s.TytlcolmCnt, tablelimits::kColumns);
    // A negative title count becomes an empty range here, and the lookup then falls back to the
    // column's own number.
    std::vector<int> titleSpans(s.tytllen.begin(), s.tytllen.begin() + std::max(titles, 0));
    buffer.titleColumn = TitleColumnAbove(detailSpans, titleSpans, column);
    // The entry of that number, as far as the table holds one.
    if (buffer.titleColumn >= 0 && buffer.titleColumn < tablelimits::kColumns) {
        const size_t t = size_t(buffer.titleColumn);
        // The text list can be shorter than the column limit, so it needs its own bound.
        if (t < s.titleTexts.size())
            buffer.titleText = s.titleTexts[t];
        buffer.titleAlign = byteOf(s.tytlappos[t]);
        buffer.titleVerticalLine = byteOf(s.TytlVDot[t]);
        buffer.titleFontDecoration = byteOf(s.tytlFontKazari[t]);
    }

    // The order here fixes what each slot of buffer.values means, and values may not have more
    // slots than there are lists.
    const std::vector<COLMKAZARI> *lists[] = {&s.TYTLCOLMVPOS, &s.TYTLDRAWCOLMTYP, &s.COLMVPOS,
                                              &s.DRAWCOLMTYP,  &s.MojiTate,        &s.DrawMode,
                                              &s.Kinsok};
    for (size_t k = 0; k < buffer.values.size(); ++k)
        buffer.values[k] = valueOf(*lists[k], column);
    buffer.textColour = colourOf(s.VerTxColor, column);
    buffer.backColour = colourOf(s.VerPsColor, column);
    buffer.fonts = entriesOf(s.MeiFont, column);
    buffer.separators = entriesOf(s.Kugiri, column);
    buffer.controls = entriesOf(s.Cntrol, column);
    buffer.offsets = entriesOf(s.colmOffset, column);
    return buffer;
}
