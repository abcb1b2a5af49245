// The control's data-file reader: the shared reader of engine/data with the
// control's open code (text code and archive mode chosen by script), its
// continued reports ("[@Chain]"), retained raw lines and error list.

#include "control/core/tavrinxctrl.h"

#include "control/core/imagefetcher.h"
#include "engine/base/textfile.h"
#include "engine/run/runner.h"

#include <QFileInfo>

int CTavrinXCtrl::DataOpenCode() const
{
    int code = m_bArchiveData ? CTextFile::kOptionPacked : 0;
    const int charSet =
        m_nDataCharSet != -1 ? m_nDataCharSet : m_Engine.m_doc.options.m_nTextDataType;
    switch (charSet) {
    case 1: code += CTextFile::kCodeShiftJis; break;
    case 2: code += CTextFile::kCodeEucJp; break;
    case 3: code += CTextFile::kCodeUtf8; break;
    default: code += CTextFile::kCodeAutoData; break;
    }
    if (m_bDataIsUrl)
        code += CTextFile::kOptionUrl;
    return code;
}

DataLineResult CTavrinXCtrl::chainLine(const QStringList &fields)
{
    if (fields.isEmpty() || m_Reports.empty())
        return DataLineResult::TooFewFields;
    // Only reading the last report extends the chain.
    if (m_nCurReport != int(m_Reports.size()))
        return DataLineResult::Done;
    const QString &data = fields.at(0);
    // Any data file already in the chain would print again and again.
    for (const REPORT &report : m_Reports) {
        if (report.dataName == data) {
            ShowMessage(QStringLiteral("継続レポートに同じデータファイルが指定されました。"));
            return DataLineResult::Refused;
        }
    }
    if (int(m_Reports.size()) >= kMaxReports)
        return DataLineResult::Refused;
    REPORT report;
    report.dataName = data;
    report.formName = fields.size() >= 2 && !fields.at(1).isEmpty() ? fields.at(1)
                                                                    : m_Reports.back().formName;
    m_Reports.push_back(report);
    return DataLineResult::Done;
}

bool CTavrinXCtrl::ReadDataFile(const QString &name, int set)
{
    m_strReportText.clear();
    m_nErrorCount = 0;
    // The path is always composed from the data folder; "/" serves URLs and
    // local folders alike here.
    const QString path = m_strDataFolder.isEmpty() ? name : m_strDataFolder + u'/' + name;
    if (set == 0)
        m_strCurrentDataName = name;
    const bool keepRaw = m_Engine.m_doc.options.m_bCsvOut > 0;
    if (keepRaw && set == 0) {
        m_rawLines[0].clear();
        m_rawLines[1].clear();
    }
    m_strLastDataPath = path;
    m_nLastOpenCode = DataOpenCode();
    if (m_bDataIsUrl && !m_bAllowPlainHttp
        && path.startsWith(QStringLiteral("http:"), Qt::CaseInsensitive)) {
        // Refused data leave no run of earlier data behind.
        if (set == 0)
            m_Engine.ResetRun();
        ShowMessage(QStringLiteral("[%1]データファイルが読めません").arg(control::UrlForLog(path)));
        return false;
    }

    DataLoadOptions options;
    options.dataSet = set;
    // The control shows its own messages and keeps the error list for its dialog.
    options.reportErrors = false;
    // The run's reset forgets the script's selection expression.
    if (m_bWhereSet)
        options.selection = m_strWhere;
    options.host.active = true;
    options.host.openCode = m_nLastOpenCode;
    options.host.chainLine = [this](const QStringList &fields) { return chainLine(fields); };
    if (keepRaw) {
        options.host.rawLine = [this](int dataSet, const QString &line) {
            if (dataSet == 0 || dataSet == 1)
                m_rawLines[size_t(dataSet)].append(line);
        };
    }
    const DataLoadResult loaded = LoadData(m_Engine, path, options);
    m_strReportText = loaded.errorText;
    m_nErrorCount = loaded.errorCount;
    m_strPrintPassword = loaded.pathWord;
    if (!loaded.read && !m_bDataIsUrl && QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
        ShowMessage(QStringLiteral("ファイルにデータがありません"));
        return false;
    }
    if (!loaded.read) {
        ShowMessage(QStringLiteral("[%1]データファイルが読めません").arg(control::UrlForLog(path)));
        return false;
    }
    const bool anyLine = !m_strReportText.endsWith(QStringLiteral("ﾃﾞｰﾀ行数 = 0\n"));
    if (!anyLine) {
        ShowMessage(QStringLiteral("ファイルにデータがありません"));
        return false;
    }
    if (m_dataProblems && (m_nErrorCount > 0 || !loaded.textWarnings.isEmpty())) {
        // The text warnings name the file themselves.
        QStringList lines = loaded.textWarnings;
        const QString shownPath = m_bDataIsUrl ? control::UrlForLog(path) : path;
        if (m_nErrorCount > 0) {
            for (const QString &line : m_strReportText.split(u'\n', Qt::SkipEmptyParts))
                lines << shownPath + QStringLiteral(": ") + line;
        }
        m_dataProblems(lines);
    }
    return true;
}
