/*
 * Builds the grid of the data-connection pane from a snapshot of the engine and answers the list's
 * queries on it. LinkSourceFromEngine takes the snapshot; Refresh turns it into cells, button
 * states and table short names and resets selection, cycling and search. The grid is stored in the
 * horizontal layout only, so cell queries and search hits swap row and column for a vertical pane.
 * Data columns count from 1, and the grid is empty until the first Refresh.
 */
#include "ui/data/datalinklist.h"

#include "engine/data/reportbindings.h"
#include "engine/data/taglists.h"
#include "engine/data/testdatafiles.h"
#include "engine/run/showctrl.h"

#include <QFileInfo>

#include <algorithm>

namespace datalink {

QString ExcelColumnName(int n)
{
    if (n < 1 || n > 16384)
        return {};
    QString name;
    while (n > 0) {
        // The letters have no zero digit, so n drops by one before each division. For 28, 27 gives
        // B and leaves 1, then 0 gives A: "AB".
        --n;
        name.prepend(QChar(u'A' + n % 26));
        n /= 26;
    }
    return name;
}

void SplitTableAndField(const QString &text, QString &table, QString &field)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        table.clear();
        field = text;
        return;
    }
    table = text.left(dot);
    // Later dots stay in the field: "a.b.c" gives "a" and "b.c".
    field = text.mid(dot + 1);
}

LinkSource LinkSourceFromEngine(const CShowCtrl &engine)
{
    LinkSource s;
    const FormDocument &doc = engine.m_doc;
    s.testDataKind = engine.m_nTestDataKind;
    s.skipRows = doc.data.m_nDistSkipLines;
    s.addCsvCount = doc.data.m_nAddCsvCount;
    s.layoutMode = doc.layout.m_nSheetType;
    s.controlFormType = doc.control.m_nCtrlFormType;
    s.distributorOptionD = doc.data.m_bDistTagData != 0;
    s.formPath = doc.header.m_strFormPath;
    const DataRunState &run = engine.m_runState;
    s.titles = run.headingTitles.mid(0, kMaxDataColumns);
    s.items = run.sampleRecord.mid(0, kMaxDataColumns);
    // With this option, or a kind outside 1 to 4, the entries stay empty. Titles and items are
    // taken over regardless, so Refresh can still report data.
    if (!s.distributorOptionD) {
        if (s.testDataKind == 1 || s.testDataKind == 2) {
            BuildTagList(0, doc.data.m_strDistHeader, nullptr, s.entries, s.largest);
        } else if (s.testDataKind == 3 || s.testDataKind == 4) {
            const specreport::DbFieldReferences host(doc);
            BuildTagList(1, QString(), &host, s.entries, s.largest);
            // One name per field in document order, since the position alone tells the data
            // column.
            for (const DBFIELD &field : doc.data.m_dbFields)
                s.dbReferences << field.m_strName;
        }
    }
    return s;
}

PaneLayout ArrangeControls(int W, int H, bool vertical, const ButtonStates &buttons,
                           bool hasEntries, int layoutMode, int skipRows, int addCsvCount)
{
    // Counts the buttons expected at the right edge. Only the list width of horizontal panes up to
    // 90 high depends on it.
    int n = 1;
    if (hasEntries && (layoutMode == 4 || skipRows > 0))
        ++n;
    if (hasEntries && addCsvCount > 0)
        ++n;
    const auto button = [](int x, int y) { return QRect(x, y, 24, 24); };
    PaneLayout p;
    if (!vertical) {
        // The lower the pane, the fewer buttons fit under each other, and each column of buttons
        // costs the list 30. With H 50 and n 2 the list starts at 90 and is W - 150 wide, leaving
        // 60 at the right for two buttons.
        if (H > 90)
            p.list = QRect(30, 5, W - 60, H - 10);
        else if (H > 60)
            p.list = QRect(60, 5, n == 3 ? W - 120 : W - 90, H - 10);
        else
            p.list = QRect(90, 5, n == 1 ? W - 120 : n == 2 ? W - 150 : W - 180, H - 10);
        p.search = button(3, 3);
        p.skipRows = H > 90 ? button(3, 63) : H > 60 ? button(33, 33) : button(33, 3);
        p.open = H > 60 ? button(3, 33) : button(63, 3);
        p.unbind = button(W - 25, 3);
        p.headerInfo = H > 60 ? button(W - 25, 33) : button(W - 55, 3);
        // Takes the heading button's place when that one is not shown, so no gap remains.
        if (!buttons.headerInfo)
            p.addedCsv = p.headerInfo;
        else
            p.addedCsv = H <= 60 ? button(W - 85, 3) : H <= 90 ? button(W - 55, 3)
                                                                : button(W - 25, 63);
    } else {
        // Above 180 wide the buttons go in a row over the list, otherwise in a strip of 30 at
        // either side; unbind stays at the bottom.
        p.list = W > 180 ? QRect(5, 30, W - 5, H - 60) : QRect(30, 5, W - 60, H - 10);
        p.search = button(3, 3);
        p.skipRows = W > 180 ? button(33, 3) : button(3, 33);
        p.open = W > 180 ? button(63, 3) : button(3, 63);
        p.unbind = button(3, H - 25);
        p.headerInfo = button(W - 25, W > 180 ? 3 : 33);
        p.addedCsv = W > 180 ? button(W - 55, 3) : button(W - 25, 63);
    }
    return p;
}

// n counts from 1 and may exceed the headings, as a tag can be bound further right; such cells
// come out empty.
QString DataLinkList::headerText(int n, bool first) const
{
    const LinkSource &s = m_source;
    if (m_dbMode == 1) {
        QString table, field;
        if (n - 1 < s.dbReferences.size())
            SplitTableAndField(s.dbReferences[n - 1], table, field);
        return first ? table : field;
    }
    if (first) {
        if (s.skipRows > 0)
            return n <= s.titles.size() ? s.titles[n - 1] : QString();
        return QStringLiteral("%1列").arg(n);
    }
    return n <= s.items.size() ? s.items[n - 1] : QString();
}

bool DataLinkList::Refresh(const LinkSource &source)
{
    m_source = source;
    m_hasData = false;
    m_selection.clear();
    m_tables.clear();
    m_highlight = false;
    lastSearch = Search{};
    ForgetCycling();
    // Must run before the cells are filled, because headerText depends on m_dbMode. For other
    // kinds the mode and caption of the previous Refresh stay.
    if (!source.distributorOptionD) {
        if (source.testDataKind == 1 || source.testDataKind == 2) {
            m_dbMode = 0;
            m_caption = QStringLiteral("ＣＳＶデータつなぎ情報");
        } else if (source.testDataKind == 3 || source.testDataKind == 4) {
            m_dbMode = 1;
            m_caption = QStringLiteral("ＤＢデータつなぎ情報");
        }
    }
    const LinkSource &s = m_source;
    ButtonStates b;
    // Headings without tags count as data too. With neither, the control form type decides whether
    // a file can be opened.
    if (!s.entries.empty() || !s.titles.isEmpty() || !s.items.isEmpty()) {
        m_hasData = true;
        b.search = b.open = b.unbind = b.skipRows = true;
        b.skipRowsEnabled = !(s.layoutMode == 4 && s.skipRows > 0);
        b.headerInfo = s.layoutMode == 4 || s.skipRows > 0;
        b.addedCsv = s.addCsvCount > 0;
    } else if (s.controlFormType == 3) {
        b.open = b.skipRows = true;
    } else {
        b.open = s.controlFormType == 1 || s.controlFormType == 2;
    }
    m_buttons = b;

    // BuildList.
    int columns = int(std::max(s.titles.size(), s.items.size()));
    // Tags may lie beyond the last heading: 5 items and a tag on column 8 give 8 columns. The cap
    // comes afterwards, so entries past it are dropped below.
    for (const STR_ITEM &e : s.entries)
        columns = std::max(columns, e.nRow);
    m_columns = std::min(columns, kMaxDataColumns);
    m_largest = std::max(s.largest, 0);
    // Title row, item row, then one row per tag of the fullest column. All rows get the full width
    // here, which the unchecked indexing below needs.
    m_cells.assign(size_t(m_largest) + 2, QStringList());
    for (QStringList &row : m_cells)
        row.resize(m_columns);
    for (int n = 1; n <= m_columns; ++n) {
        m_cells[0][n - 1] = headerText(n, true);
        m_cells[1][n - 1] = headerText(n, false);
        if (m_dbMode == 1) {
            QString table, field;
            if (n - 1 < s.dbReferences.size())
                SplitTableAndField(s.dbReferences[n - 1], table, field);
            const bool known = std::any_of(m_tables.begin(), m_tables.end(),
                                           [&](const TableShortName &t) { return t.table == table; });
            if (!known)
                m_tables.push_back(TableShortName{table, QString()});
        }
    }
    int previous = -1;
    int k = 0;
    for (const STR_ITEM &e : s.entries) {
        // k is the tag's place within its column: entries for columns 1, 1, 3 get 0, 1, 0 and land
        // in rows 2, 3, 2. A column's entries must be adjacent, or a second run would overwrite
        // the first.
        k = e.nRow == previous ? k + 1 : 0;
        previous = e.nRow;
        if (e.nRow >= 1 && e.nRow <= m_columns && k < m_largest)
            m_cells[size_t(k) + 2][e.nRow - 1] = e.strValue;
    }
    // Numbers follow the position in m_tables, so a nameless table uses one up: A, nameless, B
    // become Table01, empty, Table03.
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (!m_tables[i].table.isEmpty())
            m_tables[i].shortName = QStringLiteral("Table%1").arg(int(i) + 1, 2, 10, QChar(u'0'));
    }
    return m_hasData;
}

// An unknown table and the nameless one both give an empty result.
QString DataLinkList::GetTableShortName(const QString &table) const
{
    QString found;
    for (const TableShortName &t : m_tables) {
        if (t.table == table)
            found = t.shortName;
    }
    return found;
}

int DataLinkList::dataColumnAt(int row, int column) const
{
    const int n = m_vertical ? row + 1 : column;
    // The column test matters for the vertical layout, where a spacer cell has a valid row.
    return n >= 1 && n <= m_columns && column >= 1 ? n : 0;
}

int DataLinkList::rowKind(int row, int column) const
{
    if (column == 0)
        return -1;
    const int r = m_vertical ? column - 1 : row;
    // Grid rows from 2 on all hold tags, so they fold into kind 2.
    return std::min(r, 2);
}

QString DataLinkList::cellText(int row, int column) const
{
    if (column <= 0)
        return {};
    const int r = m_vertical ? column - 1 : row;
    const int n = m_vertical ? row + 1 : column;
    if (r < 0 || r >= int(m_cells.size()) || n < 1 || n > m_columns)
        return {};
    return m_cells[size_t(r)][n - 1];
}

bool DataLinkList::isSelected(int column) const
{
    return std::find(m_selection.begin(), m_selection.end(), column) != m_selection.end();
}

bool DataLinkList::Click(int column, bool ctrl, bool shift)
{
    m_highlight = false;
    // A click on the column being cycled must keep the cycle, or each double click would start
    // again at the first tag.
    if (column != m_cycleColumn)
        ForgetCycling();
    if (column <= 0)
        return false;
    if (isSelected(column)) {
        if (ctrl) {
            m_selection.erase(std::find(m_selection.begin(), m_selection.end(), column));
            return false;
        }
        // A plain click inside the selection leaves it unchanged, so several columns can be
        // dragged together.
        return true;
    }
    if (ctrl) {
        m_selection.push_back(column);
        m_anchor = column;
    } else if (shift && !m_selection.empty()) {
        // The new range replaces whatever was selected after the anchor, which itself stays put;
        // this relies on m_selection keeping click order. With 2 and 5 picked by ctrl, shift on 8
        // gives 2, 5, 6, 7, 8, and shift on 3 then gives 2, 5, 4, 3.
        auto at = std::find(m_selection.begin(), m_selection.end(), m_anchor);
        if (at != m_selection.end())
            m_selection.erase(at + 1, m_selection.end());
        const int step = column >= m_anchor ? 1 : -1;
        for (int c = m_anchor + step; c != column + step; c += step) {
            if (!isSelected(c))
                m_selection.push_back(c);
        }
    } else {
        m_selection.assign(1, column);
        m_anchor = column;
    }
    return true;
}

QString DataLinkList::DoubleClick(int column)
{
    const std::vector<STR_ITEM> &entries = m_source.entries;
    int first = -1;
    int count = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].nRow != column)
            continue;
        if (first < 0)
            first = int(i);
        ++count;
    }
    if (first < 0 || column <= 0)
        return {};
    // Repeated double clicks on a column with three tags give the first, second, third, then the
    // first again.
    int index = 0;
    if (column == m_cycleColumn && m_cycleIndex + 1 < count)
        index = m_cycleIndex + 1;
    m_cycleColumn = column;
    m_cycleIndex = index;
    // Adding the index to the first position works only because a column's entries lie together.
    return entries[size_t(first + index)].strValue;
}

QString DataLinkList::StatusText(int column) const
{
    const QString item = column >= 1 && column <= m_columns ? m_cells[1][column - 1] : QString();
    return QStringLiteral("%1列目 <%2> : %3").arg(column).arg(ExcelColumnName(column), item);
}

bool DataLinkList::FindText(const QString &text, bool partial, int rowKind)
{
    m_highlight = false;
    const int firstRow = rowKind == 0 ? 0 : rowKind == 1 ? 1 : 2;
    const int lastRow = rowKind == 2 ? m_largest + 1 : firstRow;
    // Goes down one column before trying the next and stops at the first hit, so repeating a
    // search on unchanged data finds the same cell.
    for (int n = 1; n <= m_columns; ++n) {
        for (int r = firstRow; r <= lastRow && r < int(m_cells.size()); ++r) {
            const QString &cell = m_cells[size_t(r)][n - 1];
            if (cell.isEmpty())
                continue;
            if (partial ? cell.contains(text) : cell == text) {
                m_highlight = true;
                // The hit is kept in list coordinates of the layout in force now.
                m_hitRow = m_vertical ? n - 1 : r;
                m_hitColumn = m_vertical ? r + 1 : n;
                return true;
            }
        }
    }
    return false;
}

bool DataLinkList::RunSearch(const Search &search)
{
    lastSearch = search;
    // Any text contains the empty string, so a partial search for it would hit the first filled
    // cell. An exact one misses, as empty cells are skipped.
    if (lastSearch.text.isEmpty())
        lastSearch.partial = false;
    // Search kinds differ from the row kinds of FindText: kind 0 searches row kind 1, 1 searches 2
    // and 2 searches 0.
    switch (lastSearch.kind) {
    case 1: return FindTag(lastSearch.text, lastSearch.partial);
    case 2: return FindTitle(lastSearch.text);
    default: return FindItemName(lastSearch.text, lastSearch.partial);
    }
}

bool DataLinkList::RepeatSearch()
{
    return RunSearch(lastSearch);
}

QStringList SearchCandidates(const DataLinkList &list, int kind, const QStringList &history)
{
    QStringList out;
    const LinkSource &s = list.source();
    const auto add = [&](const QString &text) {
        if (!text.isEmpty() && !out.contains(text))
            out << text;
    };
    if (kind == 0) {
        out = history;
        // Walking the entries instead of the items offers only names of columns that have a tag;
        // titles below work alike.
        for (const STR_ITEM &e : s.entries) {
            if (e.nRow >= 1 && e.nRow <= s.items.size())
                add(s.items[e.nRow - 1]);
        }
    } else if (kind == 1) {
        for (const STR_ITEM &e : s.entries) {
            const QString &t = e.strValue;
            if (t.contains(QStringLiteral("@T@")))
                continue;
            // "Name(1)" and "Name(2)" are offered once, as "Name".
            if (t.contains(u'(') && t.contains(u')'))
                add(t.section(u'(', 0, 0));
            else
                add(t);
        }
    } else {
        for (const STR_ITEM &e : s.entries) {
            if (e.nRow >= 1 && e.nRow <= s.titles.size())
                add(s.titles[e.nRow - 1]);
        }
    }
    return out;
}

QStringList UpdateSearchHistory(const QStringList &history, const QString &text)
{
    QStringList out;
    for (const QString &h : history) {
        if (h.compare(text, Qt::CaseInsensitive) != 0)
            out << h;
    }
    // Cutting to 9 leaves room for the new text. Since its older spellings are already gone, the
    // newest one stays.
    while (out.size() > 9)
        out.removeLast();
    out.prepend(text);
    return out;
}

QString DataFileToOpen(const QString &formPath, const QString &startedDataPath)
{
    // Only the ".csv" is tested for existence; the other two paths are returned unchecked, so the
    // result may name no file.
    if (!startedDataPath.isEmpty())
        return startedDataPath;
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    const QString csv = files.mainCsvPath();
    if (QFileInfo::exists(csv))
        return csv;
    return files.mainTsvPath();
}

} // namespace datalink
