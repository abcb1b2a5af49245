#pragma once
// The form specification report: the data files a report program lays out
// (Report.csv, ReportCsvDist.csv, ReportAdo.csv). The writer reads a form and
// changes nothing; the file is written whole or not at all.

#include "engine/data/reportbindings.h"
#include "engine/model/specrows.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDrawObj;
class FormDocument;

namespace specreport {

enum class ReportKind { Basic = 0, CsvBindings = 1, DbBindings = 2 };

struct Options {
    ReportKind kind = ReportKind::Basic;
    DetailMode mode = DetailMode::Normal;  // as the dialog opens
    bool withBindings = false;
    // The engine's record selection expression (the data reading's filter),
    // which the form file does not keep.
    QString selectionMacro;
};

// The file name of a report kind ("Report.csv" ...).
QString reportFileName(ReportKind kind);

// Why a report cannot be made for the form (the dialog greys the control
// out), or an empty text.
QString refusalReason(const FormDocument &doc, const Options &options);

// The binding count the dialog checks against 162: bound tags, plus the
// second-CSV lines and 3 when there are any.
int bindingCount(const FormDocument &doc);
// The lines of the form's second-CSV binding text (none past 1000 lines).
QStringList secondDataLines(const FormDocument &doc);

class Writer {
public:
    Writer(const FormDocument &doc, const Options &options);

    // The report's text, lines ended by "\n".
    QString build();

    // Where the object stands in the form's layout, as its rows name it.
    QString positionName(const CDrawObj &object) const { return m_rows.positionName(object); }

private:
    void writeFirstSection();
    void writeControlFormSection();
    void writeFormSettingRows(bool controlVariant);
    void writeLadderRows();
    void writeStickerRows();
    void writeObjectRows();
    void writeBindingList();
    void writeSecondDataEntries();
    QString tagKindName(const QString &tag) const;
    void field(const QString &label, const QString &value);
    void row(const QString &line) { m_rows.row(line); }
    bool normal() const { return m_rows.normal(); }

    const FormDocument &m_doc;
    Options m_options;
    ObjectRows m_rows;
};

// The text as the report file holds it: CP932, CR LF line ends.
QByteArray encodeReport(const QString &text);

// The message a report that could not be written shows.
QString writeFailedMessage();

// Writes the report into `folder` (which must exist) under the kind's file
// name, whole or not at all: a failed write leaves an older report as it was.
bool writeReport(const FormDocument &doc, const Options &options, const QString &folder,
                 QString *writtenPath = nullptr);

// How a written report is shown: the report program with its report form
// and the data file (home as working folder) when it is installed in the
// home folder, else the data file through the desktop's default handler.
struct Launch {
    QString program;       // empty: open `arguments` first entry with the default handler
    QStringList arguments;
    QString workingFolder;
};
Launch launchFor(const QString &home, ReportKind kind);

// Starts a launch; the designer's starter goes through platform/launch.h,
// tests record what they are handed.
class Starter {
public:
    virtual ~Starter() = default;
    virtual bool start(const Launch &launch) = 0;
};
class SystemStarter : public Starter {
public:
    bool start(const Launch &launch) override;
};

// The designer's report run: writes the report into <home>/SpecReport
// and, when written, starts the report. The folder belongs to the
// installation (the report forms live there) and is never made here. False
// (and nothing started) when the file could not be written, a missing
// folder included.
bool runReport(const FormDocument &doc, const Options &options, const QString &home,
               Starter &starter);

} // namespace specreport
