#pragma once
// The data-connection pane without widgets: what its list shows for the
// form's data (one column per data column: the title, the item name and the
// tags bound to it), which buttons it offers, where its controls go, how a
// click changes the column selection, how double clicks cycle the bound
// objects and how the list is searched.

#include "engine/model/printrecords.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class CShowCtrl;

namespace datalink {

// Columns the title and item-name rows hold at the most.
constexpr int kMaxDataColumns = 4000;

// Spreadsheet letters of column n (1 A, 27 AA, 16384 XFD); empty outside 1..16384.
QString ExcelColumnName(int n);
// Splits at the first "."; without one the table is empty and the field whole.
void SplitTableAndField(const QString &text, QString &table, QString &field);

// What the pane reads of the form and its loaded data.
struct LinkSource {
    std::vector<STR_ITEM> entries;  // (data column from 1, tag), grouped by ascending column
    int largest = 0;                // most entries of one column
    QStringList titles;             // the title row (skipped heading rows)
    QStringList items;              // the item-name row (the first record)
    QStringList dbReferences;       // database mode: "table.field" of column n at n - 1
    int skipRows = 0;
    int addCsvCount = 0;
    int layoutMode = 0;             // 4 cross-tab form
    int testDataKind = 0;           // 1, 2 CSV; 3, 4 database
    int controlFormType = 0;
    bool distributorOptionD = false;
    QString formPath;
};
// The source as the designer's engine holds it now.
LinkSource LinkSourceFromEngine(const CShowCtrl &engine);

struct ButtonStates {
    bool search = false;
    bool open = false;
    bool unbind = false;
    bool skipRows = false;
    bool skipRowsEnabled = true;
    bool headerInfo = false;
    bool addedCsv = false;
};

// Control rectangles for a pane of W x H (without its caption).
struct PaneLayout {
    QRect list, search, skipRows, open, unbind, headerInfo, addedCsv;
};
PaneLayout ArrangeControls(int width, int height, bool vertical, const ButtonStates &buttons,
                           bool hasEntries, int layoutMode, int skipRows, int addCsvCount);

class DataLinkList {
public:
    // Rebuilds everything from the source; true when there is data to show.
    bool Refresh(const LinkSource &source);
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool vertical() const { return m_vertical; }

    QString caption() const { return m_caption; }
    int databaseMode() const { return m_dbMode; }
    const ButtonStates &buttons() const { return m_buttons; }
    bool hasData() const { return m_hasData; }
    const LinkSource &source() const { return m_source; }

    // C: data columns; T: most tags of one column.
    int dataColumns() const { return m_columns; }
    int tagRows() const { return m_largest; }
    int listRows() const { return m_vertical ? m_columns : m_largest + 2; }
    int listColumns() const { return m_vertical ? m_largest + 3 : m_columns + 1; }
    QString cellText(int row, int column) const;
    // Row kind of a cell: -1 the hidden spacer column, 0 title, 1 item name, 2 tags.
    int rowKind(int row, int column) const;
    // Data column (from 1) of a list cell; 0 for the spacer.
    int dataColumnAt(int row, int column) const;

    // Table short names (database mode): "Table%02d" by position.
    struct TableShortName {
        QString table;
        QString shortName;
    };
    const std::vector<TableShortName> &tableShortNames() const { return m_tables; }
    QString GetTableShortName(const QString &table) const;

    // ---- selection (data columns from 1)
    const std::vector<int> &selection() const { return m_selection; }
    bool isSelected(int column) const;
    int anchor() const { return m_anchor; }
    // A click on a column; true when a drag of the selected columns starts.
    bool Click(int column, bool ctrl, bool shift);
    void ClearSelection() { m_selection.clear(); }

    // ---- double clicks: the tag taken (empty for a column without tags)
    QString DoubleClick(int column);
    void ForgetCycling() { m_cycleColumn = 0; m_cycleIndex = 0; }
    bool cycled() const { return m_cycleColumn > 0; }
    // "%d列目 <%s> : %s"
    QString StatusText(int column) const;

    // ---- search: row kind 0 titles (always exact), 1 item names, 2 tags.
    // Returns whether a cell was hit; the hit cell is highlighted.
    bool FindText(const QString &text, bool partial, int rowKind);
    bool FindItemName(const QString &text, bool partial) { return FindText(text, partial, 1); }
    bool FindTag(const QString &text, bool partial) { return FindText(text, partial, 2); }
    bool FindTitle(const QString &text) { return FindText(text, false, 0); }
    bool highlighted() const { return m_highlight; }
    int hitRow() const { return m_hitRow; }
    int hitColumn() const { return m_hitColumn; }
    void ClearHighlight() { m_highlight = false; }
    // The last search, repeated by F3.
    struct Search {
        QString text;
        bool partial = false;
        int kind = 0;  // 0 item names, 1 tags, 2 titles
    };
    Search lastSearch;
    bool RepeatSearch();
    bool RunSearch(const Search &search);

private:
    QString headerText(int column, bool first) const;

    LinkSource m_source;
    QString m_caption = QStringLiteral("ＣＳＶデータつなぎ情報");
    int m_dbMode = 0;
    bool m_vertical = false;
    bool m_hasData = false;
    ButtonStates m_buttons;
    int m_columns = 0;
    int m_largest = 0;
    // Cells of the horizontal layout: row r (0 title, 1 item, 2.. tags) by data column.
    std::vector<QStringList> m_cells;
    std::vector<TableShortName> m_tables;
    std::vector<int> m_selection;
    int m_anchor = 0;
    int m_cycleColumn = 0;
    int m_cycleIndex = 0;
    bool m_highlight = false;
    int m_hitRow = 0;
    int m_hitColumn = 0;
};

// Candidates the search dialog offers for a kind (0 item names, 1 tags,
// 2 titles), the history first for kind 0.
QStringList SearchCandidates(const DataLinkList &list, int kind, const QStringList &history);
// The history after searching `text`: equal entries (Latin case ignored)
// removed, at most 10, newest first.
QStringList UpdateSearchHistory(const QStringList &history, const QString &text);

// The form's data file the pane opens: TestData/<name>.csv, or its ".tsv"
// when the ".csv" does not exist; a data file the designer was started with
// wins.
QString DataFileToOpen(const QString &formPath, const QString &startedDataPath);

} // namespace datalink
