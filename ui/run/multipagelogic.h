#pragma once
// The multi-page form dialog's logic ("マルチページフォーム"), without
// widgets: its ten rows as the list shows them, the multi-row flag, when the
// one-page box may be set, and the form entries OK builds from the rows.

#include "engine/edit/controlformsettings.h"
#include "engine/model/formrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace rundialogs {

struct MultiPageRow {
    QString name;          // empty: an empty row
    bool single = false;   // "単票"
    bool onePage = false;  // "○"
};

class MultiPageLogic {
public:
    static constexpr int kRows = 10;
    static QString Title() { return QStringLiteral("マルチページフォーム"); }
    static QString SingleText() { return QStringLiteral("単票"); }
    static QString OnePageText() { return QStringLiteral("○"); }
    static QString NoSetNote() { return QStringLiteral("設定無しは１行毎で表示"); }

    // The rows the engine's entries show (a kind -1 entry as single sheet),
    // filled up to ten.
    static std::array<MultiPageRow, kRows> RowsOf(const std::vector<CTRLFORM> &entries);
    // 1 when a row with a form name is not a single sheet.
    static int MultiRowFlag(const std::array<MultiPageRow, kRows> &rows);
    // The one-page box of a row may be set only on a single sheet, and only
    // with several rows per form or a break column.
    static bool OnePageEnabled(const MultiPageRow &row, int multiRow, bool breakColumnSet);
    // What OK keeps: one entry per named row, numbered from 1 in row order,
    // ".qvf" added to a name without a dot; kind 2 one page, 1 single
    // sheet, 0 otherwise.
    static std::vector<CTRLFORM> Entries(const std::array<MultiPageRow, kRows> &rows);
};

// The dialog's working state: the rows as the list shows them (at least
// ten; rows pushed past the tenth drop out on OK), the selected row, the
// break column as typed and the radios. Edits set `changed`.
class MultiPageState {
public:
    void Load(const MultiPageValues &values);

    std::vector<MultiPageRow> rows;
    int selected = 0;            // -1: none
    int lastClass = 0;           // class of the form last chosen from the folder
    QString breakText;           // 1-based, empty for none
    int spoolType = 0;
    int skipFirstLine = 0;
    int serialPages = 0;
    int multiRow = 0;
    bool changed = false;

    // The "№" column: the row number of a named row among the first ten.
    QString NumberText(int row) const;
    bool BreakColumnSet() const;  // a number above 0
    bool OnePageEnabled() const;  // the box for the selected row

    void Select(int row);
    // The name typed for the selected row: trailing blanks dropped, single
    // sheet when the last chosen form was one, its one-page mark cleared.
    void TypeName(const QString &text);
    // A form chosen from the folder (class 1 when nothing is chosen).
    void ChooseForm(const QString &name, int formClass);
    void SetOnePage(bool on);
    void InsertRow();
    void DeleteRow();
    void MoveUp();
    void MoveDown();
    // The break column edited or left: without one and without several rows
    // per form no row prints one page only.
    void BreakColumnEdited(const QString &text);
    void UpdateMultiRowFlag();

    struct SetNumbering {
        QString note;             // label 1685
        bool setEnabled = true;   // "セット単位"
    };
    // A break column or several rows per form leave no set numbering (a
    // chosen one becomes per form).
    SetNumbering UpdateSetNumbering();

    // What OK hands to the engine.
    MultiPageValues Result() const;

private:
    std::array<MultiPageRow, MultiPageLogic::kRows> firstRows() const;
    void clearOnePageMarks();
    void fillRows();
};

}  // namespace rundialogs
