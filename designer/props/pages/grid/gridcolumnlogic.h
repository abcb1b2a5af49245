#pragma once
// The logic of the grid sheet's column pages, on the sheet's column copy:
// "タイトル欄　列設定" (the title cell of each column) and "明細欄　列の設定"
// (the detail cells, inserts, appends and deletes, the fixed texts of the
// first column). Every store goes into the copy at once; OK writes the copy
// back into the grid as one step.

#include "designer/props/gridsheetcopy.h"
#include "designer/props/pages/table/columnpagelogic.h"

#include <functional>

namespace gridpages {

using tablepages::ColumnArrays;
using tablepages::ColumnAttributeLists;
using tablepages::DetailExtraLists;

// The copy from the grid's settings.
void LoadGridColumns(GridColumnCopy &copy, const GRIDDEFAULT &grid);
// What the grid is to hold after OK: the settings with every list of the
// copy. A font entry keeps the number the grid had for that font; another
// font gets its number from `fontNumber`.
GRIDDEFAULT WantedGridColumns(const GridColumnCopy &copy, const GRIDDEFAULT &grid,
                              const std::function<int(const FontRef &)> &fontNumber);
// One column inserted at `column` (0..count) or deleted, noted in the copy's
// log; every list of the copy follows its columns and the column macros'
// references are renumbered. A delete returns how many macros named the
// deleted column (marked "[<<<##n##>>>]").
void InsertGridColumn(GridColumnCopy &copy, int column);
int DeleteGridColumn(GridColumnCopy &copy, int column);

// ---------------------------------------------------------------- title
class GridTitleColumnLogic : public tablepages::ColumnPageLogic {
public:
    static constexpr int kTextLimit = 500;
    explicit GridTitleColumnLogic(GridSheetCopy &copy) : m_copy(copy) {}

    int Count() const override;
    QStringList Row(int column) const override;
    ColumnAttributeLists Lists() override;
    ColumnArrays Arrays() override;

    QString Text() const;
    void StoreText(const QString &text);
    // The hint on "\n" shows while the grid-wide title display type is above 0.
    bool HintShown() const { return m_copy.DrawTypeTitle > 0; }
    // Columns are inserted and deleted on the column page only.
    QString Insert() override { return QString(); }
    QString Append() override { return QString(); }
    QString Delete() override { return QString(); }

private:
    GridSheetCopy &m_copy;
};

// ---------------------------------------------------------------- detail
class GridDetailColumnLogic : public tablepages::DetailColumnBase {
public:
    static constexpr int kMaxColumns = grid::kMaxColumns;
    explicit GridDetailColumnLogic(GridSheetCopy &copy) : m_copy(copy) {}

    int Count() const override;
    QStringList Row(int column) const override;
    ColumnAttributeLists Lists() override;
    ColumnArrays Arrays() override;
    DetailExtraLists Extras() override;

    QString Insert() override;
    QString Append() override;
    QString Delete() override;

    // The fixed texts, each followed by a line break.
    QString FixedText() const;
    // A line ending in a line break is one text, empty lines too; a last
    // line without one counts only when it is not empty.
    static std::vector<QString> SplitFixedText(const QString &text);
    // Leaving: the refusal (a right line above 127), else empty after the
    // fixed texts were taken from `fixedText`.
    QString Leave(const QString &fixedText);

private:
    QString insertAt(int position);
    GridSheetCopy &m_copy;
};

} // namespace gridpages
