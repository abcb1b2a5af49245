/*
 * Holds a workbook in memory while it is being filled and hands its contents out in the form the
 * writers need. Each sheet has one range object that works as a cursor: the caller selects cells,
 * sets fonts, borders or a size on it, and the next selection commits those settings to the
 * sheet's lists. SetValue commits by itself, so formatting has to be set before the value. Records
 * carry a sequence number, and ResolveCellStyle later lays those that touch a cell over one
 * another in write order. Strings, fonts, number formats and images are pooled in the workbook and
 * referred to by number. The last selection stays pending until something commits it.
 */
#include "output/excel/xlsmodel.h"
#include "output/excel/xlssheetspool.h"

#include "engine/base/numtext.h"

#include <algorithm>
#include <cmath>

namespace output::excel {

// ---- conversions ---------------------------------------------------------------------------

double XlsWidthToPoints(double width)
{
    // The factor 72 / 254 turns tenths of a millimetre into points, so one width unit counts as
    // 19.8 of those tenths. Width 10 gives about 56.1 points.
    return width * 19.8 * 72.0 / 254.0;
}

std::int64_t XlsPointsToEmu(double points)
{
    // An inch is 914400 EMU and 72 points, so one point is 12700 EMU. The cast cuts off the
    // fraction.
    return static_cast<std::int64_t>(points * 914400.0 / 72.0);
}

std::int64_t XlsInchesToEmu(double inches)
{
    return static_cast<std::int64_t>(inches * 914400.0);
}

double XlsCentimetresToPoints(double centimetres)
{
    // The divisor is 25.4 / 72, the millimetres in one point: 2.54 cm gives 72 points.
    return centimetres * 10.0 / 0.35277777777777775;
}

// ---- small records -------------------------------------------------------------------------

bool XlsFontRecord::sameNumbers(const XlsFontRecord &o) const
{
    // Compares everything but the name, so callers test the name separately.
    return colour == o.colour && size == o.size && underline == o.underline
           && italic == o.italic && strike == o.strike && bold == o.bold && charSet == o.charSet;
}

bool XlsFontRecord::hasAnySetting() const
{
    // Numbers use -1 and byte fields kXlsUnsetByte for "not set"; zero is a real setting, such as
    // bold switched off.
    return colour != -1 || size != -1 || underline != kXlsUnsetByte || italic != kXlsUnsetByte
           || strike != kXlsUnsetByte || bold != kXlsUnsetByte || charSet != -1
           || !name.isEmpty();
}

void XlsBorders::reset()
{
    edges.fill(defaultEdge);
}

bool XlsBorders::anyDiffersFromDefault() const
{
    return std::any_of(edges.begin(), edges.end(),
                       [this](const XlsBorder &e) { return !(e == defaultEdge); });
}

bool XlsMergeBounds::overlaps(std::int32_t c1, std::int32_t r1, std::int32_t c2,
                              std::int32_t r2) const
{
    // Bounds are inclusive, so sharing one row or column is enough on that axis: rows 2-4 meet
    // rows 4-6 but not 5-6. Both areas need their first bounds no larger than their last.
    return firstRow <= r2 && r1 <= lastRow && firstColumn <= c2 && c1 <= lastColumn;
}

namespace {

// "first:last" of a range's addresses, or nothing when it is the corners'
// plain names, which XlsMergeArea::Reference makes again.
QString areaReference(const QString &first, const QString &last, std::int32_t firstColumn,
                      std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow)
{
    // Storing nothing for the common case saves two names per area. A text is kept when the caller
    // spelled the address differently from CellName.
    if (first == CellName(firstColumn, firstRow) && last == CellName(lastColumn, lastRow))
        return QString();
    return first + QLatin1Char(':') + last;
}

} // namespace

bool XlsCellFormat::anySet() const
{
    return numberFormatId != -1 || borderId != -1 || fillId != -1 || fontId != -1
           || vertical != kXlsUnsetByte || horizontal != -1 || wrap != kXlsUnsetByte
           || locked != kXlsUnsetByte || orientation != kXlsUnsetByte || shrink != kXlsUnsetByte;
}

// ---- range ---------------------------------------------------------------------------------

XlsRange::XlsRange(XlsWorksheet *sheet) : Sheet(sheet)
{
    Borders.reset();
}

// Clears the settings but leaves the address, the bounds, PendingKind and a pending row height or
// column width as they are.
void XlsRange::Reset()
{
    Font = XlsFont();
    Interior = XlsInterior();
    Borders.reset();
    NumberFormat.text.clear();
    ValueKind = kXlsUnsetByte;
    Value.clear();
    Orientation = WrapText = ShrinkToFit = kXlsUnsetByte;
    HorizontalAlignment = VerticalAlignment = Locked = kXlsUnsetByte;
    MergePending = 0;
}

void XlsRange::measureArea()
{
    // Sizes of the first entries of index k - 1, for k over the bounds: the
    // sums measure from the left (top) edge of the column (row) before.
    Width = 0;
    // Columns without an entry add nothing, so the width covers just those whose size was
    // recorded. When the last bound lies before the first, the loop does not run and the size is
    // 0.
    for (int k = FirstColumn; k <= LastColumn; ++k) {
        if (const XlsSizeEntry *e = Sheet->FirstColumnWidth(k - 1))
            Width += e->size;
    }
    Height = 0;
    for (int k = FirstRow; k <= LastRow; ++k) {
        if (const XlsSizeEntry *e = Sheet->FirstRowHeight(k - 1))
            Height += e->size;
    }
}

void XlsRange::parseBounds()
{
    int column = 0, row = 0;
    // ParseCellName counts from 1, the bounds from 0: "C5" becomes column 2, row 4.
    ParseCellName(Address, column, row);
    FirstColumn = column - 1;
    FirstRow = row - 1;
    // For a single cell the last bounds keep the values of an earlier selection. PendingKind tells
    // whether they may be used: 1 is a cell, 2 an area.
    if (Address2.isEmpty())
        return;
    ParseCellName(Address2, column, row);
    LastColumn = column - 1;
    LastRow = row - 1;
    measureArea();
}

void XlsRange::Select(const QString &address)
{
    // Has to come first: the commit writes the previous selection and still needs its address and
    // bounds.
    const int committed = Commit();
    Address = address;
    Address2.clear();
    PendingKind = 1;
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // The area is measured, but only its first cell stays selected.
        Address = address.left(colon);
        Address2 = address.mid(colon + 1);
        // With "A1:C3" the width and height cover the whole area, but PendingKind stays 1, so
        // later settings go to A1. Use SelectArea to format all of it.
        parseBounds();
        return;
    }
    parseBounds();
    // A commit that just applied a row height or column width returns 1 and does not widen the
    // sheet.
    if (committed == 0)
        Sheet->MaxColumn = std::max(Sheet->MaxColumn, FirstColumn);
}

namespace {

// An area is selected once its bounds are known; a selection that did not
// just apply a size widens the sheet's columns.
void areaSelected(XlsRange &range, int committed)
{
    range.PendingKind = 2;
    if (committed == 0)
        range.Sheet->MaxColumn =
            std::max({range.Sheet->MaxColumn, range.LastColumn, range.FirstColumn});
}

} // namespace

// Selects the whole area, so the settings that follow are recorded once for all its cells.
void XlsRange::SelectArea(const QString &first, const QString &last)
{
    const int committed = Commit();
    Address = first;
    Address2 = last;
    parseBounds();
    areaSelected(*this, committed);
}

namespace {

// A cell whose name reads back as the same numbers (ParseCellName maps
// what lies outside a sheet elsewhere).
bool onSheet(int column, int row)
{
    return column >= 0 && column <= 16383 && row >= 0 && row <= 1048575;
}

} // namespace

void XlsRange::SelectCell(int column, int row)
{
    // Off the sheet the numbers must come from reading the name back, so this goes the long way
    // through Select. The path below gives the same result without parsing.
    if (!onSheet(column, row)) {
        Select(CellName(column, row));
        return;
    }
    const int committed = Commit();
    Address = CellName(column, row);
    Address2.clear();
    PendingKind = 1;
    FirstColumn = column;
    FirstRow = row;
    if (committed == 0)
        Sheet->MaxColumn = std::max(Sheet->MaxColumn, FirstColumn);
}

void XlsRange::SelectCells(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // One corner off the sheet is enough to send the whole area through its names.
    if (!onSheet(firstColumn, firstRow) || !onSheet(lastColumn, lastRow)) {
        SelectArea(CellName(firstColumn, firstRow), CellName(lastColumn, lastRow));
        return;
    }
    const int committed = Commit();
    Address = CellName(firstColumn, firstRow);
    Address2 = CellName(lastColumn, lastRow);
    FirstColumn = firstColumn;
    FirstRow = firstRow;
    LastColumn = lastColumn;
    LastRow = lastRow;
    // Needs the new bounds, so it comes after all four are set.
    measureArea();
    areaSelected(*this, committed);
}

bool XlsRange::settingsWorthRecording() const
{
    // The font is compared with DefaultFont, not with "unset", so setting exactly the default
    // values without a name leaves no record. Borders and merges are not looked at here; Commit
    // handles them on their own.
    const bool fontDiffers = !Font.sameNumbers(DefaultFont) || !Font.name.isEmpty();
    return fontDiffers || Interior.colour != -1 || Interior.pattern != -1
           || WrapText != kXlsUnsetByte || ShrinkToFit != kXlsUnsetByte
           || HorizontalAlignment != kXlsUnsetByte || VerticalAlignment != kXlsUnsetByte
           || Orientation != kXlsUnsetByte || ValueKind != kXlsUnsetByte || !Value.isEmpty()
           || !NumberFormat.text.isEmpty() || Locked != kXlsUnsetByte;
}

void XlsRange::fillSettings(XlsCellSettings &record) const
{
    // Copies all settings but the borders, which go to the sheet's edge grids instead of into a
    // record.
    record.wrap = WrapText;
    record.shrinkToFit = ShrinkToFit;
    record.horizontal = HorizontalAlignment;
    record.vertical = VerticalAlignment;
    record.orientation = Orientation;
    record.font = Font;
    record.interiorColour = Interior.colour;
    record.interiorPattern = Interior.pattern;
    record.valueKind = ValueKind;
    record.locked = Locked;
    record.value = Value;
    record.numberFormat = NumberFormat.text;
}

// Moves what was set on the selection into the sheet's lists. Returns 1 when it just applied a
// size, otherwise 0, also when nothing was pending. The selecting methods use this result to
// decide whether the sheet gets wider.
int XlsRange::Commit()
{
    if (PendingKind == 0)
        return 0;
    // A pending size is applied alone: the call returns before any settings are recorded or reset.
    // With both a height and a width pending, one call takes the height and the width waits for
    // the next.
    if (PendingRowHeight != -1.0f) {
        Sheet->rowHeights.push_back({FirstRow, PendingRowHeight});
        PendingRowHeight = -1.0f;
        Sheet->LastRowMark = FirstRow - 1;
        return 1;
    }
    if (PendingColumnWidth != -1.0f) {
        Sheet->columnWidths.push_back({FirstColumn, PendingColumnWidth});
        PendingColumnWidth = -1.0f;
        return 1;
    }
    // Excel refuses a file with overlapping merges, so a merge that touches an earlier one is
    // dropped. The first one wins.
    if (MergePending) {
        if (!Sheet->MergeOverlaps(FirstColumn, FirstRow, LastColumn, LastRow)) {
            Sheet->AddMergedArea({areaReference(Address, Address2, FirstColumn, FirstRow,
                                                LastColumn, LastRow),
                                  FirstColumn, FirstRow, LastColumn, LastRow});
        }
        Sheet->MaxColumn = std::max({Sheet->MaxColumn, FirstColumn, LastColumn});
        MergePending = 0;
    }
    // Asked once here, before Reset clears the settings it looks at.
    const bool record = settingsWorthRecording();
    if (PendingKind == 1) {
        if (record) {
            XlsCellRecord cell;
            fillSettings(cell);
            cell.row = FirstRow;
            cell.column = std::int16_t(FirstColumn);
            // Cells and areas go to separate lists; the shared commit number lets them be put back
            // into the order they were written.
            cell.sequence = CommitCount;
            Sheet->cellRecords.push_back(std::move(cell));
        }
    } else if (PendingKind == 2) {
        // Whether such a filled area is merged cannot be told yet, as cells may still be written
        // inside it. MergePendingAreas decides later.
        if (Interior.pattern > 9) {
            Sheet->pendingFillAreas.push_back({areaReference(Address, Address2, FirstColumn,
                                                             FirstRow, LastColumn, LastRow),
                                               FirstColumn, FirstRow, LastColumn, LastRow});
        }
        if (record) {
            XlsAreaRecord area;
            fillSettings(area);
            area.firstRow = FirstRow;
            area.firstColumn = FirstColumn;
            area.lastRow = LastRow;
            area.lastColumn = LastColumn;
            area.sequence = CommitCount;
            Sheet->areaRecords.push_back(std::move(area));
        }
    }
    if (record && Locked != kXlsUnsetByte)
        Sheet->HasLockedCells = 1;
    // Must run before Reset and before PendingKind is cleared, since ApplyBorders reads the edges,
    // the bounds and the kind of selection.
    if (Borders.anyDiffersFromDefault())
        Sheet->ApplyBorders(*this);
    Reset();
    ++CommitCount;
    // Makes a second Commit without a new selection do nothing.
    PendingKind = 0;
    return 0;
}

void XlsRange::SetPrintArea()
{
    // Takes the selected addresses as they are, then drops the settings so that the next commit
    // records no formatting for the print area.
    Sheet->PrintArea1 = Address;
    Sheet->PrintArea2 = Address2;
    Reset();
}

void XlsRange::SetAllEdges(int lineStyle, int weight)
{
    for (XlsBorder &edge : Borders.edges) {
        edge.lineStyle = std::int16_t(lineStyle);
        edge.weight = std::uint8_t(weight);
        // Black is set explicitly, as -1 would count as "no colour given" and leave an earlier
        // colour in place.
        edge.colour = 0;
    }
}

// ---- worksheet -----------------------------------------------------------------------------

XlsWorksheet::XlsWorksheet(XlsWorksheets *parent, XlsWorkbook *workbook)
    : Parent(parent), Workbook(workbook), Cells(this), m_range(this), m_pictures(this),
      m_shapes(this), m_chartObjects(this)
{
}

XlsWorksheet::~XlsWorksheet() = default;

// Finds the first or first non-default entry of a row or column through an index that catches up
// with the list on each call. Entries are appended freely, but those already indexed must keep
// their number and size. The returned pointer is good until the list next grows.
const XlsSizeEntry *XlsWorksheet::firstEntry(std::vector<XlsSizeEntry> &list, SizeIndex &index,
                                             int key, bool nonDefault)
{
    if (index.indexed > list.size())
        index = SizeIndex();  // the list was replaced: index it anew
    for (; index.indexed < list.size(); ++index.indexed) {
        const XlsSizeEntry &e = list[index.indexed];
        // The first entry of a number wins. With a default of 15 and entries of 15 and then 20 for
        // row 3, FirstRowHeight gives 15 and CustomRowHeight 20.
        if (!index.first.contains(e.index))
            index.first.insert(e.index, index.indexed);
        if (double(e.size) != DefaultRowHeight && !index.firstNonDefault.contains(e.index))
            index.firstNonDefault.insert(e.index, index.indexed);
    }
    const QHash<int, size_t> &map = nonDefault ? index.firstNonDefault : index.first;
    const auto found = map.constFind(key);
    return found == map.constEnd() ? nullptr : &list[found.value()];
}

const XlsSizeEntry *XlsWorksheet::FirstRowHeight(int row)
{
    return firstEntry(rowHeights, m_rowIndex, row, false);
}

// Skips entries that repeat the default height; null means the row has no height of its own.
const XlsSizeEntry *XlsWorksheet::CustomRowHeight(int row)
{
    return firstEntry(rowHeights, m_rowIndex, row, true);
}

const XlsSizeEntry *XlsWorksheet::FirstColumnWidth(int column)
{
    return firstEntry(columnWidths, m_columnIndex, column, false);
}

// Every selecting method hands out the same range object. Calling one commits the previous
// selection, and a pointer kept from before then refers to the new cells.
XlsRange *XlsWorksheet::Range(const QString &address)
{
    m_range.Select(address);
    return &m_range;
}

XlsRange *XlsWorksheet::RangeArea(const QString &first, const QString &last)
{
    m_range.SelectArea(first, last);
    return &m_range;
}

XlsRange *XlsWorksheet::RangeCell(int column, int row)
{
    m_range.SelectCell(column, row);
    return &m_range;
}

XlsRange *XlsWorksheet::RangeCells(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    m_range.SelectCells(firstColumn, firstRow, lastColumn, lastRow);
    return &m_range;
}

void XlsWorksheet::Protect(const QString &password)
{
    Protected = 1;
    Password = password;
}

void XlsWorksheet::AddRowBreak(XlsRange *range)
{
    int column = 0, row = 0;
    ParseCellName(range->Address, column, row);
    // The break is kept as the 0-based row of the selected cell.
    const int r = row - 1;
    LastRowMark = std::max(LastRowMark, r);
    // A row selected twice for a break is listed once.
    if (std::find(rowBreaks.begin(), rowBreaks.end(), r) == rowBreaks.end())
        rowBreaks.push_back(r);
    // Drops settings made on the range, so a break leaves no formatting behind.
    range->Reset();
}

// Puts this sheet directly behind the given one. Nothing happens when either is not in the
// collection or both are the same.
void XlsWorksheet::Move(XlsWorksheet *after)
{
    auto &list = Parent->sheets();
    const int self = Parent->indexOf(this);
    if (self < 0 || after == nullptr || Parent->indexOf(after) < 0 || after == this)
        return;
    std::unique_ptr<XlsWorksheet> taken = std::move(list[size_t(self)]);
    list.erase(list.begin() + self);
    // Looked up after the erase, because taking this sheet out shifts those behind it. In A, B, C,
    // moving A behind C finds C at 1 and inserts at 2.
    const int target = Parent->indexOf(after);
    list.insert(list.begin() + target + 1, std::move(taken));
}

// Makes room for the edges of an area. It has to run before setEdges, which indexes the grids
// without checks.
void XlsWorksheet::growGrids(int firstRow, int lastRow, int lastColumn)
{
    // Rows are created up to the row below the last bordered one, since that
    // row's top slots hold the bottom edges.
    if (lastRow + 1 >= GridRows) {
        // Capacity is counted in steps of 1000 rows; the vectors themselves
        // grow geometrically.
        while (lastRow + 1 >= RowCapacity)
            RowCapacity += 1000;
        XlsBorderEdge blank;
        blank.lineStyle = m_range.Borders.defaultEdge.lineStyle;
        blank.weight = m_range.Borders.defaultEdge.weight;
        blank.colour = m_range.Borders.defaultEdge.colour;
        // GridRows counts rows from the top of the sheet, while the vectors start at GridBase.
        // With lastRow 4, rows up to 5 are created and GridRows becomes 6.
        for (int r = GridRows; r <= lastRow + 1; ++r) {
            verticalEdges.emplace_back(size_t(UsedColumns) + 2, blank);
            horizontalEdges.emplace_back(size_t(UsedColumns) + 2, blank);
            gridRows.push_back(r);
        }
        GridRows = lastRow + 2;
    }
    // A border beyond the grid width widens the rows it touches (only those:
    // widening every row on each border would grow with the sheet).
    const size_t width = size_t(lastColumn) + 2;
    XlsBorderEdge blank;
    blank.lineStyle = m_range.Borders.defaultEdge.lineStyle;
    blank.weight = m_range.Borders.defaultEdge.weight;
    blank.colour = m_range.Borders.defaultEdge.colour;
    for (auto *grid : {&verticalEdges, &horizontalEdges}) {
        for (int r = firstRow; r <= lastRow + 1; ++r) {
            auto &row = (*grid)[size_t(r - GridBase)];
            // Rows already wide enough are left alone; a row is not made narrower, which would
            // lose edges.
            if (row.size() < width)
                row.resize(width, blank);
        }
    }
}

namespace {

// Takes the set fields of `edge` into `slot`; true when any was taken.
bool takeEdge(XlsBorderEdge &slot, const XlsBorder &edge)
{
    bool taken = false;
    if (edge.lineStyle != -1) {
        slot.lineStyle = edge.lineStyle;
        taken = true;
    }
    if (edge.weight != kXlsUnsetByte) {
        slot.weight = edge.weight;
        taken = true;
    }
    if (edge.colour != -1) {
        slot.colour = edge.colour;
        taken = true;
    }
    return taken;
}

// The first flag replaces the "unset" mark. Combining the two would mix the mark's bits into the
// flags.
void addFlag(XlsBorderEdge &slot, std::uint8_t bit)
{
    slot.flags = slot.flags == kXlsUnsetByte ? bit : std::uint8_t(slot.flags | bit);
}

} // namespace

// Neighbouring cells share an edge slot: column 2's right edge and column 3's left edge are both
// slot 3, and the one set later wins field by field. The flags tell whose edge it was, 1 for left
// or top and 2 for right or bottom, and stay with the cell itself.
void XlsWorksheet::setEdges(int firstRow, int firstColumn, int lastRow, int lastColumn,
                            const XlsBorders &b)
{
    // The grids hold the rows from GridBase on (see ApplyBorders).
    for (int r = firstRow; r <= lastRow; ++r) {
        auto &row = verticalEdges[size_t(r - GridBase)];
        if (takeEdge(row[size_t(firstColumn)], b[XlsBorders::Left]))
            addFlag(row[size_t(firstColumn)], 1);
        // The edge goes into the next column's slot, but the flag into this column's.
        if (takeEdge(row[size_t(lastColumn) + 1], b[XlsBorders::Right]))
            addFlag(row[size_t(lastColumn)], 2);
    }
    for (int c = firstColumn; c <= lastColumn; ++c) {
        auto &top = horizontalEdges[size_t(firstRow - GridBase)][size_t(c)];
        if (takeEdge(top, b[XlsBorders::Top]))
            addFlag(top, 1);
        // The bottom edge is the top edge of the row below, which growGrids has created for this.
        if (takeEdge(horizontalEdges[size_t(lastRow - GridBase) + 1][size_t(c)],
                     b[XlsBorders::Bottom]))
            addFlag(horizontalEdges[size_t(lastRow - GridBase)][size_t(c)], 2);
    }
}

void XlsWorksheet::ApplyBorders(const XlsRange &range)
{
    // For a single cell the last bounds may be left over from an earlier area, so just the first
    // ones are used.
    int firstRow = range.FirstRow, lastRow = range.FirstRow;
    int firstColumn = range.FirstColumn, lastColumn = range.FirstColumn;
    if (range.PendingKind == 2) {
        // An area may be given from any corner, such as C3 to A1; the grids need ascending bounds.
        firstRow = std::min(range.FirstRow, range.LastRow);
        lastRow = std::max(range.FirstRow, range.LastRow);
        firstColumn = std::min(range.FirstColumn, range.LastColumn);
        lastColumn = std::max(range.FirstColumn, range.LastColumn);
    }
    // Addresses are not validated; a negative bound would index before the
    // grid. Rows already written ahead (before GridBase) take no more edges.
    if (firstRow < GridBase || firstColumn < 0)
        return;
    growGrids(firstRow, lastRow, lastColumn);
    setEdges(firstRow, firstColumn, lastRow, lastColumn, range.Borders);
}

namespace {

// Merges over more rows than this are tested one by one rather than indexed.
constexpr std::int32_t kIndexedMergeRows = 64;

} // namespace

// Tells whether an area shares a cell with a merged one. Three ways lead to the same answer: a
// full scan when the index does not fit the list, a scan of the areas behind the index, and a row
// lookup for the rest.
bool XlsWorksheet::MergeOverlaps(std::int32_t c1, std::int32_t r1, std::int32_t c2,
                                 std::int32_t r2) const
{
    const auto hit = [&](const XlsMergeBounds &m) { return m.overlaps(c1, r1, c2, r2); };
    // The list was emptied or cut behind the index's back: test every area.
    if (mergesIndexed > mergedAreas.size())
        return std::any_of(mergedAreas.begin(), mergedAreas.end(), hit);
    // Areas not added through AddMergedArea, and tall ones, are tested in turn.
    for (std::size_t i = mergesIndexed; i < mergedAreas.size(); ++i)
        if (hit(mergedAreas[i]))
            return true;
    // A request over more than 65 rows would need that many lookups, and one with reversed rows
    // would find nothing by rows, so both take the full scan.
    if (r2 < r1 || r2 - r1 > kIndexedMergeRows)
        return std::any_of(mergedAreas.begin(), mergedAreas.end(), hit);
    // Overlapping areas share at least one row, and each indexed merge is listed under all of its
    // rows, so looking up the requested rows finds every candidate.
    for (std::int32_t r = r1; r <= r2; ++r) {
        const auto found = mergeRows.constFind(r);
        if (found == mergeRows.constEnd())
            continue;
        for (std::size_t i : *found)
            if (hit(mergedAreas[i]))
                return true;
    }
    return false;
}

QString XlsWorksheet::MergeReference(std::size_t i) const
{
    // The binary search relies on ascending positions, which AddMergedArea keeps by appending in
    // list order.
    const auto found = std::lower_bound(
        mergeReferences.begin(), mergeReferences.end(), i,
        [](const std::pair<std::size_t, QString> &entry, std::size_t at) { return entry.first < at; });
    if (found != mergeReferences.end() && found->first == i)
        return found->second;
    // Merges without a stored text have their name made from the bounds; a number behind the list
    // gives an empty one.
    if (i >= mergedAreas.size())
        return QString();
    const XlsMergeBounds &m = mergedAreas[i];
    return CellName(m.firstColumn, m.firstRow) + QLatin1Char(':')
           + CellName(m.lastColumn, m.lastRow);
}

// Adds without testing for overlap: callers ask MergeOverlaps first.
void XlsWorksheet::AddMergedArea(const XlsMergeArea &area)
{
    // References of merges no longer in the list (it was emptied or cut)
    // would otherwise name the ones that take their places.
    while (!mergeReferences.empty() && mergeReferences.back().first >= mergedAreas.size())
        mergeReferences.pop_back();
    // Taken before the push, when the size is still the position the new area will get.
    if (!area.reference.isEmpty())
        mergeReferences.emplace_back(mergedAreas.size(), area.reference);
    // The index covers mergedAreas[0, mergesIndexed); areas pushed there by
    // other means, or taller than the limit, keep it from growing further.
    if (mergesIndexed > mergedAreas.size()) {
        mergeRows.clear();
        mergesIndexed = 0;
    }
    // The index must cover the list without gaps, so it is extended only when it was complete
    // before this area. Checked before the push, which changes the size.
    const bool indexable = mergesIndexed == mergedAreas.size() && area.lastRow >= area.firstRow
                           && area.lastRow - area.firstRow <= kIndexedMergeRows;
    mergedAreas.push_back(area.bounds());
    if (!indexable)
        return;
    const XlsMergeBounds &added = mergedAreas.back();
    for (std::int32_t r = added.firstRow; r <= added.lastRow; ++r)
        mergeRows[r].push_back(mergedAreas.size() - 1);
    mergesIndexed = mergedAreas.size();
}

// Turns the filled areas noted by Commit into merges, unless they meet an existing merge or hold a
// cell record. Excel keeps just the top left cell of a merge, so merging over written cells would
// hide them. An area merged here also blocks later ones in the list.
void XlsWorksheet::MergePendingAreas()
{
    for (size_t i = 0; i < pendingFillAreas.size(); ++i) {
        const XlsMergeArea &area = pendingFillAreas[i];
        if (MergeOverlaps(area.firstColumn, area.firstRow, area.lastColumn, area.lastRow))
            continue;
        // Cells of rows written ahead were released; the spool noted them.
        const bool heldBefore = m_spool && i < m_spool->fillHoldsCell.size()
                                && m_spool->fillHoldsCell[i] != 0;
        const bool holdsCell =
            heldBefore
            || std::any_of(cellRecords.begin(), cellRecords.end(), [&area](const XlsCellRecord &c) {
                return c.row >= area.firstRow && c.row <= area.lastRow
                       && c.column >= area.firstColumn && c.column <= area.lastColumn;
            });
        if (!holdsCell)
            AddMergedArea(area);
    }
    // Both lists are emptied together, or old marks would be applied to new areas with the same
    // positions.
    pendingFillAreas.clear();
    if (m_spool)
        m_spool->fillHoldsCell.clear();
}

namespace {

// Fields set in the later record replace those so far and unset ones let them through: bold from
// an area stays when a cell inside it just sets a colour. Value, value kind, lock and number
// format are left to the caller.
void overlayLayout(XlsCellSettings &out, const XlsCellSettings &in)
{
    auto take = [](std::uint8_t &to, std::uint8_t from) {
        if (from != kXlsUnsetByte)
            to = from;
    };
    take(out.wrap, in.wrap);
    take(out.shrinkToFit, in.shrinkToFit);
    take(out.horizontal, in.horizontal);
    take(out.vertical, in.vertical);
    take(out.orientation, in.orientation);
    if (in.font.colour != -1)
        out.font.colour = in.font.colour;
    if (in.font.size != -1)
        out.font.size = in.font.size;
    take(out.font.underline, in.font.underline);
    take(out.font.italic, in.font.italic);
    take(out.font.strike, in.font.strike);
    take(out.font.bold, in.font.bold);
    if (in.font.charSet != -1)
        out.font.charSet = in.font.charSet;
    if (!in.font.name.isEmpty())
        out.font.name = in.font.name;
    if (in.interiorColour != -1)
        out.interiorColour = in.interiorColour;
    if (in.interiorPattern != -1)
        out.interiorPattern = in.interiorPattern;
}

} // namespace

// Builds a cell's final settings in the resolved members by laying the matching records over one
// another, later ones on top. Returns false when none matches; resolved is then unset, while
// resolvedLastIndex keeps its earlier value.
bool XlsWorksheet::ResolveCellStyle(int row, int column)
{
    resolved = XlsCellSettings();
    resolvedSpans = false;
    bool any = false;
    // Entries before writeCursor are skipped, so the cursor may pass a record only when no later
    // cell needs it.
    for (size_t i = size_t(std::max(writeCursor, 0)); i < writeOrder.size(); ++i) {
        const XlsWriteOrder &entry = writeOrder[i];
        // Stopping here relies on the write order being sorted by the row at which records start.
        if (entry.row > row)
            break;
        if (entry.area) {
            const XlsAreaRecord &a = areaRecords[size_t(entry.recordIndex)];
            const int r1 = std::min(a.firstRow, a.lastRow), r2 = std::max(a.firstRow, a.lastRow);
            const int c1 = std::min(a.firstColumn, a.lastColumn);
            const int c2 = std::max(a.firstColumn, a.lastColumn);
            if (row < r1 || row > r2 || column < c1 || column > c2)
                continue;
            // An area gives just its layout; value, lock and number format are taken from cell
            // records.
            overlayLayout(resolved, a);
            // Marks that an area reaches below this row, so its record is still needed for the
            // next one.
            if (r2 > row)
                resolvedSpans = true;
            resolvedLastIndex = int(i);
            any = true;
        } else {
            const XlsCellRecord &c = cellRecords[size_t(entry.recordIndex)];
            if (c.row != row || c.column != column)
                continue;
            overlayLayout(resolved, c);
            if (c.valueKind != kXlsUnsetByte)
                resolved.valueKind = c.valueKind;
            if (c.locked != kXlsUnsetByte)
                resolved.locked = c.locked;
            if (!c.value.isEmpty())
                resolved.value = c.value;
            if (!c.numberFormat.isEmpty())
                resolved.numberFormat = c.numberFormat;
            resolvedLastIndex = int(i);
            any = true;
        }
    }
    return any;
}

// Gives the font's number in the workbook's list, counted from 1, or -1 for the default font.
// Equal fonts share one entry, and their numbers stay the same because the list just grows here.
int XlsWorksheet::FontIndex(const XlsFontRecord &font)
{
    if (font.sameNumbers(m_range.DefaultFont) && font.name.isEmpty())
        return -1;
    auto &fonts = Workbook->fonts;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i] == font)
            return int(i) + 1;
    }
    fonts.push_back(font);
    return int(fonts.size());
}

int XlsWorksheet::NumberFormatId(const QString &text)
{
    if (text.isEmpty())
        return -1;
    // These three are built into the file format under fixed ids and need no entry of their own.
    if (text == QLatin1String("%"))
        return 9;
    if (text == QLatin1String("0.00%;-0.00%"))
        return 10;
    if (text == QLatin1String("@"))
        return 49;
    QStringList &list = Workbook->numberFormats;
    qsizetype at = list.indexOf(text);
    if (at < 0) {
        list.append(text);
        at = list.size() - 1;
    }
    // Ids below 176 are left to the built-in formats. The first text in the list gets 176, the
    // second 177.
    return 176 + int(at);
}

// Makes the 16-bit value the sheet protection stores, as four upper-case hex digits with leading
// zeros. For "A" the start value is 1 ^ CE4B = CE4A; the character 41 is doubled to 82, and the
// result is "CEC8".
QString XlsWorksheet::PasswordHash(const QString &password)
{
    std::uint32_t h = std::uint32_t(password.size()) ^ 0xCE4Bu;
    for (qsizetype i = 0; i < password.size(); ++i) {
        const std::uint32_t c = password[i].unicode();
        // Each character is shifted one place further than the one before. The remainder keeps the
        // shift below the 32 bits of the type, where a larger one would be undefined.
        const std::uint32_t t = (c << (i % 32)) * 2u;
        // Bits pushed out beyond the lower 15 are brought back in at the bottom.
        h ^= (t >> 15) | (t & 0x7FFFu);
    }
    return QStringLiteral("%1").arg(h & 0xFFFFu, 4, 16, QLatin1Char('0')).toUpper();
}

// ---- cells ---------------------------------------------------------------------------------

QString XlsCells::GuessNumberFormat(const QString &text)
{
    // The result tells how to store the text: empty means plain text, "C" digits with a leading
    // zero, "/" a date or fraction, and anything else is a number format. Long texts are not
    // examined.
    if (text.isEmpty() || text.size() > 20)
        return {};
    // Leading blanks are skipped; one further on counts as a foreign character and makes the whole
    // a text.
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    if (start == text.size())
        return {};
    int signKind = 0, currency = 0, points = 0, slashes = 0, percents = 0, decimals = 0;
    int digits = 0;
    bool comma = false;
    qsizetype percentAt = 0;
    qsizetype n = 0;
    for (qsizetype p = start; p < text.size(); ++p, ++n) {
        const QChar c = text[p];
        const qsizetype i = n;
        if (c >= u'0' && c <= u'9') {
            ++digits;
            if (points > 0)
                ++decimals;
        } else if (c == u'-' && i == 0) {
            // A minus counts only in front. In "12-34" it falls through to the last branch and the
            // text is no number.
            signKind = 1;
        } else if (c == u'\\') {
            ++currency;
        } else if (c == u',') {
            comma = true;
        } else if (c == u'.') {
            ++points;
        } else if (c == QChar(0x25B2)) {
            signKind = 2;
        } else if (c == QChar(0x25B3)) {
            signKind = 3;
        } else if (c == u'/') {
            ++slashes;
        } else if (c == u'%') {
            ++percents;
            percentAt = i + 1;
        } else {
            return {};
        }
    }
    // A text without a digit ("-", "%", "\") is no number at all.
    if (digits == 0)
        return {};
    // A percent sign must be the last character: in "5%0" it ends at 2 while the length is 3, so
    // the text is rejected.
    if (points > 1 || percents > 1 || (percents == 1 && percentAt != n))
        return {};
    if (slashes > 0) {
        // Only plain digit groups with slashes read as a date or fraction;
        // mixed with a sign, point or currency sign the text is no number.
        if (signKind == 0 && points == 0 && currency == 0)
            return QStringLiteral("/");
        return {};
    }
    // Codes such as "007" would lose their zeros as numbers. A lone "0" and "0.5" remain numbers.
    if (n > 1 && currency == 0 && points == 0 && signKind == 0 && text[0] == u'0')
        return QStringLiteral("C");
    // Builds the format from what the text shows: "-1,234.50" has a comma and 2 decimals and gives
    // "#,##0.00;-#,##0.00".
    QString base = comma ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (points == 1) {
        base += QLatin1Char('.');
        base += QString(decimals, QLatin1Char('0'));
    }
    if (percents == 1)
        return base + QLatin1Char('%');
    // The part behind the semicolon is for negative values and repeats the sign the text was
    // written with, so a triangle is shown again.
    QString marker = QStringLiteral("-");
    if (signKind == 2)
        marker = QString(QChar(0x25B2));
    else if (signKind == 3)
        marker = QString(QChar(0x25B3));
    if (currency == 1) {
        // The quotes are already escaped for XML. They are needed because a bare backslash in a
        // format would escape the character after it.
        const QString prefix = QStringLiteral("&quot;\\&quot;");
        return prefix + base + QLatin1Char(';') + prefix + marker + base;
    }
    return base + QLatin1Char(';') + marker + base;
}

namespace {

// True when the text is a plain decimal number an xlsx reader accepts.
bool isPlainNumber(const QString &text)
{
    // Plain decimals ("-1234", "12.5") answer without the general reader,
    // which a run asks for every amount it writes; anything else (blanks,
    // exponents, a sign "+", a bare point, very long digit strings) goes to it.
    qsizetype i = !text.isEmpty() && text.front() == u'-' ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    // At least one digit is needed here, and one behind a point, so "-" and "5." go on to the
    // general reader.
    bool plain = i > digitsStart;
    if (plain && i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        plain = i > fractionStart;
    }
    // Up to 300 characters the value surely fits a double, so no conversion is needed to know that
    // it is finite.
    if (plain && i == text.size() && text.size() <= 300)
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The general reader also takes "inf" and "nan", which a cell cannot hold as a number.
    return ok && std::isfinite(value);
}

} // namespace

// Writes a text to a cell counted from 1, as a number where it reads as one, and commits it with
// the settings the range holds. A format or font therefore has to be set first. An empty text
// writes nothing and leaves the settings pending.
bool XlsCells::SetValue(int row, int column, const QString &text)
{
    if (text.isEmpty())
        return true;
    XlsRange &range = m_sheet->CurrentRange();
    QString value = text;
    bool literal = false;
    if (!range.NumberFormat.text.isEmpty()) {
        // With a format given by the caller nothing is guessed: "@" asks for text, any other
        // format for a number if the text is one.
        literal = range.NumberFormat.text != QLatin1String("@");
        // A literal must be a number, or the cell would not open.
        if (literal && !isPlainNumber(value.trimmed()))
            literal = false;
        else if (literal)
            value = value.trimmed();
    } else if (!range.Font.name.isEmpty() || range.HorizontalAlignment != kXlsUnsetByte
               || range.VerticalAlignment != kXlsUnsetByte) {
        // A font name or an alignment on the range marks the cell as laid out by the caller, so
        // the text is kept as it is.
        literal = false;
    } else {
        const QString guess = GuessNumberFormat(text);
        if (guess.isEmpty()) {
            literal = false;
        } else if (guess == QLatin1String("C") || guess == QLatin1String("/")) {
            // Both keep the text as a string, so "007" and "1/2" appear as written; the mark just
            // goes along as the format.
            range.NumberFormat.text = guess;
        } else if (guess.contains(QLatin1Char('%'))) {
            QString digits = text;
            digits.remove(QLatin1Char('%'));
            // Excel stores a percentage as its fraction: "12.5%" becomes 0.125 with the format
            // "0.0%", which shows 12.5% again.
            value = NumberToText(TextToNumber(digits) / 100.0);
            range.NumberFormat.text = guess;
            literal = true;
        } else {
            // Reduces the text to what a number cell may hold: a triangle in front of "1,200"
            // becomes a minus, giving "-1200", while the format keeps the triangle and the comma.
            if (value.contains(QChar(0x25B2)))
                value.replace(QChar(0x25B2), QLatin1Char('-'));
            else if (value.contains(QChar(0x25B3)))
                value.replace(QChar(0x25B3), QLatin1Char('-'));
            value.remove(QLatin1Char('\\'));
            value.remove(QLatin1Char(','));
            value = value.trimmed();
            if (isPlainNumber(value)) {
                range.NumberFormat.text = guess;
                literal = true;
            } else {
                // Some texts pass the guess but make no number, such as "5" followed by a
                // triangle, which gives "5-". The original is then stored as a string.
                value = text;
            }
        }
    }
    if (literal) {
        range.Value = value;
        range.ValueKind = 0;
    } else {
        const int index = m_sheet->Workbook->AddSharedString(value);
        // For a string the value is its number in the shared list and the kind is 1; a number is
        // kept as its digits with kind 0.
        range.Value = QString::number(index);
        range.ValueKind = 1;
        // Counts each use, also of a text already in the list, so it can exceed the number of
        // different strings.
        ++m_sheet->Workbook->SharedStringRefs;
    }
    // Sets the bounds directly instead of selecting, because a selection would commit the settings
    // to the old cell and reset them before the value is written.
    range.FirstColumn = column - 1;
    range.FirstRow = row - 1;
    range.PendingKind = 1;
    const int sizeOnly = range.Commit();
    m_sheet->LastRowMark = std::max(m_sheet->LastRowMark, row - 1);
    if (sizeOnly == 0)
        m_sheet->MaxColumn = std::max(m_sheet->MaxColumn, column);
    return true;
}

// ---- collections ---------------------------------------------------------------------------

XlsWorksheets::~XlsWorksheets() = default;

// New sheets go in front, so the new one is Item(1) and the others move up by one. Pointers to
// them stay valid, kept numbers do not. Gives null once kMaxSheets is reached.
XlsWorksheet *XlsWorksheets::Add()
{
    if (int(m_sheets.size()) >= kMaxSheets)
        return nullptr;
    m_sheets.insert(m_sheets.begin(), std::make_unique<XlsWorksheet>(this, Workbook));
    return m_sheets.front().get();
}

XlsWorksheet *XlsWorksheets::Item(int i)
{
    if (i < 1 || i > int(m_sheets.size()))
        return nullptr;
    return m_sheets[size_t(i) - 1].get();
}

// Counts from 0, unlike Item, and gives -1 for a sheet that is not in this collection.
int XlsWorksheets::indexOf(const XlsWorksheet *sheet) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].get() == sheet)
            return int(i);
    }
    return -1;
}

XlsWorkbook::XlsWorkbook(XlsWorkbooks *parent) : Parent(parent), Worksheets(this) {}

XlsWorkbook::~XlsWorkbook() = default;

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'\\';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'\\' || c == u'.' || c == u'?';
}

// A defined name must not read as a cell reference ("ABC1", "R1C1", "R", "C").
bool looksLikeReference(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("R") || upper == QLatin1String("C"))
        return true;
    qsizetype i = 0;
    while (i < upper.size() && upper[i] >= u'A' && upper[i] <= u'Z')
        ++i;
    // One to three letters followed by digits read as a cell: "ABC1" is refused, while "ABCD1" and
    // "TAX" pass.
    if (i > 0 && i <= 3 && i < upper.size()) {
        qsizetype j = i;
        // isDigit also accepts digits of other scripts, which do not form a cell reference, hence
        // the limit to ASCII.
        while (j < upper.size() && upper[j].isDigit() && upper[j].unicode() < 128)
            ++j;
        if (j == upper.size())
            return true;
    }
    // R1C1 style: R, digits, C, digits (either number optional).
    if (upper.startsWith(u'R')) {
        // As both numbers may be missing, "RC", "R1C" and "RC5" are refused as well as "R1C1".
        qsizetype j = 1;
        while (j < upper.size() && upper[j].isDigit() && upper[j].unicode() < 128)
            ++j;
        if (j < upper.size() && upper[j] == u'C') {
            ++j;
            while (j < upper.size() && upper[j].isDigit() && upper[j].unicode() < 128)
                ++j;
            if (j == upper.size())
                return true;
        }
    }
    return false;
}

bool isValidDefinedName(const QString &name)
{
    // Excel allows 255 characters in a name and treats a file with an invalid one as damaged, so
    // such names are refused here.
    if (name.isEmpty() || name.size() > 255 || !isNameStart(name[0]))
        return false;
    for (QChar c : name) {
        if (!isNameChar(c))
            return false;
    }
    return !looksLikeReference(name);
}

} // namespace

// Returns false for an invalid or repeated name and adds nothing; the first use of a name keeps
// it.
bool XlsWorkbook::AddName(const QString &name, int sheetIndex, int firstColumn, int firstRow,
                          int lastColumn, int lastRow)
{
    if (!isValidDefinedName(name))
        return false;
    for (const XlsDefinedName &n : names) {
        if (n.name == name)
            return false;
    }
    // The index counts from 0 and Item from 1. The sheet itself is stored too, as its position
    // changes when sheets are added in front or moved.
    names.push_back({sheetIndex, Worksheets.Item(sheetIndex + 1), firstColumn, firstRow,
                     lastColumn, lastRow, name});
    return true;
}

int XlsWorkbook::AddSharedString(const QString &text)
{
    return sharedStrings.intern(text);
}

// Reads back a cell written before. The sheet counts from 1, row and column from 0 as in the
// records. Returns 1 for a shared string and 0 for a number or when nothing was found.
int XlsWorkbook::GetCellText(QString &text, QString &format, int sheetPosition, int row,
                             int column)
{
    XlsWorksheet *sheet = Worksheets.Item(sheetPosition);
    if (sheet != nullptr) {
        for (const XlsCellRecord &c : sheet->cellRecords) {
            if (c.row != row || c.column != column)
                continue;
            // A record with formatting alone does not end the search; the first one with a value
            // answers.
            if (!c.value.isEmpty()) {
                format = c.numberFormat;
                if (c.valueKind == 0) {
                    text = c.value;
                    return 0;
                }
                bool ok = false;
                const int index = c.value.toInt(&ok);
                // An unreadable or out of range number gives an empty text instead of reaching
                // outside the list.
                text = ok && index >= 0 && index < sharedStrings.size()
                           ? sharedStrings[index] : QString();
                return 1;
            }
            if (c.valueKind == 0)
                return 0;
        }
    }
    text.clear();
    return 0;
}

// Gives the image's 0-based number. An image with the same bytes is reused, so a logo on every
// page is stored once.
int XlsWorkbook::AddImage(const QByteArray &png)
{
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i] == png)
            return int(i);
    }
    images.push_back(png);
    return int(images.size()) - 1;
}

XlsWorkbooks::~XlsWorkbooks() = default;

// There is one workbook at most: a further call returns the existing one and ignores noSheet.
XlsWorkbook *XlsWorkbooks::Add(int noSheet)
{
    if (m_books.empty()) {
        m_books.push_back(std::make_unique<XlsWorkbook>(this));
        XlsWorkbook *book = m_books.back().get();
        if (noSheet == 0) {
            book->Worksheets.Add();
            // Set together with the first sheet; a workbook opened without one leaves the active
            // sheets to the caller.
            Application->ActiveWorksheets = &book->Worksheets;
        }
    }
    return m_books.back().get();
}

XlsWorkbook *XlsWorkbooks::Item(int i)
{
    if (i < 1 || i > int(m_books.size()))
        return nullptr;
    return m_books[size_t(i) - 1].get();
}

XlsApplication::XlsApplication() : Workbooks(this) {}

XlsApplication::~XlsApplication() = default;

} // namespace output::excel
