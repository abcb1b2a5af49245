// Data bindings that name table columns: the distributor header's "@T@(n)"
// items and the database field list follow the table's column inserts and
// deletes, each change recorded under the column command's step.

#include "engine/base/attrlabels.h"
#include "engine/edit/edithost.h"
#include "engine/edit/formeditor.h"
#include "engine/data/taglists.h"
#include "engine/grid/gridobj.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// The record kinds are passed as the first argument of the undo calls. Kind 21 is shared by
// several distributor fields, so the address passed with it tells them apart.
constexpr int kUndoDistributeSetting = 21;
constexpr int kUndoList = 14;
constexpr int kValueDbFields = 10;
// The data-record lines that bind fixed cells.
constexpr int kUndoFixedCellLines = 32;

// Doubles as the default owner below: comparing the owner with this text is what selects table
// rules over grid rules.
const QString kTableMark = QStringLiteral("@T@");

// What becomes of one item: kept as it is, renumbered, or dropped (empty
// optional text with `drop` set).
struct ItemResult {
    // The text counts only while `drop` is false. An empty text without `drop` is still an item,
    // so an empty place between two slashes survives renumbering.
    QString text;
    bool drop = false;
};

// The new number of a column reference n (1-based), 0 to drop it.
using ColumnMap = std::function<int(int n)>;

// The position is 0-based while references are 1-based, so the first reference to shift is
// position + 1. With position 2 and count 1, references 1 and 2 stay and 3 becomes 4.
ColumnMap insertMap(int position, int count)
{
    return [=](int n) { return n >= position + 1 ? n + count : n; };
}

// The column is 0-based. Deleting column 1 keeps reference 1, turns 2 into 0 (drop) and 3 into 2.
ColumnMap deleteMap(int column)
{
    return [=](int n) { return n == column + 1 ? 0 : n > column + 1 ? n - 1 : n; };
}

// A move is a delete at `from` and an insert at `to`; the moved column's
// references go with it.
ColumnMap moveMap(int from, int to)
{
    // `to` is counted after the column has been taken out. Moving 0 to 2 turns reference 1 into 3,
    // 2 into 1 and 3 into 2, while 4 first closes up to 3 and is then pushed back to 4.
    return [=](int n) {
        if (n == from + 1)
            return to + 1;
        const int m = n > from + 1 ? n - 1 : n;
        return m >= to + 1 ? m + 1 : m;
    };
}

// Whether an item names the columns of `owner`: the table's items start
// with its mark, a grid's name its tag before the "(".
bool namesOwner(const QString &item, const QString &owner)
{
    if (owner == kTableMark)
        return item.startsWith(kTableMark);
    // A grid must match the whole text before the parenthesis, so a tag "A" does not claim an item
    // "AB(1)". Only the item's side is trimmed; the owner has to come without surrounding spaces.
    const qsizetype open = item.indexOf(QLatin1Char('('));
    return !owner.isEmpty() && open >= 0 && item.left(open).trimmed() == owner;
}

// Only the number between the parentheses is replaced, and whatever follows the ")" is carried
// over. With one column inserted at position 2, "@T@(3)" becomes "@T@(4)".
ItemResult renumberItem(const QString &item, const ColumnMap &map,
                        const QString &owner = kTableMark)
{
    if (!namesOwner(item, owner))
        return {item};
    const qsizetype open = item.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : item.indexOf(QLatin1Char(')'), open + 1);
    bool ok = false;
    // A missing parenthesis leaves `ok` false, and so does content that is not a plain number,
    // such as "2:1". Both fall into the untouched case below.
    const int n = close < 0 ? 0 : item.mid(open + 1, close - open - 1).toInt(&ok);
    // An item without its "(n)" is kept as it is.
    if (!ok)
        return {item};
    const int renumbered = map(n);
    if (renumbered <= 0)
        return {QString(), true};
    if (renumbered == n)
        return {item};
    return {item.left(open + 1) + QString::number(renumbered) + item.mid(close)};
}

// Lines are separated by CR LF and items by "/". Deleting column 1 turns "@T@(1)/@T@(2)/@T@(3)"
// into "@T@(1)/@T@(2)". A line that loses all its items stays as an empty line, so the lines after
// it keep their positions.
QString renumberText(const QString &text, const ColumnMap &map,
                     const QString &owner = kTableMark)
{
    if (text.isEmpty())
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        QStringList kept;
        for (const QString &item : line.split(QLatin1Char('/'))) {
            const ItemResult result = renumberItem(item, map, owner);
            if (!result.drop)
                kept.push_back(result.text);
        }
        line = kept.join(QLatin1Char('/'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Works on the passed text alone and records nothing. `position` is the 0-based column in both
// cases, and `count` has no effect on a delete, which takes out one column.
QString FormEditor::RenumberTableReferences(const QString &text, bool insert, int position,
                                            int count)
{
    return renumberText(text, insert ? insertMap(position, count) : deleteMap(position));
}

// Records under the history's current step without advancing it, so the change joins the command
// already in progress. The overload taking a step opens one when needed.
void FormEditor::ListDbFields(const std::vector<DBFIELD> &fields)
{
    UndoHistory &history = m_doc.m_undoHistory;
    // The history entry carries only an index, and the old list itself goes into the snapshots.
    // The two must be added together, one snapshot per entry, and before the list is overwritten.
    m_dbFieldSnapshots.push_back(m_doc.data.m_dbFields);
    history.AddIndexValue(kUndoList, kValueDbFields, nullptr, history.step);
    m_doc.data.m_dbFields = fields;
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

namespace {

// Deleting column 1 turns the tags "@T@(1)", "@T@(2)", "@T@(3)" into "@T@(1)", "@T@(2)" and an
// empty text.
void renumberDbFields(std::vector<DBFIELD> &fields, const ColumnMap &map,
                      const QString &owner)
{
    for (DBFIELD &field : fields) {
        QStringList kept;
        for (const QString &tag : field.m_tags) {
            const ItemResult result = renumberItem(tag, map, owner);
            if (!result.drop)
                kept.push_back(result.text);
        }
        // The following items move up; the list keeps its length.
        while (kept.size() < field.m_tags.size())
            kept.push_back(QString());
        field.m_tags = kept;
    }
}

// The data-record lines that bind cells of the grid `tag`, in the form they
// were written with: "r:c:set.tag(column:row)" or "r:c:tag(column:row)". A
// line whose column was deleted goes; so no value lands in a neighbour.
QString renumberCellLines(const QString &text, const QString &tag, const ColumnMap &map)
{
    if (text.isEmpty() || tag.isEmpty())
        return text;
    QStringList kept;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        int row = 0, column = 0, set = 0, cellColumn = 0, cellRow = 0;
        QString name;
        // Lines without a cell in parentheses, lines that do not parse and lines of another tag
        // pass through unchanged. The parenthesis test comes first, so such lines are not split at
        // all.
        if (!line.contains(u'(')
            || !SplitColonFields(line, &row, &column, &set, &name, &cellColumn, &cellRow)
            || name.trimmed() != tag) {
            kept.push_back(line);
            continue;
        }
        // Only the cell's column goes through the map. The row and column at the start of the line
        // give the place in the data and stay as they are.
        const int renumbered = map(cellColumn);
        if (renumbered <= 0)
            continue;
        // An unaffected line is kept character for character instead of being rebuilt, so a
        // difference in spelling alone cannot look like a change to the caller's comparison.
        if (renumbered == cellColumn) {
            kept.push_back(line);
            continue;
        }
        // The form is read from the third colon field before the parenthesis. "1:2:3.G(4:5)" gives
        // "3.G", whose dot means a set was written, and column 4 moved to 5 yields "1:2:3.G(5:5)".
        // "1:2:G(4:5)" gives "G" and is rebuilt without a set.
        const bool withSet = line.left(line.indexOf(u'(')).section(u':', 2).contains(u'.');
        kept.push_back(withSet ? QStringLiteral("%1:%2:%3.%4(%5:%6)")
                                     .arg(row).arg(column).arg(set).arg(tag)
                                     .arg(renumbered).arg(cellRow)
                               : QStringLiteral("%1:%2:%3(%4:%5)")
                                     .arg(row).arg(column).arg(tag).arg(renumbered).arg(cellRow));
    }
    return kept.join(QStringLiteral("\r\n"));
}

} // namespace

// Common path of insert, delete and move; only the map differs. Each text is rebuilt as a copy and
// compared first, so a column change that touches no binding leaves no undo record and does not
// mark the form as changed.
static void renumberBindings(FormDocument &doc, FormEditor &editor, EditHost &host,
                             CUndoItem &undo, const ColumnMap &map,
                             const QString &owner = kTableMark)
{
    DataSettings &data = doc.data;
    UndoHistory &history = doc.m_undoHistory;
    // Fixed cell lines are renumbered for grids only; with the table as owner they are left alone.
    if (owner != kTableMark) {
        const QString cells = renumberCellLines(data.m_strDistSetting, owner, map);
        if (cells != data.m_strDistSetting) {
            // The record is given the address of the field, so it has to be made while the field
            // still holds the old text. The same order holds for every recorded change below.
            undo.RecordString(kUndoFixedCellLines, &data.m_strDistSetting, nullptr, history.step);
            data.m_strDistSetting = cells;
            host.RereadDistributeSetting();
            host.SetFormChanged();
            host.SetDataReloadNeeded();
        }
    }
    const QString header = renumberText(data.m_strDistHeader, map, owner);
    if (header != data.m_strDistHeader) {
        undo.RecordString(kUndoDistributeSetting, &data.m_strDistHeader, nullptr, history.step);
        data.m_strDistHeader = header;
        host.RereadDistributeHeader();
        host.SetFormChanged();
        host.SetDataReloadNeeded();
    }
    // The field list takes part only when both a connection and an SQL text are set. The header
    // has already been handled by then.
    if (data.m_strConnect.isEmpty() || data.m_strSql.isEmpty())
        return;
    std::vector<DBFIELD> fields = data.m_dbFields;
    renumberDbFields(fields, map, owner);
    // Comparing the tags is enough, since renumbering alters nothing else in a field.
    bool same = fields.size() == data.m_dbFields.size();
    for (size_t i = 0; same && i < fields.size(); ++i)
        same = fields[i].m_tags == data.m_dbFields[i].m_tags;
    if (!same)
        editor.ListDbFields(fields);
}

// A count below 1 or a negative position is ignored, so callers need not test for an empty insert.
void FormEditor::RenumberBindingsForInsert(int position, int count)
{
    if (count > 0 && position >= 0)
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, insertMap(position, count));
}

void FormEditor::RenumberBindingsForDelete(int column)
{
    if (column >= 0)
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, deleteMap(column));
}

void FormEditor::RenumberGridBindingsForInsert(const QString &tag, int position, int count)
{
    if (count > 0 && position >= 0 && !tag.isEmpty())
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, insertMap(position, count), tag);
}

void FormEditor::RenumberGridBindingsForDelete(const QString &tag, int column)
{
    if (column >= 0 && !tag.isEmpty())
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, deleteMap(column), tag);
}

// Both columns are 0-based, and `to` is the column's place after it was taken out of `from`. Equal
// values would map every reference to itself and are skipped.
void FormEditor::RenumberBindingsForMove(int from, int to)
{
    if (from >= 0 && to >= 0 && from != to)
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, moveMap(from, to));
}

// ---------------------------------------------------------------- data settings with undo

namespace {

// The distributor's settings (21), its "Y" value (26), its three values (28),
// the CSV column values (30), the database column lists (22).
constexpr int kUndoTitleRows = 26;
constexpr int kUndoDistributorValues = 28;
constexpr int kUndoCsvColumns = 30;
constexpr int kUndoDbColumns = 22;
// The same kind as kUndoFixedCellLines above; both record m_strDistSetting.
constexpr int kUndoFixedCells = 32;

// Opens the caller's step before its first record: the counter moves on
// only while it still stands at the caller's step.
int openStep(UndoHistory &history, int step)
{
    // With the caller's step and the counter both at 7, the first record moves the counter to 8.
    // Later records of the same action find 8, no longer equal to 7, and stay there, so they are
    // undone together. Call this only when there is something to record, otherwise an empty step
    // is opened.
    if (history.step == step)
        ++history.step;
    return history.step;
}

// Order matters: the same fields in another order count as different. Only the name and the tags
// are looked at.
bool sameFields(const std::vector<DBFIELD> &a, const std::vector<DBFIELD> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_strName != b[i].m_strName || a[i].m_tags != b[i].m_tags)
            return false;
    return true;
}

// The tag part of a database field's tag text (before "(").
QString dbTagPart(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    return (open < 0 ? text : text.left(open)).trimmed();
}

// Entries hold 0-based rows and columns, the text 1-based ones. Row 0, column 2 and tag "G(1:2)"
// give "1:3:G(1:2)", and with data set 4 "1:3:4.G(1:2)". Data set 0 means none and is left out.
QString fixedCellLine(const FormEditor::CellBinding &entry)
{
    if (entry.dataSet == 0)
        return QStringLiteral("%1:%2:%3").arg(entry.row + 1).arg(entry.column + 1).arg(entry.tag);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(entry.row + 1)
        .arg(entry.column + 1)
        .arg(entry.dataSet)
        .arg(entry.tag);
}

} // namespace

// Returns 1 when at least one value differed, else 0. Only differing values are recorded, and the
// step is opened by the first of them, so an unchanged set leaves the history alone.
int FormEditor::SetDistributorValues(const std::array<int, 3> &values, int step)
{
    UndoHistory &history = m_doc.m_undoHistory;
    auto &stored = m_doc.data.m_nDistModeValues;
    int changed = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == values[i])
            continue;
        m_state.m_undo.RecordInt8(kUndoDistributorValues, &stored[i], nullptr,
                                  openStep(history, step));
        stored[i] = values[i];
        changed = 1;
    }
    if (changed) {
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    return changed;
}

void FormEditor::SetDistributorLink(int value)
{
    int &stored = m_doc.data.m_nDistMode;
    // Leaving before the counter is raised keeps an unchanged value from producing an empty step.
    if (stored == value)
        return;
    // A step of its own, whatever step a dialog opened.
    const int step = ++m_doc.m_undoHistory.step;
    m_state.m_undo.RecordInt8(kUndoDistributeSetting, &stored, nullptr, step);
    stored = value;
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

int FormEditor::SetCsvColumnValues(const std::array<std::array<std::int16_t, 6>, 3> &values,
                                   int step)
{
    UndoHistory &history = m_doc.m_undoHistory;
    auto &stored = m_doc.data.m_nDistTriples;
    int changed = 0;
    // Position by position, each in the first, second and third row.
    for (size_t position = 0; position < 6; ++position) {
        for (size_t row = 0; row < 3; ++row) {
            // The stored values are flat, three rows per position, while the argument is indexed
            // by row first. Position 2 of the second row (row 1) lies at 2 * 3 + 1 = 7.
            int &field = stored[position * 3 + row];
            const int value = values[row][position];
            if (field == value)
                continue;
            m_state.m_undo.RecordInt8(kUndoCsvColumns, &field, nullptr, openStep(history, step));
            field = value;
            changed = 1;
        }
    }
    if (changed) {
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    return changed;
}

// Writes the output values directly: nothing is recorded for undo, and the host is not told of a
// change. Slots 1 and 2 depend on the kind of form, slots 3 to 6 are fixed.
void FormEditor::SetDefaultOutputCells()
{
    auto &excel = m_doc.output.m_excelConv;
    int width = 500;
    int height = 50;
    int context = GetContextCode();
    // A normal form printed several pages per sheet.
    if (context == 0 && m_doc.paper.m_nFoldCount > 0)
        context = 9;
    switch (context) {
    case 0:
    case 4:
    case 9:
        // Without a table the starting values of 500 by 50 stay in force.
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(m_doc.m_pTable)) {
            const int rowHeight = table->m_nRowPitch;
            // Rounds the row pitch up to a multiple of ten: 41 gives 50, while 40 stays 40.
            height = (rowHeight - 1) / 10 * 10 + 10;
            long long widest = 0;
            // Limits the column count to the lengths actually held, so the loop cannot read past
            // them.
            const int columns = std::clamp(table->s.colmCnt, 0, int(table->s.len.size()));
            for (int c = 0; c < columns; ++c)
                widest = std::max(widest, (1LL * table->s.len[size_t(c)] + 1) * table->m_nCharPitch);
            width = int(std::min<long long>(widest, INT_MAX));
        }
        break;
    case 1: {
        // The grid with the largest rows x columns x row pitch sets the height.
        const CGridObj *largest = nullptr;
        // Starting at -1 lets a grid without rows or columns, whose product is 0, still be chosen.
        // Among equal products the first grid wins.
        long long product = -1;
        for (CDrawObj *object : m_doc.m_objects) {
            const auto *grid = dynamic_cast<const CGridObj *>(object);
            if (!grid)
                continue;
            const long long p = 1LL * grid->d.RowPitch * grid->d.Rows * grid->ColumnCount();
            if (p > product) {
                product = p;
                largest = grid;
            }
        }
        width = 50;
        // The chosen grid's row pitch is used only above 50; a smaller pitch or a form without
        // grids gives 50.
        height = largest && largest->d.RowPitch > 50 ? largest->d.RowPitch : 50;
        break;
    }
    case 2: {
        const auto &ladder = m_doc.layout.m_nLadderValues;
        // A tenth of the difference, with 50 as the upper limit: 300 gives 30 and 800 gives 50.
        height = std::min(50, (ladder[2] - ladder[3]) / 10);
        width = 500;
        break;
    }
    default:
        // Control forms.
        width = height = 50;
        break;
    }
    excel[1] = width;
    excel[2] = height;
    excel[3] = 20;
    excel[4] = 10;
    excel[5] = 100;
    excel[6] = 100;
}

// ---------------------------------------------------------------- bindings

QString FormEditor::DataTooLongMessage()
{
    return QStringLiteral("データが長すぎます。修正は受け付けません");
}

// Gives a copy to edit and hand back to SetDataRecordText. Since that method writes only what
// differs, a caller can change one member and leave the others as read, as UnbindTags does with
// the header.
FormEditor::DistributorSettings FormEditor::CurrentDistributorSettings() const
{
    const DataSettings &data = m_doc.data;
    DistributorSettings settings;
    settings.skipLines = data.m_nDistSkipLines;
    settings.titleRows = data.m_bDistTitleRows;
    settings.breaks = data.m_nDistBreak;
    settings.slides = data.m_nDistSlide;
    settings.text = data.m_strDistText;
    settings.header = data.m_strDistHeader;
    settings.tableHeaderCr = m_doc.layout.m_bTblHedCr;
    settings.tableCrSpool = m_doc.layout.m_bTblCrSpool;
    settings.stickerCountColumn = m_doc.layout.m_nStickerCountColumn;
    return settings;
}

// Compares each setting with the stored one and writes the differences, all under the single step
// that openStep yields. Returns 1 if anything was written; a refused header does not count as a
// change.
int FormEditor::SetDataRecordText(const DistributorSettings &settings, int step)
{
    DataSettings &data = m_doc.data;
    LayoutSettings &layout = m_doc.layout;
    UndoHistory &history = m_doc.m_undoHistory;
    CUndoItem &undo = m_state.m_undo;
    int changed = 0;
    auto setInt = [&](int kind, int &field, int value) {
        if (field == value)
            return;
        undo.RecordInt8(kind, &field, nullptr, openStep(history, step));
        field = value;
        changed = 1;
    };
    // One differing element is enough to record and write all four, so undo brings back the list
    // as a whole.
    auto setList = [&](std::array<int, 4> &field, const std::array<int, 4> &value) {
        if (field == value)
            return;
        for (size_t i = 0; i < field.size(); ++i) {
            undo.RecordInt8(kUndoDistributeSetting, &field[i], nullptr, openStep(history, step));
            field[i] = value[i];
        }
        changed = 1;
    };
    // The value is narrowed before comparing, so the test is made against what would really be
    // stored.
    auto setByte = [&](std::int8_t &field, int value) {
        if (field == std::int8_t(value))
            return;
        undo.RecordByte(kUndoDistributeSetting, &field, nullptr, openStep(history, step));
        field = std::int8_t(value);
        changed = 1;
    };
    setInt(kUndoDistributeSetting, data.m_nDistSkipLines, settings.skipLines);
    setInt(kUndoTitleRows, data.m_bDistTitleRows, settings.titleRows);
    setList(data.m_nDistBreak, settings.breaks);
    setList(data.m_nDistSlide, settings.slides);
    if (data.m_strDistText != settings.text) {
        undo.RecordString(kUndoDistributeSetting, &data.m_strDistText, nullptr,
                          openStep(history, step));
        data.m_strDistText = settings.text;
        changed = 1;
    }
    if (data.m_strDistHeader != settings.header) {
        // The longest header accepted has kMaxHeaderText - 2 characters. The line limit is checked
        // after the length, and exactly kMaxDistributeHeaderLines lines still pass. Without a view
        // the refusal shows no message.
        if (settings.header.size() + 1 >= kMaxHeaderText) {
            // The rest of the settings are still set.
            if (m_doc.m_pView)
                m_doc.m_pView->ShowErrorMessage(DataTooLongMessage());
        } else if (SplitDistributeText(settings.header).size() > kMaxDistributeHeaderLines) {
            if (m_doc.m_pView)
                m_doc.m_pView->ShowErrorMessage(DistributeHeaderTooLongMessage());
        } else {
            undo.RecordString(kUndoDistributeSetting, &data.m_strDistHeader, nullptr,
                              openStep(history, step));
            data.m_strDistHeader = settings.header;
            changed = 1;
        }
    }
    setByte(layout.m_bTblHedCr, settings.tableHeaderCr);
    setByte(layout.m_bTblCrSpool, settings.tableCrSpool);
    setInt(kUndoDistributeSetting, layout.m_nStickerCountColumn, settings.stickerCountColumn);
    // The header is reread after any change here, even when its own text stayed the same.
    if (changed) {
        m_host.RereadDistributeHeader();
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    return changed;
}

// Expects the caller to have edited the stored text already: `restore` is the text before the edit
// and `text` the one after it. When the two are equal the field is not written, but the host is
// still notified.
int FormEditor::SetDataRecordName(const QString &restore, const QString &text, int step)
{
    QString &cells = m_doc.data.m_strDistSetting;
    int changed = 0;
    if (restore != text) {
        // The old text is put back for a moment because the record is made from the field itself.
        // Without this the undo entry would be made from the edited text.
        cells = restore;
        m_state.m_undo.RecordString(kUndoFixedCells, &cells, nullptr,
                                    openStep(m_doc.m_undoHistory, step));
        cells = text;
        changed = 1;
    }
    m_host.RereadDistributeSetting();
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
    return changed;
}

void FormEditor::ListDbFields(int &changed, int step, std::vector<DBFIELD> &fields)
{
    // A `changed` already set by the caller forces a record even when the fields are equal. If
    // nothing is recorded, the caller's vector comes back empty; otherwise it keeps its contents.
    if (!changed && sameFields(m_doc.data.m_dbFields, fields)) {
        fields.clear();
        return;
    }
    changed = 1;
    UndoHistory &history = m_doc.m_undoHistory;
    const int opened = openStep(history, step);
    m_dbFieldSnapshots.push_back(m_doc.data.m_dbFields);
    history.AddIndexValue(kUndoList, kValueDbFields, nullptr, opened);
    m_doc.data.m_dbFields = fields;
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

// `first` replaces the break list and `second` the slide list, each recorded as a whole when any
// element differs. The field list follows under the same step.
int FormEditor::SetDbColumnLists(int step, const std::array<int, 4> &first,
                                 const std::array<int, 4> &second, std::vector<DBFIELD> &fields)
{
    DataSettings &data = m_doc.data;
    UndoHistory &history = m_doc.m_undoHistory;
    int changed = 0;
    for (auto [stored, value] : {std::pair{&data.m_nDbBreak, &first},
                                 std::pair{&data.m_nDbSlide, &second}}) {
        if (*stored == *value)
            continue;
        for (size_t i = 0; i < stored->size(); ++i) {
            m_state.m_undo.RecordInt8(kUndoDbColumns, &(*stored)[i], nullptr,
                                      openStep(history, step));
            (*stored)[i] = (*value)[i];
        }
        changed = 1;
    }
    // Passing `changed` on means that a change in either list also records the field list, even if
    // the fields themselves stayed the same.
    ListDbFields(changed, step, fields);
    return changed;
}

void FormEditor::followTagInDbFields(const QString &tag, const QString &renamed, int step,
                                     bool openOwnStep)
{
    DataSettings &data = m_doc.data;
    // As with column renumbering, the field list is followed only while a connection and an SQL
    // text are set.
    if (tag.isEmpty() || data.m_strConnect.isEmpty() || data.m_strSql.isEmpty())
        return;
    std::vector<DBFIELD> fields = data.m_dbFields;
    for (DBFIELD &field : fields) {
        QStringList kept;
        for (const QString &text : field.m_tags) {
            // Empty tags are placeholders and keep their place. A match is replaced up to its "(",
            // so renaming "A" to "B" turns "A(2)" into "B(2)"; with an empty new name the tag is
            // removed.
            if (text.isEmpty() || dbTagPart(text) != tag)
                kept.push_back(text);
            else if (!renamed.isEmpty())
                kept.push_back(renamed + text.mid(text.indexOf(u'(') < 0 ? text.size()
                                                                         : text.indexOf(u'(')));
        }
        // The tags after a removed one move down; the field keeps its
        // length with an empty last tag.
        while (kept.size() < field.m_tags.size())
            kept.push_back(QString());
        field.m_tags = kept;
    }
    if (sameFields(fields, data.m_dbFields))
        return;
    // The lists are known to differ here, so the overload records although `changed` starts at 0,
    // and it advances the counter when that still stands at `step`.
    if (openOwnStep) {
        int changed = 0;
        ListDbFields(changed, step, fields);
        return;
    }
    // A rename records under the step its setter has open.
    m_dbFieldSnapshots.push_back(data.m_dbFields);
    m_doc.m_undoHistory.AddIndexValue(kUndoList, kValueDbFields, nullptr, step);
    data.m_dbFields = std::move(fields);
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

// Edits the stored text in place without an undo record or a notice to the host. The caller must
// remember the old text first and record the change, as SetCellBindings does. Returns 1 if the
// text changed.
int FormEditor::AppendCellBindings(const std::vector<CellBinding> &list)
{
    QString &cells = m_doc.data.m_strDistSetting;
    const QString before = cells;
    for (const CellBinding &entry : list) {
        if (!cells.isEmpty())
            cells += QStringLiteral("\r\n");
        cells += fixedCellLine(entry);
    }
    return cells != before ? 1 : 0;
}

// Like AppendCellBindings this edits the text in place and leaves recording to the caller. A line
// goes as soon as one entry matches it; a line without a tag is never dropped.
int FormEditor::DropCellBindings(const std::vector<CellBinding> &list)
{
    QString &cells = m_doc.data.m_strDistSetting;
    QStringList lines;
    // A text of more lines than the fixed cells take is left whole rather
    // than rebuilt from no lines.
    if (SplitDataRecordLines(cells, lines) == 0)
        return 0;
    QStringList kept;
    for (const QString &line : lines) {
        const QString tag = FixedCellLineTag(line);
        bool drop = false;
        for (const CellBinding &entry : list) {
            if (tag.isEmpty() || drop)
                break;
            if (tag == entry.tag) {
                drop = true;
            } else {
                const bool grid = std::any_of(
                    m_doc.m_objects.begin(), m_doc.m_objects.end(), [&](CDrawObj *object) {
                        const auto *g = dynamic_cast<const CGridObj *>(object);
                        return g && g->d.Tag == tag;
                    });
                // 2 stands for a grid and 3 for the table, the same numbers ListTags puts first in
                // its entries. Any other tag gets 0 and can only match exactly, by the test above.
                const int owner = grid ? 2 : tag == kTableMark ? 3 : 0;
                if (owner == 2) {
                    // The entry's own column and row are spelled out behind the line's tag and
                    // compared with the entry's tag: tag "G", column 2 and row 3 match an entry
                    // "G(2:3)".
                    drop = QStringLiteral("%1(%2:%3)").arg(tag).arg(entry.column).arg(entry.row)
                           == entry.tag;
                } else if (owner == 3 && line.size() >= 2) {
                    // The character before the last is the axis in a line ending in "x)" or "y)";
                    // the size test above keeps this index valid. The entry may name either axis,
                    // whichever one the line has.
                    const QChar axis = line[line.size() - 2];
                    drop = (axis == u'x' || axis == u'y')
                           && (QStringLiteral("%1(%2:x)").arg(tag).arg(entry.column) == entry.tag
                               || QStringLiteral("%1(%2:y)").arg(tag).arg(entry.column)
                                      == entry.tag);
                }
            }
        }
        if (!drop)
            kept.push_back(line);
    }
    QString text;
    JoinLinesCrLf(text, kept);
    if (text == cells)
        return 0;
    cells = text;
    return 1;
}

// Existing bindings of the listed entries are dropped first, so binding a tag again replaces its
// line instead of adding a second one. Mode 1 then appends the new lines; any other mode only
// removes.
int FormEditor::SetCellBindings(const std::vector<CellBinding> &list, int mode, int step)
{
    // Must be taken before the first edit, since dropping and appending change the stored text
    // without recording it.
    const QString remembered = m_doc.data.m_strDistSetting;
    DropCellBindings(list);
    if (mode == 1) {
        AppendCellBindings(list);
        // A tag is bound either to a column or to a fixed cell.
        QStringList tags;
        for (const CellBinding &entry : list)
            tags.push_back(entry.tag);
        // Mode 1 of UnbindTags edits only the header, so the cell text built here is untouched.
        // With `step` 7 a header change opens step 8 and sets the counter back to 7, and the
        // record below then reopens 8, so both are undone together.
        UnbindTags(tags, 1, step);
    }
    const QString text = m_doc.data.m_strDistSetting;
    return SetDataRecordName(remembered, text, step);
}

// Mode 1 removes the tags from the header; any other mode removes their fixed cell lines. The
// second path calls SetCellBindings with mode 2, which does not call back here, so the two methods
// cannot loop.
void FormEditor::UnbindTags(const QStringList &list, int mode, int step)
{
    UndoHistory &history = m_doc.m_undoHistory;
    if (mode == 1) {
        bool changed = false;
        for (const QString &binding : list) {
            // Read anew for each tag, because the pass before may already have stored a shorter
            // header.
            DistributorSettings settings = CurrentDistributorSettings();
            QStringList lines = SplitDistributeText(settings.header);
            for (QString &line : lines) {
                QStringList kept;
                for (const QString &item : line.split(u'/'))
                    if (item != binding)
                        kept.push_back(item);
                line = kept.join(u'/');
            }
            JoinLinesCrLf(settings.header, lines);
            // The call stands before the "||" so that it still runs for the later tags once one
            // change has been made.
            changed = SetDataRecordText(settings, step) != 0 || changed;
        }
        // The next change of the same action reopens this step.
        if (changed && history.step > step)
            --history.step;
        return;
    }
    std::vector<CellBinding> entries;
    // The tags come without a cell position, so the -1 values leave the comparison with the whole
    // tag to find the lines.
    for (const QString &tag : list)
        entries.push_back(CellBinding{0, -1, -1, tag});
    // Here too the counter is set back after a change, so the next record of the same action lands
    // in the same step.
    if (SetCellBindings(entries, 2, step) && history.step > step)
        --history.step;
}

// Appends to the list without clearing it and returns how many entries were added. The first
// number is 1 for a single item, 2 for a grid with its columns and rows, and 3 for the table with
// its columns and a row count of 0.
int FormEditor::ListTags(std::vector<TagInfo> &list) const
{
    const size_t before = list.size();
    for (CDrawObj *object : m_doc.m_objects) {
        switch (object->m_nPrintType) {
        case kPrintBitmap: {
            const QString &tag = static_cast<const CBitmapPrntObj *>(object)->m_data.m_strTag;
            // Bitmaps without a tag are left out, whereas texts, barcodes and grids are listed
            // even when their tag is empty.
            if (!tag.isEmpty())
                list.push_back(TagInfo{1, 0, 0, tag});
            break;
        }
        case kPrintText:
            list.push_back(TagInfo{1, 0, 0, static_cast<const CStrPrntObj *>(object)->m_data.m_strTag});
            break;
        case kPrintBarcode:
            list.push_back(
                TagInfo{1, 0, 0, static_cast<const CBarCodePrntObj *>(object)->m_data.m_strTag});
            break;
        case kPrintGrid: {
            // The unchecked cast relies on m_nPrintType agreeing with the object's real class, as
            // do the casts for bitmaps, texts and barcodes. The table is checked with a dynamic
            // cast.
            const auto *grid = static_cast<const CGridObj *>(object);
            list.push_back(TagInfo{2, grid->ColumnCount(), grid->d.Rows, grid->d.Tag});
            break;
        }
        case kPrintTable:
            if (const auto *table = dynamic_cast<const CTblPrtObj *>(object))
                list.push_back(TagInfo{3, table->s.colmCnt, 0, QStringLiteral("@T@")});
            break;
        default:
            break;
        }
    }
    // Data objects come after all drawn objects, as single items named by their text.
    for (const CDataObj *data : m_doc.m_dataObjects)
        list.push_back(TagInfo{1, 0, 0, data->m_data.m_strText});
    return int(list.size() - before);
}
