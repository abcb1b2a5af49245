/*
 * Holds the rules that match form references with database fields. References and set fields are
 * parallel lists joined by row, and a mark per database field tells whether a row uses it. SetData
 * stores the input, and Open must follow it, because Open sizes the marks and builds or checks the
 * reference list. Later edits, drops and releases change the lists in place, and most of them end
 * by rebuilding the marks. Messages and questions go through the Asker, so no widget is needed.
 */
#include "ui/data/dbdistributelogic.h"

#include "engine/base/texthelpers.h"
#include "engine/data/taglists.h"
#include "engine/model/drawobj.h"

#include <algorithm>

namespace mapping {

namespace {

const QString kDuplicateTyped =
    QStringLiteral("すでに登録済みのタグがありました。変更は反映されませんでした");
const QString kRowReferenceRefused =
    QStringLiteral("集計表タイプの時はこの形式のグリッドのタグは受け付けません");

// Gives "g" for "g(2:3)" and returns a text without a parenthesis whole. A caller that wants grid
// references only must therefore test for the parenthesis too.
QString tagBeforeParen(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    return open < 0 ? text : text.left(open);
}

} // namespace

void CDbDistributeLogic::SetData(const QStringList &fieldNames, const QStringList &references,
                                 const QStringList &setFields, const std::array<int, 4> &breaks,
                                 const std::array<int, 4> &shifts, const MappingForm &form,
                                 int breakLocked)
{
    m_form = form;
    m_fieldNames = fieldNames;
    m_references = references;
    m_setFields = setFields;
    m_breakLocked = breakLocked;
    m_rowReference = 0;
    breakText = ColumnsText(breaks);
    shiftText = ColumnsText(shifts);
}

// The marks get their size first, since both branches go on to set them by field index. An empty
// reference list is built from the form's objects, while a given one is kept and checked.
void CDbDistributeLogic::Open(Asker &asker)
{
    m_marks.assign(size_t(m_fieldNames.size()), false);
    if (m_references.isEmpty())
        OnInitialSetting(asker);
    else
        FillTagList(asker);
    m_controls.breakEdit = m_breakLocked == 0;
    m_controls.titles = m_form.hasTable;
    EnableShiftFields();
}

// Returns exactly one entry per reference. With 3 references, 5 stored fields are cut to 3, and 2
// are padded with an empty text.
QStringList CDbDistributeLogic::SetFields() const
{
    QStringList fields = m_setFields.mid(0, m_references.size());
    while (fields.size() < m_references.size())
        fields.append(QString());
    return fields;
}

// The bounds check also covers the time before Open, when the marks may not match the field names
// yet.
bool CDbDistributeLogic::IsMarked(int row) const
{
    return row >= 0 && size_t(row) < m_marks.size() && m_marks[size_t(row)];
}

// Ignores letter case and marks the first match, so of two equal names the earlier one gets the
// mark. A name the database does not offer changes nothing.
void CDbDistributeLogic::MarkFieldUsed(const QString &name)
{
    if (name.isEmpty())
        return;
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_marks[size_t(i)] = true;
            return;
        }
}

void CDbDistributeLogic::UnmarkField(const QString &name)
{
    if (name.isEmpty())
        return;
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_marks[size_t(i)] = false;
            return;
        }
}

// Starts again from no marks, so a field that was just replaced loses its mark unless another row
// still holds it.
void CDbDistributeLogic::remarkAll()
{
    m_marks.assign(size_t(m_fieldNames.size()), false);
    for (int row = 0; row < RowCount(); ++row)
        MarkFieldUsed(SetField(row));
}

void CDbDistributeLogic::FillTagList(Asker &asker)
{
    if (m_references.size() > kMaxDbReferences) {
        asker.Tell(QStringLiteral("データ項目数 =%1 \nデータ項目数が　%2 件を超えています。\n%3 件以内で設定してください。")
                       .arg(m_references.size())
                       .arg(kMaxDbReferences)
                       .arg(kMaxDbReferences));
        // Too many references are not cut down to the limit: the whole list is emptied together
        // with its fields and marks.
        m_references.clear();
        m_setFields.clear();
        m_marks.assign(size_t(m_fieldNames.size()), false);
        return;
    }
    // Padding gives each reference row a set field entry, so that rows can be used as an index
    // into both lists.
    while (m_setFields.size() < m_references.size())
        m_setFields.append(QString());
    remarkAll();
}

// Looks for the form in which a grid's references are already written, also inside texts joined by
// "/". The first reference with a parenthesis decides, and 0 is the answer when none is found.
int CDbDistributeLogic::FindGridRefForm(const QString &gridTag) const
{
    for (const QString &text : m_references) {
        if (!text.contains(u'/')) {
            // A text holding the tag without "(" is passed over, so the
            // grid is still offered.
            if (text.contains(gridTag) && CheckParenWithoutColon(text) != -1)
                return CheckParenWithoutColon(text);
            continue;
        }
        const QStringList parts = text.split(u'/');
        for (const QString &part : parts) {
            if (part.isEmpty() || !part.contains(gridTag))
                continue;
            const int form = CheckParenWithoutColon(part);
            if (form != -1)
                return form;
        }
    }
    return 0;
}

// Rebuilds the references from the form: objects in their order, then data object tags, then table
// columns. The set fields are not cleared, so they stay with their row number even if another
// reference now stands there.
void CDbDistributeLogic::OnInitialSetting(Asker &asker)
{
    m_references.clear();
    m_rowReference = 0;
    QStringList tableRefs;
    for (const FormObject &o : m_form.objects) {
        switch (o.printType) {
        case kPrintBitmap:
        case kPrintStamp:
            if (!o.tag.isEmpty())
                m_references.append(o.tag);
            break;
        case kPrintText:
        case kPrintBarcode:
            // Unlike bitmaps and stamps, texts and barcodes are listed even without a tag. Such a
            // blank row can be named by the user or filled by ExpandGridReferences.
            m_references.append(o.tag);
            break;
        case kPrintGrid: {
            const int form = FindGridRefForm(o.tag);
            ListGridReferences({GridShape{o.tag, o.columns, o.rows}}, form, o.tag, m_references);
            if (form == 1 && m_form.layoutMode != 0)
                m_rowReference = 1;
            break;
        }
        // A table of 3 columns gives @T@(1), @T@(2) and @T@(3), held back so that they come after
        // all other references.
        case kPrintTable:
            for (int c = 1; c <= o.columns; ++c)
                tableRefs.append(QStringLiteral("@T@(%1)").arg(c));
            break;
        default:
            break;
        }
    }
    m_references += m_form.dataObjectTags;
    m_references += tableRefs;
    FillTagList(asker);
    EnableShiftFields();
}

// The shift edit needs a nonzero layout mode without ladder groups, and in addition a row
// reference or a chart. It is called again whenever m_rowReference may have changed.
void CDbDistributeLogic::EnableShiftFields()
{
    m_controls.shift = m_form.layoutMode != 0 && !m_form.ladderGroups
                       && (m_rowReference || m_form.hasChart);
}

// Empties the set field of the given rows and keeps their references. The mark is removed first,
// because the name is needed to find it.
void CDbDistributeLogic::OnReleaseSelected(const std::vector<int> &selected)
{
    for (const int row : selected) {
        if (row < 0 || row >= m_setFields.size())
            continue;
        UnmarkField(m_setFields[row]);
        m_setFields[row].clear();
    }
}

void CDbDistributeLogic::OnReleaseAll()
{
    std::vector<int> all(static_cast<size_t>(RowCount()));
    for (int i = 0; i < RowCount(); ++i)
        all[size_t(i)] = i;
    OnReleaseSelected(all);
}

// Compares without letter case against whole references and the parts of joined ones, so "b" is
// taken when another row holds "A/B". The row being edited is left out, or retyping its own text
// would be refused.
bool CDbDistributeLogic::IsTagUsedElsewhere(int row, const QString &text) const
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_references.size(); ++i) {
        if (i == row)
            continue;
        const QString &other = m_references[i];
        if (other.compare(text, Qt::CaseInsensitive) == 0)
            return true;
        if (other.contains(u'/')) {
            for (const QString &part : other.split(u'/'))
                if (!part.isEmpty() && part.compare(text, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

bool CDbDistributeLogic::EndLabelEdit(int row, const QString &text, bool cancelled, Asker &asker)
{
    if (cancelled || row < 0 || row >= RowCount())
        return false;
    QStringList parts{text};
    if (text.contains(u'/')) {
        parts = text.split(u'/');
        // One trailing "/" leaves an empty last part, which is dropped: "a/b/" is checked as "a"
        // and "b".
        if (parts.back().isEmpty())
            parts.removeLast();
    }
    for (const QString &part : parts) {
        if (IsTagUsedElsewhere(row, part)) {
            asker.Tell(kDuplicateTyped);
            return false;
        }
    }
    const qsizetype open = text.indexOf(u'(');
    // The "@" test keeps table references such as @T@(1) out of the grid branch; they are stored
    // as typed.
    if (open > 0 && text[open - 1] != u'@') {
        const QString grid = text.left(open);
        // A colon after the parenthesis selects form 0, as in "g(1:2)", and "g(1)" selects form 1.
        // Layout mode 0 refuses form 1.
        const int form = text.indexOf(u':', open) >= 0 ? 0 : 1;
        if (form == 1 && m_form.layoutMode == 0) {
            asker.Tell(kRowReferenceRefused);
            return false;
        }
        // The typed text itself is not stored. The grid's full reference list takes its place, and
        // a tag that yields no references leaves everything unchanged.
        ExpandGridReferences(grid, form, m_references);
        return true;
    }
    m_references[row] = text;
    return true;
}

void CDbDistributeLogic::ExpandGridReferences(const QString &gridTag, int form,
                                              const QStringList &before)
{
    QStringList references;
    ListGridReferences(m_form.grids(), form, gridTag, references);
    if (references.isEmpty())
        return;
    // New references fill blank rows and rows of the same grid, and the rest are appended. With
    // r1, r2, r3 for grid g, the rows "", "date", "g(1)" become r1, "date", r2, r3. Old rows of
    // the grid left over become blank, so other references keep their row and their field.
    qsizetype next = 0;
    QStringList rebuilt;
    for (const QString &text : before) {
        if (text.isEmpty() || (text.contains(u'(') && tagBeforeParen(text) == gridTag))
            rebuilt.append(next < references.size() ? references[next++] : QString());
        else
            rebuilt.append(text);
    }
    while (next < references.size())
        rebuilt.append(references[next++]);
    if (form == 1 && m_form.layoutMode != 0)
        m_rowReference = 1;
    m_references = rebuilt;
    while (m_setFields.size() < m_references.size())
        m_setFields.append(QString());
    remarkAll();
    EnableShiftFields();
}

// Assigns the dropped fields to consecutive rows from the drop row on. With 5 rows, three fields
// dropped on row index 3 set rows 3 and 4, and the third is ignored.
void CDbDistributeLogic::DropFields(const std::vector<int> &fieldRows, int dropRow)
{
    if (dropRow < 0 || dropRow >= RowCount())
        return;
    m_marks.assign(size_t(m_fieldNames.size()), false);
    while (m_setFields.size() < m_references.size())
        m_setFields.append(QString());
    int row = dropRow;
    for (const int f : fieldRows) {
        if (row >= RowCount())
            break;
        m_setFields[row++] = m_fieldNames.value(f);
    }
    remarkAll();
}

void CDbDistributeLogic::MoveFields(const std::vector<int> &rows, int dropRow, Asker &asker)
{
    if (dropRow < 0 || dropRow >= RowCount() || rows.empty())
        return;
    QStringList moved;
    for (const int r : rows)
        moved.append(SetField(r));
    // The new column is built aside, so answering No changes nothing. With fields A, B, C, empty,
    // E, moving the first two to row index 3 gives empty, empty, C, A, B, E: six entries for five
    // rows. E would be lost, so the user is asked.
    QStringList column;
    for (int row = 0; row < RowCount(); ++row) {
        if (row == dropRow)
            column += moved;
        else if (std::find(rows.begin(), rows.end(), row) != rows.end())
            column.append(QString());
        else
            column.append(SetField(row));
    }
    // Set fields pushed past the last row would be lost: ask first.
    const bool losing = std::any_of(column.begin() + std::min<qsizetype>(column.size(), RowCount()),
                                    column.end(), [](const QString &t) { return !t.isEmpty(); });
    if (losing
        && !asker.Ask(QStringLiteral("タグ移動の確認"),
                      QStringLiteral("最大設定数を超えるため選択したタグ全てを設定できません。\n"
                                     "実行してもよろしいですか？")))
        return;
    // Cuts off what was pushed past the last row, which brings the column back to one entry per
    // row.
    column.resize(RowCount());
    m_setFields = column;
}

} // namespace mapping
