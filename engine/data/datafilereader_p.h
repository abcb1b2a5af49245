#pragma once
// Where the reader's passes take their lines from: a data file or a text in
// memory. Internal to the data-file reader.

#include "engine/data/datafilereader.h"
#include "engine/base/textfile.h"

class CTestDataDlg::LineSource {
public:
    virtual ~LineSource() = default;
    // The next line (a file line keeps its line end); false at the end.
    virtual bool next(QString &line) = 0;
};

class CTestDataDlg::FileLineSource : public CTestDataDlg::LineSource {
public:
    explicit FileLineSource(CTextFile &file) : m_file(file) {}
    bool next(QString &line) override { return m_file.ReadLine(line); }

private:
    CTextFile &m_file;
};

// Lines end at CR LF; a lone CR or LF stays inside its line.
class CTestDataDlg::TextLineSource : public CTestDataDlg::LineSource {
public:
    explicit TextLineSource(const QString &text) : m_text(text) {}
    bool next(QString &line) override;

private:
    const QString &m_text;
    qsizetype m_nPos = 0;
};
