/*
 * Keeps the mapping of form tags to CSV columns in m_tags, one text per row with "/" between
 * joined tags. SetData takes in the caller's values, Open derives the offered tags and the control
 * states, and GetData hands the result back after OnOK. Edits, drops and row commands change
 * m_tags and then end in RefreshMappingList, which trims the list, sets the row count and redoes
 * the marks. The offered tags depend on m_tags in turn, since a grid is listed in the reference
 * form its rows already use; a change of form therefore rebuilds both.
 */
#include "ui/data/distributelogic.h"

#include "engine/data/taglists.h"
#include "engine/model/drawobj.h"

#include <algorithm>

namespace mapping {

namespace {

// In tag-data mode these two texts stand in m_tags as ordinary rows. GetData finds the columns by
// searching for exactly these texts.
const QString kTagColumn = QStringLiteral("タグ列");
const QString kDataColumn = QStringLiteral("データ列");
const QString kDuplicateTyped =
    QStringLiteral("すでに登録済みのタグがありました。変更は反映されませんでした");
const QString kRowReferenceRefused =
    QStringLiteral("集計表タイプの時はこの形式のグリッドのタグは受け付けません");
const QString kDuplicateDropped = QStringLiteral(
    "ドロップしたタグの中に登録済みのタグがありました。重複したタグはスキップされました。");
const QString kTooManyDropped = QStringLiteral(
    "最大設定数を超えるため選択したタグ全てを設定できません。\n実行してもよろしいですか？");

// The parts a tag text names: every part before a "/" and the last one when
// it is not empty; the whole text when it holds no "/".
QStringList namedParts(const QString &text)
{
    if (!text.contains(u'/'))
        return {text};
    // "A/B/" splits into "A", "B" and an empty end, which is dropped. An empty part in the middle,
    // as in "A//B", stays, so callers have to cope with empty parts.
    QStringList parts = text.split(u'/');
    if (parts.back().isEmpty())
        parts.removeLast();
    return parts;
}

// Adds "B" to "A" as "A/B"; a blank text is replaced, so no leading "/" arises.
void appendJoined(QString &text, const QString &name)
{
    if (name.isEmpty())
        return;
    if (IsBlankText(text))
        text = name;
    else
        text += u'/' + name;
}

} // namespace

// "G(1:2)" gives "G". A text without "(" gives an empty string, and so does one with "@", which
// keeps table references such as "@T@(3)" from being taken for a grid.
QString GridTagOfReference(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0 || text.contains(u'@'))
        return {};
    return text.left(open).trimmed();
}

// "G(3)" gives 1, "G(3:1)" gives 0 and a plain "G" gives -1. Only a ":" after the bracket counts.
int ReferenceForm(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0)
        return -1;
    return text.indexOf(u':', open) < 0 ? 1 : 0;
}

// ---------------------------------------------------------------- lists

void CDistListLogic::OnLButtonDown(int row, const std::vector<int> &selected, bool ctrl,
                                   bool shift, int focused)
{
    if (row < 0 || selected.empty()) {
        m_picked.clear();
        return;
    }
    // A single selected row replaces the whole picking order, whatever keys are held.
    if (selected.size() == 1) {
        m_picked = {selected.front()};
        return;
    }
    const auto has = [this](int r) {
        return std::find(m_picked.begin(), m_picked.end(), r) != m_picked.end();
    };
    // Ctrl toggles the row. A new one goes to the end, so m_picked lists the rows in the order
    // they were clicked, not in list order.
    if (ctrl) {
        if (const auto at = std::find(m_picked.begin(), m_picked.end(), row); at != m_picked.end())
            m_picked.erase(at);
        else
            m_picked.push_back(row);
    }
    if (shift) {
        // Nothing picked yet: the range starts at the row that had the focus.
        if (m_picked.empty())
            m_picked.push_back(focused >= 0 ? focused : row);
        // The range runs from the row picked last towards the clicked one, in either direction,
        // and leaves out rows already picked. With 5 picked last, Shift on 2 adds 4, 3, 2 in that
        // order.
        const int start = m_picked.back();
        const int step = row >= start ? 1 : -1;
        for (int r = start + step; r != row + step; r += step)
            if (!has(r))
                m_picked.push_back(r);
    }
}

bool CDistListLogic::IsPicked(int row) const
{
    return std::find(m_picked.begin(), m_picked.end(), row) != m_picked.end();
}

// Keeps the picking order only if it covers exactly the selected rows; both are sorted just for
// this comparison. Picked {5, 2} with {2, 5} selected stays {5, 2}, but with {2, 5, 6} selected
// the order falls back to 2, 5, 6.
std::vector<int> CDistListLogic::TakeSelectionOrder(const std::vector<int> &selected)
{
    if (selected.size() == 1) {
        m_picked = selected;
        return m_picked;
    }
    std::vector<int> sortedPicked = m_picked;
    std::sort(sortedPicked.begin(), sortedPicked.end());
    std::vector<int> sortedSelected = selected;
    std::sort(sortedSelected.begin(), sortedSelected.end());
    if (sortedPicked != sortedSelected)
        m_picked = sortedSelected;
    return m_picked;
}

// The row to edit next, or -1 at either end of the list. A key other than Up moves down.
int CDistListLogic::NextEditRow(int row, EditKey key, int rowCount)
{
    if (key == EditKey::Up)
        return row > 0 ? row - 1 : -1;
    return row + 1 < rowCount ? row + 1 : -1;
}

// ---------------------------------------------------------------- data in and out

void CDistributeLogic::SetData(const DistributeValues &v, const QString &csvItemText,
                               const MappingForm &form, int breakLocked)
{
    m_form = form;
    m_breakLocked = breakLocked;
    // Kept unchanged so that LoadTagColumns can restore the caller's rows when tag-data mode is
    // switched off.
    m_callerTagText = v.tagColumnText;
    m_fields = Fields{};
    m_fields.breakText = ColumnsText(v.breaks);
    m_fields.shiftText = ColumnsText(v.shifts);
    m_fields.skipCount = v.skipCount;
    m_fields.skipFlag = v.skipCount != 0 ? 1 : 0;
    m_fields.titleFlag = v.titleFlag;
    m_fields.topForm = v.topForm;
    m_fields.spool = v.spool;
    m_fields.tagData = v.tagData;
    m_tagColumn = v.tagColumn;
    m_dataColumn = v.dataColumn;
    // A print count is taken over only where it can apply: in layout 1, without shift columns and
    // above 0. Otherwise its text stays empty.
    if (form.layoutMode == 1 && m_fields.shiftText.isEmpty() && v.printCountColumn > 0)
        m_fields.printCountText = QString::number(v.printCountColumn);
    // With both columns at 0 the tag column would hide the data column in LoadTagColumns. Moving
    // the data column to 1 gives a later switch to tag-data mode two separate rows.
    if (v.tagData == 0 && m_tagColumn == 0 && m_dataColumn == 0)
        m_dataColumn = 1;
    // Reads the mode and the two column numbers, so these have to be set before.
    LoadTagColumns();
    SplitLinesToArray(csvItemText, m_csvItems);
    // A title row wider than the mapping offers the columns it can hold.
    if (m_csvItems.size() > kMaxMappingRows)
        m_csvItems.resize(kMaxMappingRows);
    m_cutBuffer.clear();
}

void CDistributeLogic::Open()
{
    // Leaves 15 blank rows below the set ones as room for further tags.
    m_rowCount = int(m_tags.size()) + 15;
    // The tag list comes first, because the marks made while filling the mapping list are indexed
    // by it.
    FillTagList();
    FillMappingList();
    enableSkipOptions();
    m_controls.insert = m_controls.remove = m_controls.cut = m_controls.paste = false;
    m_controls.breakEdit = m_breakLocked == 0;
    m_controls.spoolShown = true;
    rowOptions();
    m_controls.titles = m_form.hasTable;
    m_controls.tagData = m_form.layoutMode != 0;
    m_controls.csvFile = m_form.testDataExists;
    // This may clear the shift text, and the next call decides by that text whether the print
    // count goes, so the order matters.
    EnableShiftFields();
    OnShiftColumnsChange();
    ShowSkipCount();
    // Runs last because it decides the title option anew and overrides what enableSkipOptions set
    // above.
    OnSkipRowsCheck();
}

DistributeValues CDistributeLogic::GetData() const
{
    DistributeValues v;
    v.breaks = ParseColumnsText(m_fields.breakText);
    v.shifts = ParseColumnsText(m_fields.shiftText);
    v.skipCount = m_fields.skipCount;
    v.titleFlag = m_fields.titleFlag;
    // In tag-data mode only the positions of the two column texts go back, not the rows: data in
    // row 0 and tag in row 2 give 0 and 2. A missing tag column counts as 0 and a missing data
    // column as 1.
    if (m_fields.tagData) {
        v.tagData = 1;
        const qsizetype tag = m_tags.indexOf(kTagColumn);
        const qsizetype data = m_tags.indexOf(kDataColumn);
        v.tagColumn = tag < 0 ? 0 : int(tag);
        v.dataColumn = data < 0 ? 1 : int(data);
    } else {
        JoinLinesCrLf(v.tagColumnText, m_tags);
    }
    v.topForm = m_fields.topForm;
    v.spool = m_fields.spool;
    v.printCountColumn = LeadingNumber(m_fields.printCountText);
    return v;
}

// Can leave the list quite empty, unlike trimTagColumns, which keeps one entry.
void CDistributeLogic::OnOK()
{
    while (!m_tags.isEmpty() && m_tags.back().isEmpty())
        m_tags.removeLast();
}

// ---------------------------------------------------------------- tag lists

void CDistributeLogic::setTagColumnsFromText(const QString &text)
{
    SplitLinesToArray(text, m_tags);
}

void CDistributeLogic::LoadTagColumns()
{
    if (!m_fields.tagData) {
        setTagColumnsFromText(m_callerTagText);
        return;
    }
    m_tags.clear();
    // Tag column 2 and data column 0 give three rows: data, empty, tag.
    const int n = std::max(m_tagColumn, m_dataColumn);
    for (int i = 0; i <= n; ++i)
        m_tags.append(i == m_tagColumn ? kTagColumn : i == m_dataColumn ? kDataColumn : QString());
}

// Lists what the form offers, in the order of its objects, then the data objects' tags and the
// table columns at the end. It reads m_tags through FindGridTagForm, so the rows have to be loaded
// first.
QStringList CDistributeLogic::CollectFormTags()
{
    m_rowReference = 0;
    QStringList names;
    if (m_fields.tagData)
        return {kTagColumn, kDataColumn};
    QStringList tableNames;
    for (const FormObject &o : m_form.objects) {
        switch (o.printType) {
        // An untagged bitmap has nothing to assign and is left out.
        case kPrintBitmap:
            if (!o.tag.isEmpty())
                names.append(o.tag);
            break;
        case kPrintText:
        case kPrintBarcode:
            names.append(o.tag);
            break;
        case kPrintGrid: {
            if (o.addedCsv)
                break;
            if (FindGridTagForm(o.tag) == 1) {
                ListGridReferences({GridShape{o.tag, o.columns, o.rows}}, 1, o.tag, names);
                if (m_form.layoutMode != 0)
                    m_rowReference = 1;
            } else {
                ListGridReferences({GridShape{o.tag, o.columns, o.rows}}, 0, o.tag, names);
            }
            break;
        }
        case kPrintTable:
            for (int c = 1; c <= o.columns + 8; ++c)
                tableNames.append(QStringLiteral("@T@(%1)").arg(c));
            break;
        case kPrintChart:
            if (o.addedCsv)
                break;
            // All y values come before the x values: two series of C give C(1:y), C(2:y), C(1:x),
            // C(2:x).
            for (int s = 1; s <= o.series; ++s)
                names.append(QStringLiteral("%1(%2:y)").arg(o.tag).arg(s));
            for (int s = 1; s <= o.series; ++s)
                names.append(QStringLiteral("%1(%2:x)").arg(o.tag).arg(s));
            break;
        case kPrintStamp:
            if (!o.tag.isEmpty())
                names << o.tag + QStringLiteral("(Tag)") << o.tag + QStringLiteral("(Date)");
            break;
        default:
            break;
        }
    }
    names += m_form.dataObjectTags;
    names += tableNames;
    return names;
}

// The first matching reference in the rows decides the form for the whole grid; a grid not
// referred to yet is listed in form 0. An empty tag has to return early, since every text contains
// the empty string.
int CDistributeLogic::FindGridTagForm(const QString &gridTag) const
{
    if (gridTag.isEmpty())
        return 0;
    for (const QString &text : m_tags) {
        for (const QString &part : namedParts(text)) {
            // A part that holds the tag without "(" is another object's tag:
            // it is passed over, so the grid is still offered.
            if (!part.contains(gridTag) || !part.contains(u'('))
                continue;
            return ReferenceForm(part);
        }
    }
    return 0;
}

int CDistributeLogic::FindOfferedGridForm(const QString &gridTag)
{
    // What list 1114 offers now decides whether a typed reference switches.
    for (const QString &name : m_formTags)
        if (!gridTag.isEmpty() && name.contains(gridTag) && name.contains(u'('))
            return ReferenceForm(name);
    return 0;
}

// Rebuilds the offered names and clears their marks, so a caller has to redo the marks afterwards,
// through FillMappingList or RefreshMappingList. A name such as "G(3)" sets m_rowReference;
// "G(3:1)" and "@T@(3)" do not.
void CDistributeLogic::FillTagList()
{
    m_formTags = CollectFormTags();
    m_marks.assign(size_t(m_formTags.size()), false);
    m_rowReference = 0;
    for (const QString &name : m_formTags) {
        // A stamp's "(Tag)" and "(Date)" are not grid row references.
        if (name.endsWith(QStringLiteral("(Tag)")) || name.endsWith(QStringLiteral("(Date)")))
            continue;
        if (!name.contains(QStringLiteral("@T@")) && name.contains(u'(') && name.contains(u')')
            && !name.contains(u':')) {
            m_rowReference = 1;
            break;
        }
    }
    // Comes last because it reads the m_rowReference just found.
    EnableShiftFields();
}

// Widens the row count only if the CSV has more columns: 3 tags give 18 rows from Open, and 20 CSV
// items raise that to 35.
void CDistributeLogic::FillMappingList()
{
    if (m_rowCount < m_csvItems.size())
        m_rowCount = int(m_csvItems.size()) + 15;
    remark();
}

// Rows that an insert or paste pushed beyond the limit are dropped here, which is what the user
// was asked about. One entry is kept even if it is empty.
void CDistributeLogic::trimTagColumns()
{
    if (m_tags.size() > kMaxMappingRows)
        m_tags.resize(kMaxMappingRows);
    while (m_tags.size() > 1 && m_tags.back().isEmpty())
        m_tags.removeLast();
}

void CDistributeLogic::RefreshMappingList()
{
    trimTagColumns();
    // Shows 15 rows more than are set, or all CSV columns if there are more: 4 tags and 10 columns
    // give 19 rows, 4 tags and 30 columns give 30.
    m_rowCount = std::max(int(m_tags.size()) - 1 + 16, int(m_csvItems.size()));
    remark();
}

bool CDistributeLogic::IsMarked(int row) const
{
    return row >= 0 && size_t(row) < m_marks.size() && m_marks[size_t(row)];
}

// A name that is not offered at present is passed over and stays in its row.
void CDistributeLogic::markTagUsed(const QString &text)
{
    for (const QString &part : namedParts(text)) {
        if (part.isEmpty())
            continue;
        const qsizetype at = m_formTags.indexOf(part);
        if (at >= 0)
            m_marks[size_t(at)] = true;
    }
}

// Starts from no marks at all, so a tag removed from its row loses its mark, and m_marks keeps the
// length of m_formTags.
void CDistributeLogic::remark()
{
    m_marks.assign(size_t(m_formTags.size()), false);
    for (qsizetype i = 0; i < m_tags.size() && i < m_rowCount; ++i)
        markTagUsed(m_tags[i]);
}

// skipRow is the row being edited, whose own tags must not count against it; -1 tests all rows.
// Empty text is never a duplicate, or two blank rows would clash.
bool CDistributeLogic::IsTagAssigned(int skipRow, const QString &tag) const
{
    if (tag.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        if (i == skipRow)
            continue;
        if (m_tags[i] == tag)
            return true;
        if (m_tags[i].contains(u'/') && namedParts(m_tags[i]).contains(tag))
            return true;
    }
    return false;
}

// Rewrites the rows' references to one grid in the other form. They take the new references in row
// order, not by their old numbers, and those left over once the new list is used up become empty:
// 5 old against 3 new leave the last 2 empty.
void CDistributeLogic::SwitchGridTagForm(int form, const QString &gridTag)
{
    QStringList references;
    ListGridReferences(m_form.grids(), form, gridTag, references);
    qsizetype next = 0;
    const auto replace = [&](const QString &piece) {
        // Plain tags, table references and other grids pass through unchanged.
        if (GridTagOfReference(piece) != gridTag)
            return piece;
        return next < references.size() ? references[next++] : QString();
    };
    for (QString &text : m_tags) {
        if (!text.contains(u'/')) {
            text = replace(text);
            continue;
        }
        QStringList kept;
        for (const QString &part : text.split(u'/')) {
            // An emptied part is left out of a joined text so that no stray "/" stays. A row that
            // becomes empty is kept, since removing it would shift the rows below to other CSV
            // columns.
            const QString replaced = replace(part);
            if (!replaced.isEmpty())
                kept.append(replaced);
        }
        text = kept.join(u'/');
    }
    // Has to follow the rewriting, because the form offered is read from m_tags. It also clears
    // the marks, which the refresh then restores.
    FillTagList();
    RefreshMappingList();
}

// Fills up with empty rows to reach a row below the last stored one; row must not be negative. The
// reference holds only until m_tags is next lengthened or shortened.
QString &CDistributeLogic::entry(int row)
{
    while (m_tags.size() <= row)
        m_tags.append(QString());
    return m_tags[row];
}

// ---------------------------------------------------------------- row buttons

void CDistributeLogic::enableSkipOptions()
{
    m_controls.skip = m_rowCount > 0;
    m_controls.titleFlag = m_rowCount > 0;
}

std::vector<int> CDistributeLogic::OnInsertRow(const std::vector<int> &selected, Asker &asker)
{
    if (selected.empty())
        return selected;
    if (m_rowCount + 1 > kMaxMappingRows
        && !asker.Ask(QStringLiteral("挿入の確認"),
                      QStringLiteral("設定した最後のタグが最大設定数を超えるため解除されます。\n"
                                     "実行してもよろしいですか？")))
        return selected;
    const int row = selected.front();
    // The list must reach the row before the insert, for instance with 3 stored tags and row 10
    // selected. Superfluous empty rows are trimmed by the refresh.
    entry(row);
    m_tags.insert(row, QString());
    RefreshMappingList();
    enableSkipOptions();
    m_controls.insert = m_controls.remove = true;
    // Keeps the picking order in step with the selection handed back, so a following paste aims at
    // this row.
    m_mapList.SetPicked({row});
    return {row};
}

std::vector<int> CDistributeLogic::OnDeleteRows(const std::vector<int> &selected)
{
    if (selected.empty())
        return selected;
    std::vector<int> rows = selected;
    std::sort(rows.begin(), rows.end());
    // From the bottom up, so that a removal does not shift the rows still to be removed. Rows
    // beyond the stored tags are blank and need nothing.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < m_tags.size())
            m_tags.removeAt(*it);
    RefreshMappingList();
    enableSkipOptions();
    // The list may have become shorter than the first deleted row.
    const int row = std::min(rows.front(), m_rowCount - 1);
    m_controls.insert = m_controls.remove = true;
    m_mapList.SetPicked({row});
    return {row};
}

std::vector<int> CDistributeLogic::OnCutRows(const std::vector<int> &selected)
{
    if (selected.empty())
        return selected;
    m_cutBuffer.clear();
    // The texts are saved in picking order, before the rows go, so a paste puts them back in the
    // order they were clicked.
    for (const int row : m_mapList.TakeSelectionOrder(selected))
        m_cutBuffer.append(RowText(row));
    std::vector<int> after = OnDeleteRows(selected);
    // Only one cut can be pending: cutting is blocked until the rows have been pasted.
    m_controls.cut = false;
    m_controls.paste = true;
    return after;
}

std::vector<int> CDistributeLogic::OnPasteRows(const std::vector<int> &selected, Asker &asker)
{
    // Aims at the row picked last, else at the first selected one.
    int target = -1;
    if (!m_mapList.Picked().empty())
        target = m_mapList.Picked().back();
    else if (!selected.empty())
        target = selected.front();
    if (target < 0 || m_cutBuffer.isEmpty())
        return selected;
    if (target + m_cutBuffer.size() > kMaxMappingRows
        && !asker.Ask(QStringLiteral("貼り付けの確認"),
                      QStringLiteral("貼り付けると最大設定数を超えるため\n設定が解除されるタグがあります。\n"
                                     "実行してもよろしいですか？")))
        return selected;
    entry(target);
    // Inserts and pushes the present rows down: A and B pasted at row 2 take rows 2 and 3, and the
    // former row 2 becomes row 4.
    for (qsizetype i = 0; i < m_cutBuffer.size(); ++i)
        m_tags.insert(target + i, m_cutBuffer[i]);
    m_cutBuffer.clear();
    RefreshMappingList();
    enableSkipOptions();
    m_controls.cut = m_controls.paste = false;
    m_mapList.SetPicked({target});
    return {target};
}

// Empties the rows but leaves them in place, so the others keep their CSV columns; deleting would
// move them up.
void CDistributeLogic::OnReleaseSelected(const std::vector<int> &selected)
{
    for (const int row : selected)
        if (row >= 0 && row < m_tags.size())
            m_tags[row].clear();
    RefreshMappingList();
}

void CDistributeLogic::OnReleaseAll()
{
    m_tags.clear();
    // With no references left, the shift columns need tag-data mode or a chart to stay usable;
    // otherwise their text is cleared too.
    m_rowReference = m_fields.tagData;
    EnableShiftFields();
    RefreshMappingList();
}

// Cut and paste exclude each other through the cut buffer. Insert and paste need one definite
// target, so they are off for several rows.
void CDistributeLogic::OnMappingListClick(const std::vector<int> &selected)
{
    if (selected.empty()) {
        m_controls.insert = m_controls.remove = m_controls.cut = m_controls.paste = false;
    } else if (selected.size() == 1) {
        m_controls.insert = m_controls.remove = true;
        m_controls.cut = m_cutBuffer.isEmpty();
        m_controls.paste = !m_cutBuffer.isEmpty();
    } else {
        m_controls.insert = false;
        m_controls.remove = true;
        m_controls.cut = m_cutBuffer.isEmpty();
        m_controls.paste = false;
    }
}

// ---------------------------------------------------------------- label edit and drops

bool CDistributeLogic::EndLabelEdit(int row, const QString &text, bool cancelled, Asker &asker)
{
    if (cancelled || row < 0)
        return false;
    const QStringList parts = namedParts(text);
    // Tested before anything is stored, so a duplicate leaves the row and the lists as they were.
    for (const QString &part : parts) {
        if (IsTagAssigned(row, part)) {
            asker.Tell(kDuplicateTyped);
            return false;
        }
    }
    const QString old = RowText(row);
    // Stored before the forms are compared, because SwitchGridTagForm rewrites m_tags and the list
    // is then filled in the form found there.
    entry(row) = text;
    bool stored = true;
    for (const QString &part : parts) {
        const QString grid = GridTagOfReference(part);
        if (grid.isEmpty())
            continue;
        const int form = ReferenceForm(part);
        // A reference without ":" is not accepted in layout 0; the row gets its former text back.
        if (form == 1 && m_form.layoutMode == 0) {
            asker.Tell(kRowReferenceRefused);
            entry(row) = old;
            stored = false;
            break;
        }
        const int offered = FindOfferedGridForm(grid);
        // Typing "G(1)" while "G(1:1)" is offered turns all references to G into the new form, the
        // typed one included. The switch refreshes the lists itself, hence the direct return.
        if (form != offered) {
            SwitchGridTagForm(form, grid);
            return true;
        }
    }
    RefreshMappingList();
    return stored;
}

void CDistributeLogic::DropTags(const std::vector<int> &tagRows, int dropRow, bool ctrl,
                                Asker &asker)
{
    if (dropRow < 0)
        return;
    QStringList names;
    bool skipped = false;
    for (const int r : tagRows) {
        const QString name = m_formTags.value(r);
        if (name.isEmpty())
            continue;
        // Tests against all rows and against the tags of this same drop.
        if (IsTagAssigned(-1, name) || names.contains(name)) {
            skipped = true;
            continue;
        }
        names.append(name);
    }
    // With Ctrl the tags are joined onto the one row, so B and C dropped on "A" give "A/B/C".
    // Otherwise they go one per row from the drop row down and replace what stands there.
    if (ctrl) {
        QString &text = entry(dropRow);
        for (const QString &name : names)
            appendJoined(text, name);
    } else {
        if (dropRow + names.size() > kMaxMappingRows
            && !asker.Ask(QStringLiteral("タグ設定の確認"), kTooManyDropped))
            return;
        for (qsizetype j = 0; j < names.size() && dropRow + j <= kMaxMappingRows; ++j)
            entry(int(dropRow + j)) = names[j];
    }
    RefreshMappingList();
    if (skipped)
        asker.Tell(kDuplicateDropped);
}

void CDistributeLogic::MoveRows(const std::vector<int> &rows, int dropRow, bool ctrl, bool shift,
                                Asker &asker)
{
    if (dropRow < 0 || rows.empty())
        return;
    // The texts are gathered before any row is emptied, since the old and new places may overlap.
    const bool dropDragged = std::find(rows.begin(), rows.end(), dropRow) != rows.end();
    QStringList moved;
    for (const int r : rows)
        // Joining onto a dragged row keeps its own text once.
        if (!(ctrl && r == dropRow))
            moved.append(RowText(r));
    if (ctrl) {
        // The other dragged rows give up their text, so no tag stands twice after the joining.
        for (const int r : rows)
            if (r != dropRow && r < m_tags.size())
                m_tags[r].clear();
        QString &text = entry(dropRow);
        for (const QString &t : moved)
            appendJoined(text, t);
    } else if (shift) {
        if (m_rowCount + moved.size() > kMaxMappingRows
            && !asker.Ask(QStringLiteral("タグ移動の確認"), kTooManyDropped))
            return;
        // A drop onto one of the dragged rows empties it too, so no text is
        // held twice.
        for (const int r : rows)
            if ((r != dropRow || dropDragged) && r < m_tags.size())
                m_tags[r].clear();
        // A drop below the first dragged row goes after the target, otherwise before it. With a,
        // b, c, d, moving row 1 to 3 gives a, empty, c, d, b; moving row 3 to 1 gives a, d, b, c
        // and an empty end that is trimmed.
        const int at = !dropDragged && dropRow >= rows.front() ? dropRow + 1 : dropRow;
        entry(at);
        for (qsizetype i = 0; i < moved.size(); ++i)
            m_tags.insert(at + i, moved[i]);
    } else {
        if (dropRow + moved.size() > kMaxMappingRows
            && !asker.Ask(QStringLiteral("タグ移動の確認"), kTooManyDropped))
            return;
        // All sources are emptied before anything is written. Rows 1 and 2 dropped on 2 land on 2
        // and 3; clearing afterwards would wipe the text just put in row 2.
        for (const int r : rows)
            if (r < m_tags.size())
                m_tags[r].clear();
        for (qsizetype j = 0; j < moved.size(); ++j)
            entry(int(dropRow + j)) = moved[j];
    }
    RefreshMappingList();
}

// ---------------------------------------------------------------- fields

void CDistributeLogic::rowOptions()
{
    // In layout 0 the spool option needs break columns and the top form option; in layout 2 it is
    // free and only the top form needs breaks; otherwise both are off.
    const bool breaks = !IsBlankText(m_fields.breakText);
    if (m_form.layoutMode == 0) {
        m_controls.topForm = breaks;
        m_controls.spool = breaks && m_fields.topForm;
    } else {
        m_controls.topForm = m_form.layoutMode == 2 && breaks;
        m_controls.spool = m_form.layoutMode == 2;
    }
}

// The mode is set first, as both the rows and the offered tags follow it. Rows are loaded from the
// values given to SetData, so edits made in the mode being left are lost.
void CDistributeLogic::OnTagDataMode(int on)
{
    m_fields.tagData = on;
    LoadTagColumns();
    FillTagList();
    FillMappingList();
    RefreshMappingList();
    m_controls.breakEdit = m_breakLocked == 0;
}

// Without break columns the top form option is cleared, and in layout 0 that in turn clears the
// spool option through OnTopFormCheck.
void CDistributeLogic::OnBreakColumnsChange()
{
    const int layout = m_form.layoutMode;
    if ((layout == 0 || layout == 2) && !IsBlankText(m_fields.breakText)) {
        m_controls.topForm = true;
    } else {
        m_controls.topForm = false;
        m_fields.topForm = 0;
    }
    if (layout == 0)
        OnTopFormCheck();
}

void CDistributeLogic::OnTopFormCheck()
{
    if (m_fields.topForm) {
        m_controls.spool = true;
    } else {
        m_fields.spool = 0;
        m_controls.spool = false;
    }
}

// Switching the shift columns off also drops their text, so GetData does not return columns that
// can no longer be edited.
void CDistributeLogic::EnableShiftFields()
{
    m_controls.shift = m_form.layoutMode != 0 && !m_form.ladderGroups
                       && (m_rowReference || m_fields.tagData || m_form.hasChart);
    if (!m_controls.shift)
        m_fields.shiftText.clear();
}

// Shift columns and a print count exclude each other, the same rule by which SetData takes the
// count over.
void CDistributeLogic::OnShiftColumnsChange()
{
    if (m_form.layoutMode == 0 || !m_fields.shiftText.isEmpty())
        m_fields.printCountText.clear();
}

// The title option needs both skipped rows and a table to put the titles in; losing either one
// clears it.
void CDistributeLogic::OnSkipRowsCheck()
{
    if (m_fields.skipFlag && m_form.hasTable) {
        m_controls.titleFlag = true;
    } else {
        m_fields.titleFlag = 0;
        m_controls.titleFlag = false;
    }
    ShowSkipCount();
}

// Keeps flag and count in agreement, because only the count is handed back and SetData derives the
// flag from it: ticking raises 0 to 1, unticking returns to 0.
void CDistributeLogic::ShowSkipCount()
{
    if (m_fields.skipFlag) {
        m_controls.skipCountShown = true;
        if (m_fields.skipCount == 0)
            m_fields.skipCount = 1;
    } else {
        m_controls.skipCountShown = false;
        m_fields.skipCount = 0;
    }
}

// The step is subtracted: 5 with a step of 1 gives 4. The result stays within 0 to 100.
void CDistributeLogic::OnSkipCountSpin(int step)
{
    m_fields.skipCount = std::clamp(m_fields.skipCount - step, 0, 100);
}

// ---------------------------------------------------------------- tag check

int CDistributeLogic::checkRowTags(const QString &text, QString &report) const
{
    int count = 0;
    qsizetype pos = 0;
    while (pos <= text.size()) {
        // Skips half-width and full-width spaces before a name; those behind it are chopped below,
        // so "Tag1 / Tag2" is checked as "Tag1" and "Tag2".
        while (pos < text.size() && (text[pos] == u' ' || text[pos].unicode() == 0x3000))
            ++pos;
        qsizetype end = text.indexOf(u'/', pos);
        if (end < 0)
            end = text.size();
        const QString part = text.mid(pos, end - pos);
        if (part.isEmpty())
            break;
        const qsizetype open = part.indexOf(u'(');
        QString name = open < 0 ? part : part.left(open);
        while (!name.isEmpty() && IsBlankText(name.back()))
            name.chop(1);
        if (open >= 0) {
            QChar fault;
            // Looks for a wrong separator inside the brackets and stops at the first: "G(1,2)" is
            // reported for its comma. The name is still checked afterwards, so one part can count
            // twice.
            for (qsizetype i = open + 1; i < part.size() && part[i] != u')'; ++i) {
                if (part[i] == u':') {
                    ++i;
                    continue;
                }
                if (part[i] == u',' || part[i] == u'.') {
                    fault = part[i];
                    break;
                }
            }
            if (!fault.isNull()) {
                report += name
                          + (fault == u','
                                 ? QStringLiteral(" データ中の [ , ] が入っています [：] に変えてください ")
                                 : QStringLiteral(" データ中の [ . ] が入っています [：] に変えてください "))
                          + u'\n';
                ++count;
            }
        }
        // A table reference needs only a table on the form. The two column texts pass in tag-data
        // mode, and other names have to be confirmed by tagUsed; if that is not set, they are
        // reported.
        if (name == QStringLiteral("@T@")) {
            if (!m_form.hasTable) {
                report += name + QStringLiteral(" テーブル無し") + u'\n';
                ++count;
            }
        } else if (!(m_fields.tagData && (name == kTagColumn || name == kDataColumn))
                   && !(m_form.tagUsed && m_form.tagUsed(name))) {
            report += name + u'\n';
            ++count;
        }
        if (end >= text.size())
            break;
        pos = end + 1;
    }
    return count;
}

// Changes nothing in the mapping. The total stands before the collected lines, and faults may be
// null.
QString CDistributeLogic::OnTagCheck(int *faults) const
{
    int count = 0;
    QString report;
    for (int row = 0; row < m_rowCount; ++row)
        count += checkRowTags(RowText(row), report);
    if (faults)
        *faults = count;
    if (count == 0)
        return QStringLiteral("チェックはＯＫでした！");
    return QStringLiteral("該当無しタグ %1 件\n\n").arg(count) + report;
}

} // namespace mapping
