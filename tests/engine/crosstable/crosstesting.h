#pragma once
// Helpers of the cross-table tests: settings read from block lines, tables
// fed with records, and the fixture form under tests/data/crosstable.

#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace crosstest {

inline QString dataPath(const QString &name)
{
    return testsupport::DataPath("/crosstable/") + name;
}

inline CrossSettings readLines(const QStringList &lines)
{
    CrossSettings settings;
    for (const QString &line : lines)
        ReadCrossBlockLine(line, settings, 0, 0);
    return settings;
}

// A total line of `level` over the 1-based break fields, totalling the
// 0-based fields, its caption in `captionColumn`.
inline SYOUKEI totalLine(int level, std::vector<int> breaks, std::vector<int> totalled,
                         const QString &caption, int captionColumn, int kind = 0)
{
    SYOUKEI line;
    line.nLevel = level;
    for (size_t i = 0; i < breaks.size(); ++i)
        line.breakColumns[i] = breaks[i];
    for (int f : totalled)
        line.calc[size_t(f)] = 1;
    line.caption = caption;
    line.nCaptionColumn = captionColumn;
    line.nCalcKind = kind;
    return line;
}

// A table of two fixed columns and a one-column repeating group, pitch 20,
// font 35 high with SpDot 5 (row pitch 45).
inline std::unique_ptr<CClossTblObj> plainTable(CrossSettings s = CrossSettings())
{
    s.FixedColumns = s.FixedColumns ? s.FixedColumns : 2;
    s.RepeatColumns = s.RepeatColumns ? s.RepeatColumns : 1;
    s.TitleRows = s.TitleRows ? s.TitleRows : 1;
    s.WIDTH = 20;
    s.SpDot = 5;
    s.TytlHi = 100;
    s.pnt = POINT{200, -300};
    s.endline = 600;
    s.nextpnt = POINT{200, -100};
    s.nextendline = 600;
    for (int i = 0; i < 3; ++i)
        s.len[size_t(i)] = 6;
    auto t = std::make_unique<CClossTblObj>(s);
    t->host.fontHeight = [](int) { return 35; };
    return t;
}

inline void feed(CClossTblObj &t, const std::vector<std::vector<QString>> &records)
{
    for (const auto &r : records)
        t.ImportData(r.data(), int(r.size()));
    t.ComputeCross(nullptr, 0, 1);
}

inline QStringList rowTexts(const CClossTblObj &t)
{
    QStringList out;
    for (const CClossTblObj::Row &r : t.Rows) {
        QStringList cells;
        for (const QString &c : r.cells)
            cells << c;
        out << cells.join(u'|');
    }
    return out;
}

// Draws one sheet (1-based) of the table on a recording device, in form units.
inline void recordSheet(CClossTblObj &t, int sheet, platform::RecordingDC &gdi,
                        bool printing = true)
{
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    DrawerHost host;
    host.m_bPrinting = printing ? 1 : 0;
    t.Draw(&dc, host, sheet);
}

// plainTable with `s` laid out and drawn on the canvas (not printing), so
// that its frame, handles and base geometry stand where the canvas shows
// them; its edits record on `history`.
inline std::unique_ptr<CClossTblObj> canvasTable(UndoHistory &history,
                                                 CrossSettings s = CrossSettings())
{
    auto t = plainTable(s);
    t->m_undo.SetHistory(&history);
    t->FieldCount = t->s.Columns();
    t->MakeSampleRows();
    t->Layout(0);
    platform::RecordingDC gdi;
    recordSheet(*t, 1, gdi, false);
    return t;
}

inline std::unique_ptr<CShowCtrl> openFormAt(const QString &path)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->m_bCheckMacrosOnOpen = 0;
    if (!engine->OpenForm(nullptr, path))
        return nullptr;
    return engine;
}

inline std::unique_ptr<CShowCtrl> openForm(const QString &form)
{
    return openFormAt(dataPath(form));
}

// The text of a fixture form.
inline QByteArray fixtureText(const QString &form)
{
    QFile file(dataPath(form));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A form text written into `dir`, opened and run over the fixture data
// cross.csv; null when it does not open or run.
inline std::unique_ptr<CShowCtrl> runFormText(const QTemporaryDir &dir, const QByteArray &form)
{
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(form) != form.size())
        return nullptr;
    out.close();
    auto engine = openFormAt(path);
    if (!engine || !engine->LoadDataFile(dataPath(QStringLiteral("cross.csv"))))
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

// The calls an output draw of one page of the run makes.
inline QStringList recordedPage(CShowCtrl &engine, int page)
{
    platform::RecordingDC gdi;
    testsupport::RecordOutputPage(engine, page, gdi);
    return gdi.calls();
}

// Rows of one cell each, one line high; a 0 is a marker row (a forced break).
inline void addRows(CClossTblObj &t, const std::vector<int> &kinds)
{
    for (int kind : kinds) {
        CClossTblObj::Row row;
        row.marker = kind == 0;
        row.cells = {row.marker ? QString::fromUtf8(CClossTblObj::kMarkerText)
                                : QStringLiteral("x")};
        t.Rows.push_back(row);
    }
}

} // namespace crosstest
