// CShowCtrl and the grids of its form: records and titles by tag, the grid
// groups of the distributor, cell references of macros, and the grid steps of
// page counting and page drawing.

#include "engine/run/showctrl.h"

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"

#include <algorithm>

namespace {

// The grid of the form's object list with that tag.
CGridObj *findGrid(const FormDocument &doc, const QString &tag)
{
    // Empty tags are refused here so that an unset name cannot pick up the first grid that was
    // left without a tag.
    if (tag.isEmpty())
        return nullptr;
    for (CDrawObj *object : doc.m_objects) {
        auto *grid = dynamic_cast<CGridObj *>(object);
        // The match is exact, and with duplicate tags the first grid in list order wins; later
        // ones are not reached through this lookup.
        if (grid && grid->d.Tag == tag)
            return grid;
    }
    return nullptr;
}

} // namespace

// The result never falls below start, and numbers of 1 or less do not raise it. From start 1,
// grids numbered 0 and 3 and a chart numbered 2 give 3.
int CShowCtrl::GetMaxDataSourceNumber(int start) const
{
    int highest = start;
    for (CDrawObj *object : m_doc.m_objects) {
        if (const auto *grid = dynamic_cast<const CGridObj *>(object); grid && grid->d.AddCsvNo > 1)
            highest = std::max(highest, grid->d.AddCsvNo);
        if (const auto *chart = dynamic_cast<const CGraphObj *>(object);
            chart && chart->Data.Setting.CsvAddType > 1)
            highest = std::max(highest, int(chart->Data.Setting.CsvAddType));
    }
    return highest;
}

// A chart is handed to ChartSubDataSource. A grid needs a source number of at least 1, and objects
// of other kinds yield nullopt.
std::optional<SubDataSource> CShowCtrl::SubDataSourceOf(const CDrawObj *object) const
{
    if (const auto *chart = dynamic_cast<const CGraphObj *>(object))
        return ChartSubDataSource(*chart);
    const auto *grid = dynamic_cast<const CGridObj *>(object);
    if (!grid || grid->d.AddCsvNo < 1)
        return std::nullopt;
    SubDataSource source;
    source.kind = 1;
    source.number = grid->d.AddCsvNo;
    SubDataTarget &target = source.target;
    target.kind = SubDataTarget::Kind::Grid;
    target.tag = grid->d.Tag;
    target.dataName = grid->d.AddCsvFile;
    target.skipFirstLine = grid->d.AddCsvSkipFirst == 1;
    // Skipping the first line takes precedence: with both settings on, the line is dropped and not
    // used for titles.
    target.firstLineTitles = !target.skipFirstLine && grid->d.AddCsvTitleRow == 1;
    target.firstDataColumn = grid->d.AddCsvStartColumn;
    target.axisSwap = grid->d.AddCsvSwapXY == 1;
    return source;
}

// dataSet counts from 0 while source numbers count from 1, so data set 1 finds the object numbered
// 2. If two objects share a number, the first in the list supplies the target.
std::optional<SubDataTarget> CShowCtrl::FindSubDataTarget(int dataSet) const
{
    for (CDrawObj *object : m_doc.m_objects) {
        const std::optional<SubDataSource> source = SubDataSourceOf(object);
        if (source && source->number == dataSet + 1)
            return source->target;
    }
    return std::nullopt;
}

// With y running upwards, the lowest bottom is the smallest value: bottoms of -300 and -450 give
// -450. The ladder paginator takes the lower of this and the designed footer height. Bands must be
// assigned and grid rows fed before the call, because both decide which grids count.
int CShowCtrl::GetReportFooterGridExtent() const
{
    // Starting from 0 means that no qualifying grid yields 0, which cannot lengthen the footer.
    int lowest = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        const auto *grid = dynamic_cast<const CGridObj *>(object);
        if (!grid || grid->m_nBand != 5 || !grid->GrowsWithRows() || !grid->m_bDataReceived)
            continue;
        lowest = std::min(lowest, grid->DataBottom());
    }
    return lowest;
}

int CShowCtrl::PutGridRecordByTag(const QString &tag, DataFields fields)
{
    return PutGridRecordByTag(tag, fields, 0, 0, -1);
}

// Returns 1 only if the grid took the row, and only then are the data flags raised. An unknown tag
// changes nothing.
int CShowCtrl::PutGridRecordByTag(const QString &tag, DataFields fields, int singleGroupFeed,
                                  int restartGroup, int groupIndex)
{
    CGridObj *grid = findGrid(m_doc, tag);
    if (!grid)
        return 0;
    // The grid sees the engine's counters through this state. lastRecordNo travels both ways and
    // is copied back after the call, even when no row was stored.
    GridFeedState run;
    run.layout = m_doc.layout.m_nSheetType;
    run.recordPosition = m_nRecordCounter;
    run.lastRecordNo = pInfo.nLastAppendedRow;
    // A print switches the design display off even while its flag is set; this is why
    // LoadTestDataForDesign clears m_bPrinting around its read.
    run.designDisplay = m_bDesignDisplay && !m_bPrinting;
    // Rows are totalled over all groups before and after the call, so a growth from 4 to 5 counts
    // as stored even if EvaluateCells returns 0.
    int before = 0;
    for (const auto &group : grid->DataGroups)
        before += group.rowCount();
    const std::vector<QString> row(fields.begin(), fields.end());
    const int result =
        grid->EvaluateCells(row, run, singleGroupFeed, restartGroup, groupIndex, this);
    pInfo.nLastAppendedRow = run.lastRecordNo;
    int after = 0;
    for (const auto &group : grid->DataGroups)
        after += group.rowCount();
    // A stored row is data of the grid, whichever group it opened or joined.
    const bool stored = after != before || result != 0;
    if (!stored)
        return 0;
    grid->m_bDataReceived = 1;
    m_bHasData = 1;
    // CountLadderPages adds this flag to the record counter, so 4 counted records with one open
    // paginate as 5. Rows arriving while a data file is read leave the flag alone.
    if (!m_runState.readingDataFile)
        m_bRecordOpen = 1;
    return 1;
}

int CShowCtrl::SetGridTitleByTag(const QString &tag, int index, const QString &text)
{
    // The title of column `index` (from 0) of the first grid of that name
    // that has such a column.
    if (tag.isEmpty())
        return 0;
    // findGrid would stop at the first grid with the tag; this loop goes on to the next one of the
    // same name when SetRunTitle refuses the index.
    for (CDrawObj *object : m_doc.m_objects) {
        auto *grid = dynamic_cast<CGridObj *>(object);
        if (!grid || grid->d.Tag != tag || !grid->SetRunTitle(index, text))
            continue;
        if (!m_runState.readingDataFile)
            m_bRecordOpen = 1;
        return 1;
    }
    return 0;
}

// Reports 1 as soon as the grid exists, whatever the number of titles; only the first grid with
// the tag receives them.
int CShowCtrl::SetGridTitlesByTag(const QString &tag, DataFields titles)
{
    CGridObj *grid = findGrid(m_doc, tag);
    if (!grid)
        return 0;
    grid->SetRunTitles(std::vector<QString>(titles.begin(), titles.end()));
    if (!m_runState.readingDataFile)
        m_bRecordOpen = 1;
    return 1;
}

// Rows count from 0 within the first data group; later groups are out of reach. On failure cells
// is left as it was, which lets ApplyGridFixedCells start from an empty row.
int CShowCtrl::GetGridRow(const QString &tag, int row, std::vector<QString> &cells) const
{
    const CGridObj *grid = findGrid(m_doc, tag);
    if (!grid || !grid->m_bDataReceived || grid->DataGroups.empty())
        return 0;
    const auto &group = grid->DataGroups.front();
    if (row < 0 || row >= group.rowCount())
        return 0;
    cells = group.rows[size_t(row)];
    return 1;
}

// Overwrites an existing row without changing its width. For a stored row of 3 cells, 2 values
// blank the third cell, and 5 values lose the last two.
int CShowCtrl::SetGridRow(const QString &tag, const std::vector<QString> &cells, int row)
{
    CGridObj *grid = findGrid(m_doc, tag);
    if (!grid || !grid->m_bDataReceived || grid->DataGroups.empty())
        return 0;
    auto &group = grid->DataGroups.front();
    if (row < 0 || row >= group.rowCount())
        return 0;
    std::vector<QString> &stored = group.rows[size_t(row)];
    for (size_t c = 0; c < stored.size(); ++c)
        stored[c] = c < cells.size() ? cells[c] : QString();
    return 1;
}

// Merges values from fixed data positions into the grids: a row that already exists keeps its
// unmapped cells, a missing one is appended as a new record, and the titles follow last.
void CShowCtrl::ApplyGridFixedCells()
{
    // The ranges are tested before m_fixedRows is indexed; an entry outside them reads as empty
    // text.
    const auto cellText = [this](const DistributeList &entry) {
        if (entry.m_nColumn < 0 || entry.m_nColumn >= kFixedRowColumns || entry.m_nRow < 0
            || entry.m_nRow >= kFixedRowLimit || entry.m_nDataSet < 0
            || entry.m_nDataSet >= kDataSets)
            return QString();
        return m_fixedRows[size_t(entry.m_nDataSet)].cell(entry.m_nRow, entry.m_nColumn);
    };
    for (const DistGiridList &group : m_doc.data.m_distributor.fixedCellSet().grids) {
        // These hold the highest indexes, not counts. A highest sub-item of 2 and item of 3 make 3
        // rows of 4 cells.
        int rows = 0, columns = 0;
        bool any = false;
        for (const DistributeList &entry : group.m_entries) {
            rows = std::max<int>(rows, entry.m_nSubItem);
            columns = std::max<int>(columns, entry.m_nItem);
            any = any || !cellText(entry).isEmpty();
        }
        // A group whose values are all empty is left out, otherwise it would blank existing cells
        // or append empty rows.
        if (!any)
            continue;
        // Capping the indexes bounds the rows built below; entries beyond the caps fail the range
        // tests and are ignored.
        columns = std::min(columns, grid::kMaxColumns - 1);
        rows = std::min(rows, grid::kMaxRows - 1);
        int newBlock = group.m_bPlain1 == 0 ? 1 : 0;
        for (int r = 0; r <= rows; ++r) {
            std::vector<QString> cells;
            const bool present = GetGridRow(group.m_strName, r, cells);
            // The row is widened where needed but never cut, so stored cells to the right of the
            // mapped columns survive the write back.
            cells.resize(size_t(std::max<int>(columns + 1, int(cells.size()))));
            for (const DistributeList &entry : group.m_entries) {
                // A mapped cell is replaced even by empty text, and if two entries name the same
                // cell the later one stands.
                if (entry.m_nSubItem == r && entry.m_nItem >= 0 && entry.m_nItem <= columns)
                    cells[size_t(entry.m_nItem)] = cellText(entry);
            }
            if (present) {
                SetGridRow(group.m_strName, cells, r);
            } else {
                cells.resize(size_t(columns + 1));
                PutGridRecordByTag(group.m_strName, cells, 1, newBlock, -1);
            }
            // Only row 0 may ask for a group restart. The request lapses even if that row already
            // existed, so appended rows after it do not ask again.
            newBlock = 0;
        }
        std::vector<QString> titles(static_cast<size_t>(columns + 1));
        bool titled = false;
        for (const DistributeList &entry : group.m_entries) {
            // Sub-item -1 marks a title. The row loop starts at 0 and so never takes such an entry
            // for a cell.
            if (entry.m_nSubItem == -1 && entry.m_nItem >= 0 && entry.m_nItem <= columns) {
                titles[size_t(entry.m_nItem)] = cellText(entry);
                titled = true;
            }
        }
        if (titled)
            SetGridTitlesByTag(group.m_strName, titles);
    }
}

// Spreads one record over several grid rows. With fields A and B mapped to sub-items 0 and 1 of
// item 0, the grid is fed two rows, A and then B. Rows are always fed as new records, never merged
// as in ApplyGridFixedCells.
void CShowCtrl::FeedGridGroups(const std::vector<DistGiridList> &groups, DataFields fields,
                               bool newBlocks)
{
    for (const DistGiridList &group : groups) {
        int rows = 0, columns = 0;
        bool any = false;
        for (const DistributeList &entry : group.m_entries) {
            rows = std::max<int>(rows, entry.m_nSubItem);
            columns = std::max<int>(columns, entry.m_nItem);
            const int c = entry.m_nColumn;
            // A column the record does not reach counts as empty, so a short record may leave the
            // whole group unfed.
            any = any || (c >= 0 && c < int(fields.size()) && !fields[size_t(c)].isEmpty());
        }
        if (!any)
            continue;
        columns = std::min(columns, grid::kMaxColumns - 1);
        rows = std::min(rows, grid::kMaxRows - 1);
        // The restart needs both the caller's request and a group with m_bPlain1 at 0, and applies
        // to the first row of the record alone.
        int newBlock = newBlocks && group.m_bPlain1 == 0 ? 1 : 0;
        for (int r = 0; r <= rows; ++r) {
            std::vector<QString> row(size_t(columns + 1));
            for (const DistributeList &entry : group.m_entries) {
                const int c = entry.m_nColumn;
                if (entry.m_nSubItem == r && entry.m_nItem >= 0 && entry.m_nItem <= columns
                    && c >= 0 && c < int(fields.size()))
                    row[size_t(entry.m_nItem)] = fields[size_t(c)];
            }
            PutGridRecordByTag(group.m_strName, row, 0, newBlock, -1);
            newBlock = 0;
        }
    }
}

int CShowCtrl::GridReference(const QString &name, int row, QString &result) const
{
    std::vector<const CGridObj *> scanned;
    const ReferenceIndex *index = referenceIndex();
    if (!index) {
        // Without an index the list is scanned. Untagged grids are left out because any name
        // starts with an empty tag.
        for (CDrawObj *object : m_doc.m_objects) {
            const auto *grid = dynamic_cast<const CGridObj *>(object);
            if (grid && !grid->d.Tag.isEmpty())
                scanned.push_back(grid);
        }
    }
    for (const CGridObj *grid : index ? index->grids : scanned) {
        // The length test also guards the read of the character after the tag.
        if (!name.startsWith(grid->d.Tag) || name.size() <= grid->d.Tag.size())
            continue;
        const QChar next = name[grid->d.Tag.size()];
        // That character must end the tag: for "Grid12(1)" the tag "Grid1" is followed by 2 and
        // passed over. A bracket asks for a cell, a dot for a column sum.
        if (next != u'(' && next != u'.')
            continue;
        // Grids outside the detail band of a ladder form hold one group.
        const int key = (m_doc.layout.m_nSheetType == 2 && grid->m_nBand != 2) ? 1 : row;
        result = next == u'(' ? grid->GetCellText(name, key) : grid->GetColumnSum(name, key);
        return 1;
    }
    return 0;
}

int CShowCtrl::GridCellMacro(int valueKind, const QString &name, QString &result, int row,
                             const QString *rowValues, int valueCount)
{
    // The tag must be exactly the text before the first bracket. A name without one gives -1,
    // which equals no tag length, so it ends in 0.
    const qsizetype open = name.indexOf(u'(');
    for (CDrawObj *object : m_doc.m_objects) {
        auto *grid = dynamic_cast<CGridObj *>(object);
        if (!grid || grid->d.Tag.isEmpty() || open != grid->d.Tag.size()
            || !name.startsWith(grid->d.Tag))
            continue;
        result = grid->EvaluateCellMacro(valueKind, name, row, rowValues, valueCount, row, this);
        return 1;
    }
    return 0;
}

// Both maxima are rebuilt from 0 on each call. Depths of 3 and 5, where only the first grid has
// PrintAt 3, give a page count maximum of 5 and a reserve of 3.
void CShowCtrl::PrepareGridLayouts(CFDC *device)
{
    m_nGridPageCountMax = 0;
    m_nGridReserve = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        auto *grid = dynamic_cast<CGridObj *>(object);
        if (!grid)
            continue;
        const int depth = grid->PrepareLayout(device);
        m_nGridPageCountMax = std::max(m_nGridPageCountMax, depth);
        if (grid->d.PrintAt == 3)
            m_nGridReserve = std::max(m_nGridReserve, depth);
    }
}

void CShowCtrl::ApplyGridRowSplits()
{
    // Goes by type and not by tag, so untagged grids and those with duplicate tags are packed too.
    for (CDrawObj *object : m_doc.m_objects) {
        if (auto *grid = dynamic_cast<CGridObj *>(object))
            grid->PackEmptyRows();
    }
}
