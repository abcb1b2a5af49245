#pragma once
// The form specification report: the data files a report program lays out
// (Report.csv, ReportCsvDist.csv, ReportAdo.csv). The writer reads a form and
// changes nothing; the file is written whole or not at all.

#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class CDrawObj;
class CFont;
class FormDocument;

namespace specreport {

enum class ReportKind { Basic = 0, CsvBindings = 1, DbBindings = 2 };
enum class DetailMode { Full = 0, Normal = 1, Special = 2 };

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
// The 1-based column where a cross table's data start in its data file.
int crossTableStartColumn(const FormDocument &doc, bool sub);

class Writer;

// Row writers of the kinds whose objects are not built into this library
// yet (grid 8, table 9, chart 10, cross table 11) register here; a writer
// returns 1 when it wrote a row. Without one the object is passed over.
using ObjectRowWriter = std::function<int(Writer &, CDrawObj &)>;
void registerObjectRowWriter(int printType, ObjectRowWriter writer);

class Writer {
public:
    Writer(const FormDocument &doc, const Options &options);

    // The report's text, lines ended by "\n".
    QString build();

    // The helpers row writers share.
    void row(const QString &line) { m_lines.append(line); }
    QString prefix(const QString &kind, const QString &name, const QString &pageDisplay,
                   const CDrawObj &object) const;
    QString positionName(const CDrawObj &object) const;
    QString rectText(const CDrawObj &object) const;
    static QString rectText(const RECT &r);
    // "表示位置,Z層=%d " and the rectangle: the position row of an object.
    QString positionRow(const CDrawObj &object) const;
    bool isLocked(const CDrawObj &object) const;
    bool full() const { return m_options.mode == DetailMode::Full; }
    bool normal() const { return m_options.mode != DetailMode::Special; }
    int kindCount() const { return m_kindCount; }
    int objectIndex() const { return m_objectIndex; }
    const FormDocument &document() const { return m_doc; }

private:
    void writeFirstSection();
    void writeControlFormSection();
    void writeFormSettingRows(bool controlVariant);
    void writeLadderRows();
    void writeStickerRows();
    void writeObjectRows();
    void writeBindingList();
    void writeSecondDataEntries();
    int writeObject(CDrawObj &object);
    QString tagKindName(const QString &tag) const;
    void field(const QString &label, const QString &value);

    const FormDocument &m_doc;
    Options m_options;
    QStringList m_lines;
    int m_kindCount = 0;
    int m_objectIndex = 0;
    QString m_lastStaticText;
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
// (made when missing) and, when written, starts the report. False (and
// nothing started) when the file could not be written.
bool runReport(const FormDocument &doc, const Options &options, const QString &home,
               Starter &starter);

// "<face> %dﾎﾟｲﾝﾄ" of a font (its height in 0.1 mm as points).
QString fontText(const CFont *font);
QString faceOf(const CFont *font);
int pointSize(int height);
// The rounding name of the units of a digit setting (1 down, 2 half up, 3 up).
QString roundingName(int units);
// A text with every CR LF, CR and LF as backslash-n.
QString singleLine(QString text);

// A form's text in a report field: line breaks become backslash-n, and a
// text holding a comma or a quote is quoted with its quotes doubled.
QString fieldText(const QString &text);
// A form's text inside the report's own double quotes.
QString quotedText(const QString &text);

} // namespace specreport
