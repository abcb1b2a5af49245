// Data bindings that name table columns: the distributor header's "@T@(n)"
// items and the database field list follow the table's column inserts and
// deletes, each change recorded under the column command's step.

#include "engine/edit/edithost.h"
#include "engine/edit/formeditor.h"
#include "engine/model/formdocument.h"

#include <functional>

namespace {

constexpr int kUndoDistributeSetting = 21;
constexpr int kUndoList = 14;
constexpr int kValueDbFields = 10;

const QString kTableMark = QStringLiteral("@T@");

// What becomes of one item: kept as it is, renumbered, or dropped (empty
// optional text with `drop` set).
struct ItemResult {
    QString text;
    bool drop = false;
};

// The new number of a column reference n (1-based), 0 to drop it.
using ColumnMap = std::function<int(int n)>;

ColumnMap insertMap(int position, int count)
{
    return [=](int n) { return n >= position + 1 ? n + count : n; };
}

ColumnMap deleteMap(int column)
{
    return [=](int n) { return n == column + 1 ? 0 : n > column + 1 ? n - 1 : n; };
}

// A move is a delete at `from` and an insert at `to`; the moved column's
// references go with it.
ColumnMap moveMap(int from, int to)
{
    return [=](int n) {
        if (n == from + 1)
            return to + 1;
        const int m = n > from + 1 ? n - 1 : n;
        return m >= to + 1 ? m + 1 : m;
    };
}

ItemResult renumberItem(const QString &item, const ColumnMap &map)
{
    if (!item.startsWith(kTableMark))
        return {item};
    const qsizetype open = item.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : item.indexOf(QLatin1Char(')'), open + 1);
    bool ok = false;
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

QString renumberText(const QString &text, const ColumnMap &map)
{
    if (text.isEmpty())
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        QStringList kept;
        for (const QString &item : line.split(QLatin1Char('/'))) {
            const ItemResult result = renumberItem(item, map);
            if (!result.drop)
                kept.push_back(result.text);
        }
        line = kept.join(QLatin1Char('/'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

QString FormEditor::RenumberTableReferences(const QString &text, bool insert, int position,
                                            int count)
{
    return renumberText(text, insert ? insertMap(position, count) : deleteMap(position));
}

void FormEditor::ListDbFields(const std::vector<DBFIELD> &fields)
{
    UndoHistory &history = m_doc.m_undoHistory;
    m_dbFieldSnapshots.push_back(m_doc.data.m_dbFields);
    history.AddIndexValue(kUndoList, kValueDbFields, nullptr, history.step);
    m_doc.data.m_dbFields = fields;
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

namespace {

void renumberDbFields(std::vector<DBFIELD> &fields, const ColumnMap &map)
{
    for (DBFIELD &field : fields) {
        QStringList kept;
        for (const QString &tag : field.m_tags) {
            const ItemResult result = renumberItem(tag, map);
            if (!result.drop)
                kept.push_back(result.text);
        }
        // The following items move up; the list keeps its length.
        while (kept.size() < field.m_tags.size())
            kept.push_back(QString());
        field.m_tags = kept;
    }
}

} // namespace

static void renumberBindings(FormDocument &doc, FormEditor &editor, EditHost &host,
                             CUndoItem &undo, const ColumnMap &map)
{
    DataSettings &data = doc.data;
    UndoHistory &history = doc.m_undoHistory;
    const QString header = renumberText(data.m_strDistHeader, map);
    if (header != data.m_strDistHeader) {
        undo.RecordString(kUndoDistributeSetting, &data.m_strDistHeader, nullptr, history.step);
        data.m_strDistHeader = header;
        host.RereadDistributeHeader();
        host.SetFormChanged();
        host.SetDataReloadNeeded();
    }
    if (data.m_strConnect.isEmpty() || data.m_strSql.isEmpty())
        return;
    std::vector<DBFIELD> fields = data.m_dbFields;
    renumberDbFields(fields, map);
    bool same = fields.size() == data.m_dbFields.size();
    for (size_t i = 0; same && i < fields.size(); ++i)
        same = fields[i].m_tags == data.m_dbFields[i].m_tags;
    if (!same)
        editor.ListDbFields(fields);
}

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

void FormEditor::RenumberBindingsForMove(int from, int to)
{
    if (from >= 0 && to >= 0 && from != to)
        renumberBindings(m_doc, *this, m_host, m_state.m_undo, moveMap(from, to));
}
