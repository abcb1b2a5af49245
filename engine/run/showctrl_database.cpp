// CShowCtrl: reading a form's database into the run through the record
// reader, row by row into the database feeder; and the same rows read apart
// from the engine, for the designer.

#include "engine/run/showctrl.h"

#include "engine/base/texthelpers.h"
#include "engine/data/databasesql.h"
#include "engine/model/designhost.h"
#include "engine/run/databaserows.h"
#include "platform/rds.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

constexpr int kFieldCapacity = 10000;
constexpr int kDesignRowLimit = 100;
constexpr int kRowLimit = 1000000;

// The texts of the form's database fields in the reader's current row.
QStringList rowTexts(const CRds &row, const QStringList &fields)
{
    QStringList texts;
    texts.reserve(fields.size());
    for (const QString &name : fields) {
        QString text;
        if (row.GetColumnText(name, text, kFieldCapacity) != 0)
            text.clear();
        texts << text;
    }
    return texts;
}

} // namespace

DatabaseRows FetchDatabaseRows(const DatabaseQuery &query, int limit,
                               const std::shared_ptr<RdsStopSwitch> &stop)
{
    DatabaseRows read;
    CRds reader;
    if (stop)
        reader.SetStopSwitch(stop);
    if (const int opened = reader.Open(query.connection, query.password); opened != 0) {
        read.result = opened;
        read.error = reader.LastError();
    } else if (reader.Execute(query.sql, query.fields) != 0) {
        read.result = -1;
        read.error = reader.LastError();
    } else {
        while (!reader.IsEOF() && int(read.rows.size()) < limit) {
            read.rows.push_back(rowTexts(reader, query.fields));
            reader.MoveNext();
        }
    }
    reader.Close();
    if (stop && stop->IsStopped()) {
        read.result = DatabaseRows::kStopped;
        read.rows.clear();
    }
    return read;
}

QString CShowCtrl::GetDbFieldText(const CRds &row, const QString &name) const
{
    QString text;
    if (row.GetColumnText(name, text, kFieldCapacity) != 0)
        return {};
    if (m_doc.options.m_bDbTrim)
        TrimTrailingBlanks(text);
    return text;
}

int CShowCtrl::PutDatabaseFields(QStringList texts)
{
    // The record is the form's database fields in their order, so that the
    // bindings (by field position) and the break and slide fields (numbers
    // within the field list) read it as they read a "[@DbCsv]" record.
    std::vector<QString> fields(texts.begin(), texts.end());
    if (m_doc.options.m_bDbTrim) {
        for (QString &text : fields)
            TrimTrailingBlanks(text);
    }
    return feedDatabaseFields(DataFields(fields.data(), fields.size()), true);
}

int CShowCtrl::PutDatabaseRecord(const CRds &row)
{
    return PutDatabaseFields(rowTexts(row, DatabaseFieldNames()));
}

QStringList CShowCtrl::DatabaseFieldNames() const
{
    QStringList names;
    for (const DBFIELD &field : m_doc.data.m_dbFields)
        names << field.m_strName;
    return names;
}

void CShowCtrl::reportDatabaseFailure(const QString &code, const QString &text)
{
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Warning;
    diagnostic.code = code;
    diagnostic.text = text;  // the driver's words, no connection text
    diagnostic.formPath = m_doc.header.m_strFormPath;
    Report(std::move(diagnostic));
}

void CShowCtrl::endDatabaseRecords()
{
    // A record still open at the end of the rows is the last record.
    const int layout = m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && m_bRecordOpen)
        AdvanceRecord();
}

int CShowCtrl::ReadDatabase(const QString &connection, const QString &sql)
{
    const int limit = m_bDesignDisplay && !m_bPrinting ? kDesignRowLimit : kRowLimit;
    CRds reader;
    if (const int opened = reader.Open(connection, m_strDbPassword); opened != 0) {
        reportDatabaseFailure(QStringLiteral("database.open"), reader.LastError());
        return opened;
    }
    if (reader.Execute(sql, DatabaseFieldNames()) != 0) {
        reportDatabaseFailure(QStringLiteral("database.statement"), reader.LastError());
        reader.Close();
        return -1;
    }
    int count = 0;
    while (!reader.IsEOF()) {
        if (!PutDatabaseRecord(reader))
            break;
        reader.MoveNext();
        if (++count >= limit) {
            // Said only when rows were really left behind.
            if (limit == kRowLimit && !reader.IsEOF())
                ShowMessage(QStringLiteral("データ取り込み最大件数を超えています。\n%1件以上は取り込めません。")
                                .arg(kRowLimit));
            break;
        }
    }
    endDatabaseRecords();
    reader.Close();
    return 0;
}

DatabaseQuery CShowCtrl::TestDataQuery() const
{
    const DataSettings &d = m_doc.data;
    const QStringList names = DatabaseFieldNames();
    return DatabaseQuery{d.m_strConnect, m_strDbPassword,
                         BuildDatabaseSql(d.m_strSql, d.m_strWhere, names), names};
}

int CShowCtrl::DesignRowLimit()
{
    return kDesignRowLimit;
}

void CShowCtrl::SetDesignDatabaseRows(const DatabaseQuery &query, DatabaseRows rows)
{
    m_designRows.emplace(query, std::move(rows));
    // The next paint lays the pages out again with them: a reload alone is
    // only looked at when the layout is redone.
    SetFormChanged();
    SetDataReloadNeeded();
}

void CShowCtrl::readDesignDatabaseRows()
{
    // The designer's rows are read off the canvas's paint and handed over;
    // until they are there (or when the statement changed since), the
    // designer is asked to read them and nothing is drawn from a server.
    const DatabaseQuery query = TestDataQuery();
    if (!m_designRows || m_designRows->first != query) {
        if (DesignHost *view = DesignView())
            view->RequestDatabaseRows();
        return;
    }
    // Rows that could not be read were told by the designer when it read
    // them; a paint draws without them.
    for (const QStringList &row : m_designRows->second.rows) {
        if (!PutDatabaseFields(row))
            break;
    }
    endDatabaseRecords();
}
