/*
 * Holds the switch-form table as a list of fixed length and converts it from and to the engine's
 * settings. Load cuts or pads the list to kRows and resets the selection; the editing methods act
 * on the selected row and keep that length, so blank rows at the end serve as free space. Result
 * leaves out incomplete rows and undoes the column offset made by Load.
 */
#include "ui/run/switchformlogic.h"

namespace rundialogs {

namespace {

QString WithoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' ') || s.endsWith(u'\t'))
        s.chop(1);
    return s;
}

} // namespace

void SwitchFormState::Load(const SwitchFormValues &values)
{
    rows.clear();
    for (const CTRLFORM &e : values.forms) {
        // Entries beyond the first 200 are not taken over.
        if (rows.size() == size_t(kRows))
            break;
        rows.push_back({WithoutTrailingBlanks(e.data), WithoutTrailingBlanks(e.formFile)});
    }
    rows.resize(size_t(kRows));
    spoolType = values.spoolType;
    skipFirstLine = values.skipFirstLine;
    // A stored -1 is shown as 0 and a stored 0 as 1.
    column = values.formColumn + 1;
    defaultForm = ShownName(values.defaultForm);
    serialPages = values.serialPages;
    stopAtChange = values.stopAtChange;
    selected = 0;
    changed = false;
}

QString SwitchFormState::ShownName(const QString &form)
{
    // "slip.qvf" is shown as "slip"; a name without a dot is shown whole.
    return form.section(u'.', 0, 0);
}

void SwitchFormState::Select(int row)
{
    // An index outside the table becomes -1, which makes typing, deleting and moving do nothing.
    selected = row >= 0 && size_t(row) < rows.size() ? row : -1;
}

void SwitchFormState::TypeValue(const QString &text)
{
    if (selected < 0)
        return;
    rows[size_t(selected)].value = WithoutTrailingBlanks(text);
    changed = true;
}

void SwitchFormState::TypeForm(const QString &text)
{
    if (selected < 0)
        return;
    rows[size_t(selected)].form = WithoutTrailingBlanks(text);
    changed = true;
}

void SwitchFormState::ChooseForm(const QString &name)
{
    if (selected < 0 || rows[size_t(selected)].value.isEmpty())
        return;
    TypeForm(name);
}

void SwitchFormState::Spin(int step)
{
    // The spin stops at 1, although 0 can still be typed.
    column = std::max(1, column + step);
}

QString SwitchFormState::InsertRow()
{
    // Only the last row is looked at: it must be blank in both texts to give up its place. A blank
    // row further up does not make room.
    if (rows.size() >= size_t(kRows)) {
        const SwitchRow &last = rows.back();
        if (!last.value.isEmpty() || !last.form.isEmpty())
            return FullMessage();
        rows.pop_back();
    }
    // With row 3 selected, the old row 3 becomes row 4 and the table is back at 200 rows. Without
    // a selection the new row goes to the end.
    const int at = selected >= 0 && size_t(selected) <= rows.size() ? selected : int(rows.size());
    rows.insert(rows.begin() + at, SwitchRow{});
    selected = at;
    return {};
}

void SwitchFormState::DeleteRow()
{
    if (selected < 0 || size_t(selected) >= rows.size())
        return;
    rows.erase(rows.begin() + selected);
    // A blank row is added at the end to restore the length; the selection index stays and now
    // points at the row that followed.
    rows.resize(size_t(kRows));
    changed = true;
}

void SwitchFormState::MoveUp()
{
    if (selected <= 0 || size_t(selected) >= rows.size())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected - 1)]);
    // The selection follows the moved row, so repeated calls carry the same row further up.
    --selected;
    changed = true;
}

void SwitchFormState::MoveDown()
{
    if (selected < 0 || size_t(selected) + 1 >= rows.size())
        return;
    std::swap(rows[size_t(selected)], rows[size_t(selected + 1)]);
    ++selected;
    changed = true;
}

SwitchFormValues SwitchFormState::Result() const
{
    SwitchFormValues v;
    v.spoolType = spoolType;
    v.skipFirstLine = skipFirstLine;
    v.formColumn = column - 1;
    // A shown 0 or any negative number is stored as -1.
    if (v.formColumn < 0)
        v.formColumn = -1;
    v.defaultForm = StoredFormName(defaultForm);
    v.serialPages = serialPages;
    v.stopAtChange = stopAtChange;
    for (size_t i = 0; i < rows.size() && i < size_t(kRows); ++i) {
        const SwitchRow &r = rows[i];
        if (r.value.isEmpty() || r.form.isEmpty())
            continue;
        CTRLFORM e;
        e.kind = 0;
        e.data = r.value;
        e.formFile = StoredFormName(r.form);
        v.forms.push_back(e);
    }
    return v;
}

} // namespace rundialogs
