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

// A line whose last field opens a quote goes on on the next line: the line
// break belongs to the field, in every text code (the reader's current
// separator and quoting decide).
class CTestDataDlg::FileLineSource : public CTestDataDlg::LineSource {
public:
    FileLineSource(CTextFile &file, const CTestDataDlg &reader) : m_file(file), m_reader(reader) {}
    bool next(QString &line) override;

private:
    CTextFile &m_file;
    const CTestDataDlg &m_reader;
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
