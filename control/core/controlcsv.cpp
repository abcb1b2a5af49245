// The output dialog's CSV file: the values of the report's records (the
// form's "@CsvOutFg" 1) or the data lines the control read (2).

#include "control/core/tavrinx7.h"
#include "control/core/tavrinxctrl.h"

#include "output/run/csvoutput.h"

int CTavrinXCtrl::CsvDataChoice() const
{
    // The user picks between the main and the second data only where the
    // second holds more than one line.
    return m_rawLines[1].size() > 1 ? -1 : 0;
}

int CTavrinXCtrl::WriteRawCsv(int choice, const QString &path)
{
    QStringList lines = choice == 1 ? m_rawLines[1] : m_rawLines[0];
    if (choice == 99)
        lines += m_rawLines[1].mid(std::max(0, m_nCsvContinuation));
    if (lines.isEmpty())
        return 0;
    if (!csvout::WriteCsvLines(lines, path, m_nDataCharSet)) {
        ShowMessage(QStringLiteral("ファイルが書き込みできません"));
        return 0;
    }
    return 1;
}

int CTavrinXCtrl::WriteCsvFile(int choice, const QString &path)
{
    m_csvDiagnostics.clear();
    const int mode = m_strFormName.isEmpty() ? 0 : m_Engine.m_doc.options.m_bCsvOut;
    if (mode == 2)
        return WriteRawCsv(choice, path);
    if (mode != 1)
        return 0;
    const csvout::CsvWriteResult written = csvout::WriteCsvData(m_Engine, path, m_nDataCharSet);
    if (written.writeFailed) {
        ShowMessage(QStringLiteral("ファイルが書き込みできません"));
        return 0;
    }
    m_csvDiagnostics = written.diagnostics;
    if (m_dataProblems && !written.diagnostics.isEmpty())
        m_dataProblems(written.diagnostics);
    return written.result;
}

int TavrinX7::CsvDataChoice() const
{
    return d->CsvDataChoice();
}

int TavrinX7::WriteCsv(int choice, const QString &path)
{
    return d->WriteCsvFile(choice, path);
}

QStringList TavrinX7::CsvDiagnostics() const
{
    return d->m_csvDiagnostics;
}
