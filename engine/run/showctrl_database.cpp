// CShowCtrl: reading a form's database into the run through the record
// reader, row by row into the database feeder.

#include "engine/run/showctrl.h"

#include "engine/base/texthelpers.h"
#include "platform/rds.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

constexpr int kFieldCapacity = 10000;
constexpr int kDesignRowLimit = 100;
constexpr int kRowLimit = 1000000;

} // namespace

QString CShowCtrl::GetDbFieldText(const CRds &row, const QString &name) const
{
    QString text;
    if (row.GetColumnText(name, text, kFieldCapacity) != 0)
        return {};
    if (m_doc.options.m_bDbTrim)
        TrimTrailingBlanks(text);
    return text;
}

int CShowCtrl::PutDatabaseRecord(const CRds &row)
{
    // The record is the form's database fields in their order, so that the
    // bindings (by field position) and the break and slide fields (numbers
    // within the field list) read it as they read a "[@DbCsv]" record.
    const std::vector<DBFIELD> &dbFields = m_doc.data.m_dbFields;
    std::vector<QString> fields;
    fields.reserve(dbFields.size());
    for (const DBFIELD &field : dbFields)
        fields.push_back(GetDbFieldText(row, field.m_strName));
    return feedDatabaseFields(DataFields(fields.data(), fields.size()), true);
}

int CShowCtrl::ReadDatabase(const QString &connection, const QString &sql)
{
    const int limit = m_bDesignDisplay && !m_bPrinting ? kDesignRowLimit : kRowLimit;
    CRds reader;
    if (const int opened = reader.Open(connection, m_strDbPassword); opened != 0) {
        Diagnostic diagnostic;
        diagnostic.severity = Severity::Warning;
        diagnostic.code = QStringLiteral("database.open");
        diagnostic.text = reader.LastError();  // the driver's words, no connection text
        diagnostic.formPath = m_doc.header.m_strFormPath;
        Report(std::move(diagnostic));
        return opened;
    }
    QStringList names;
    for (const DBFIELD &field : m_doc.data.m_dbFields)
        names << field.m_strName;
    if (reader.Execute(sql, names) != 0) {
        Diagnostic diagnostic;
        diagnostic.severity = Severity::Warning;
        diagnostic.code = QStringLiteral("database.statement");
        diagnostic.text = reader.LastError();
        diagnostic.formPath = m_doc.header.m_strFormPath;
        Report(std::move(diagnostic));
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
    // A record still open at the end of the rows is the last record.
    const int layout = m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && m_bRecordOpen)
        AdvanceRecord();
    reader.Close();
    return 0;
}
