/*
 * Turns form entries into editable rows and back, and keeps the rules that tie the rows, the break
 * column and the page numbering together. Load fills the state from the engine's values, the
 * editing methods work on the selected row, and Result builds new values from the first ten rows.
 * An edit that changes a name or removes a row must refresh multiRow, because both the one-page
 * box and set numbering depend on it.
 */
#include "ui/run/multipagelogic.h"

namespace rundialogs {

namespace {

// Drops spaces and tabs at the end only. A name made of nothing else becomes empty, and its row
// then counts as unused.
QString WithoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' ') || s.endsWith(u'\t'))
        s.chop(1);
    return s;
}

} // namespace

// Entries past the tenth are ignored, and rows without an entry stay empty.
std::array<MultiPageRow, MultiPageLogic::kRows> MultiPageLogic::RowsOf(
    const std::vector<CTRLFORM> &entries)
{
    std::array<MultiPageRow, kRows> rows{};
    for (size_t i = 0; i < entries.size() && i < rows.size(); ++i) {
        const CTRLFORM &e = entries[i];
        rows[i].name = WithoutTrailingBlanks(e.formFile);
        // Kind 2 sets both marks, since a one-page form is also a single sheet; kinds 1 and -1 set
        // only this one, and other kinds neither.
        rows[i].single = e.kind == 1 || e.kind == 2 || e.kind == -1;
        rows[i].onePage = e.kind == 2;
    }
    return rows;
}

int MultiPageLogic::MultiRowFlag(const std::array<MultiPageRow, kRows> &rows)
{
    for (const MultiPageRow &r : rows)
        if (!r.name.isEmpty() && !r.single)
            return 1;
    return 0;
}

bool MultiPageLogic::OnePageEnabled(const MultiPageRow &row, int multiRow, bool breakColumnSet)
{
    return row.single && (multiRow != 0 || breakColumnSet);
}

std::vector<CTRLFORM> MultiPageLogic::Entries(const std::array<MultiPageRow, kRows> &rows)
{
    std::vector<CTRLFORM> entries;
    int number = 1;
    for (const MultiPageRow &r : rows) {
        if (r.name.isEmpty())
            continue;
        CTRLFORM e;
        e.formFile = StoredFormName(r.name);
        // The one-page mark is tested first because such a row is normally single as well. A kind
        // -1 entry that came in through RowsOf goes out as 1.
        e.kind = r.onePage ? 2 : (r.single ? 1 : 0);
        // Counts the entries kept, not the rows: with only rows 1 and 3 named, the numbers are 1
        // and 2.
        e.data = QString::number(number++);
        entries.push_back(e);
    }
    return entries;
}

// ------------------------------------------------------------ working state

void MultiPageState::Load(const MultiPageValues &values)
{
    const auto first = MultiPageLogic::RowsOf(values.forms);
    rows.assign(first.begin(), first.end());
    spoolType = values.spoolType;
    skipFirstLine = values.skipFirstLine;
    serialPages = values.serialPages;
    multiRow = values.multiRow;
    // Stored from 0 but shown from 1: column 2 appears as "3", and a negative column as empty
    // text.
    breakText = values.breakColumn >= 0 ? QString::number(values.breakColumn + 1) : QString();
    selected = 0;
    lastClass = 0;
    changed = false;
}

// Gives Result and the multi-row flag the same ten rows, however many the list has grown to.
std::array<MultiPageRow, MultiPageLogic::kRows> MultiPageState::firstRows() const
{
    std::array<MultiPageRow, MultiPageLogic::kRows> first{};
    for (size_t i = 0; i < first.size() && i < rows.size(); ++i)
        first[i] = rows[i];
    return first;
}

void MultiPageState::fillRows()
{
    while (rows.size() < size_t(MultiPageLogic::kRows))
        rows.push_back({});
}

void MultiPageState::clearOnePageMarks()
{
    for (MultiPageRow &r : rows)
        r.onePage = false;
}

// Shows the position in the list, which can differ from the number Entries gives: rows 1 and 3
// show "1" and "3".
QString MultiPageState::NumberText(int row) const
{
    if (row < 0 || row >= MultiPageLogic::kRows || size_t(row) >= rows.size()
        || rows[size_t(row)].name.isEmpty())
        return {};
    return QString::number(row + 1);
}

bool MultiPageState::BreakColumnSet() const
{
    // Text that is not a number converts to 0 and so counts as no break column.
    return breakText.trimmed().toInt() > 0;
}

bool MultiPageState::OnePageEnabled() const
{
    if (selected < 0 || size_t(selected) >= rows.size())
        return false;
    return MultiPageLogic::OnePageEnabled(rows[size_t(selected)], multiRow, BreakColumnSet());
}

void MultiPageState::Select(int row)
{
    selected = row >= 0 && size_t(row) < rows.size() ? row : -1;
}

void MultiPageState::TypeName(const QString &text)
{
    if (selected < 0)
        return;
    MultiPageRow &r = rows[size_t(selected)];
    r.name = WithoutTrailingBlanks(text);
    r.single = lastClass == 0;
    r.onePage = false;
    changed = true;
    UpdateMultiRowFlag();
}

void MultiPageState::ChooseForm(const QString &name, int formClass)
{
    // Set before TypeName, which reads lastClass to decide whether the row is a single sheet. The
    // value stays for names typed later.
    lastClass = name.isEmpty() ? 1 : formClass;
    TypeName(name);
}

void MultiPageState::SetOnePage(bool on)
{
    // The mark can be set only while the box is enabled for this row, but it can be removed at any
    // time.
    if (selected >= 0)
        rows[size_t(selected)].onePage = on && OnePageEnabled();
}

void MultiPageState::InsertRow()
{
    // The new row goes above the selected one, or to the end when none is selected, and becomes
    // the selection.
    const int at = selected >= 0 ? selected : int(rows.size());
    rows.insert(rows.begin() + at, MultiPageRow{});
    selected = at;
}

void MultiPageState::DeleteRow()
{
    if (selected < 0 || size_t(selected) >= rows.size())
        return;
    rows.erase(rows.begin() + selected);
    // Restores the minimum of ten rows. The selection keeps its index and so lands on the row that
    // followed the deleted one.
    fillRows();
    UpdateMultiRowFlag();
    if (multiRow == 0)
        clearOnePageMarks();
    changed = true;
}

void MultiPageState::MoveUp()
{
    if (selected <= 0 || size_t(selected) >= rows.size())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected - 1)]);
    --selected;
    changed = true;
}

void MultiPageState::MoveDown()
{
    if (selected < 0 || size_t(selected) + 1 >= rows.size())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected + 1)]);
    ++selected;
    changed = true;
}

void MultiPageState::BreakColumnEdited(const QString &text)
{
    breakText = text;
    if (!BreakColumnSet() && multiRow == 0)
        clearOnePageMarks();
}

void MultiPageState::UpdateMultiRowFlag()
{
    multiRow = MultiPageLogic::MultiRowFlag(firstRows());
    // Called for its effect on serialPages; the returned label state is not needed here.
    UpdateSetNumbering();
}

MultiPageState::SetNumbering MultiPageState::UpdateSetNumbering()
{
    SetNumbering s;
    const bool breakSet = BreakColumnSet();
    s.setEnabled = !breakSet && multiRow == 0;
    s.note = multiRow ? QString() : MultiPageLogic::NoSetNote();
    if (!s.setEnabled && serialPages == 2)
        serialPages = 0;
    return s;
}

MultiPageValues MultiPageState::Result() const
{
    MultiPageValues v;
    v.spoolType = spoolType;
    v.skipFirstLine = skipFirstLine;
    v.serialPages = serialPages;
    const int shown = breakText.trimmed().toInt();
    // Back to counting from 0: "3" gives 2, while "0", empty text or letters give -1.
    v.breakColumn = shown > 0 ? shown - 1 : -1;
    v.forms = MultiPageLogic::Entries(firstRows());
    v.multiRow = MultiPageLogic::MultiRowFlag(firstRows());
    return v;
}

} // namespace rundialogs
