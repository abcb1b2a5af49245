#pragma once
// The rows an object gives the form's specification report (Report.csv):
// each kind's descriptor turns its object into finished row texts through
// `ObjectRows`, which knows the report's detail mode, the object's place and
// the report's text conventions. The report file itself is written above
// the engine; the rows are plain text here.

#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

class CDrawObj;
class CFont;
class FormDocument;

namespace specreport {

enum class DetailMode { Full = 0, Normal = 1, Special = 2 };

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
// The name at `index`, or empty outside the list.
QString nameAt(const QStringList &names, int index);
// A title with its two-character line breaks as "・".
QString titleText(QString text);
// The name of an object's page display mode (0 top page only ... 8).
QString pageDisplayName(int mode);

// The report's rows of the objects, one object at a time, with what the
// rows of an object depend on besides the object itself.
class ObjectRows {
public:
    ObjectRows(const FormDocument &doc, DetailMode mode);

    // Starts a new kind: its count and the place in the list start again.
    void startKind();
    // Starts another list of objects (the hidden data objects keep their own).
    void startList() { m_objectIndex = 0; }
    // Counts the next object of the list, reported or not (its Z layer).
    void nextObject() { ++m_objectIndex; }
    // Counts an object that wrote its rows.
    void countObject() { ++m_kindCount; }

    void row(const QString &line) { m_lines.append(line); }
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    QString prefix(const QString &kind, const QString &name, const QString &pageDisplay,
                   const CDrawObj &object) const;
    // Where the object stands in the form's layout: against the table on a
    // list form, its band on a ladder form.
    QString positionName(const CDrawObj &object) const;
    QString rectText(const CDrawObj &object) const;
    static QString rectText(const RECT &r);
    // "表示位置,Z層=%d " and the rectangle: the position row of an object.
    QString positionRow(const CDrawObj &object) const;
    bool isLocked(const CDrawObj &object) const;
    bool full() const { return m_mode == DetailMode::Full; }
    bool normal() const { return m_mode != DetailMode::Special; }
    int kindCount() const { return m_kindCount; }
    int objectIndex() const { return m_objectIndex; }
    const FormDocument &document() const { return m_doc; }
    // The name the last static text was reported under: a static text with
    // the same text is told apart by a trailing space.
    QString &lastStaticText() { return m_lastStaticText; }

private:
    const FormDocument &m_doc;
    DetailMode m_mode;
    QStringList m_lines;
    int m_kindCount = 0;
    int m_objectIndex = 0;
    QString m_lastStaticText;
};

// Writes an object's rows; with none, in the full and normal modes, the
// prefix `alone` stands as the object's row. 1 when a row was written.
int finishRows(ObjectRows &w, QStringList rows, const QString &alone);

// The report rows of an object of one of the form model's own print-object
// classes (page numbers, lines, free lines, static texts, text fields,
// barcodes, images, stamps); 1 when the object counts as reported.
template <class T>
int simpleReportRows(const CDrawObj &object, ObjectRows &w);
// The rows of a hidden data object (in the full and normal modes only).
int dataReportRows(const CDrawObj &object, ObjectRows &w);

} // namespace specreport
