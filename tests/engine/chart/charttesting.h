#pragma once
// Helpers of the chart tests: blocks read from lines, charts drawn alone on
// the recording device, and the fixture forms under tests/data/chart.

#include "engine/chart/graphblock.h"
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/testpaths.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace charttest {

inline QString dataPath(const QString &name)
{
    return testsupport::DataPath("/chart/") + name;
}

// A block reader that has read the lines (no fonts).
inline GraphBlockReader readLines(const QStringList &lines, int offsetX = 0, int offsetY = 0)
{
    GraphBlockReader reader(offsetX, offsetY, 0, [](int) { return FontRef(); });
    for (const QString &line : lines)
        reader.ReadLine(line);
    return reader;
}

// The lines of the block written for a definition, without the frame's empty lines.
inline QStringList writtenLines(const GRAPH_DATASET &data)
{
    QString out;
    WriteGraphBlock(out, data, [](const CFont *) { return 0; });
    QStringList lines = out.split(u'\n');
    lines.removeAll(QString());
    return lines;
}

// Draws charts on the recording device as output (0.1 mm, y up).
struct Drawing {
    platform::RecordingDC gdi;
    CFDC dc;
    DrawerHost host;

    Drawing()
    {
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_LOMETRIC);
        host.m_bPrinting = 1;
    }
    int draw(CGraphObj &chart)
    {
        ChartPageContext page;
        page.info.nPage = 1;
        page.info.nTotalPages = 1;
        page.page = 1;
        page.pageCount = 1;
        page.printing = 1;
        return chart.DrawChart(&dc, host, page);
    }
    QStringList calls(const QString &prefix) const { return gdi.callsStartingWith(prefix); }
};

// How many drawing calls show a text (measuring queries not counted).
inline int drawnTexts(const platform::RecordingDC &gdi, const QString &text)
{
    int n = 0;
    for (const QString &call : gdi.calls()) {
        if (!call.startsWith(QStringLiteral("Get")) && call.contains(text))
            ++n;
    }
    return n;
}

inline std::unique_ptr<CShowCtrl> openForm(const QString &form)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->m_bCheckMacrosOnOpen = 0;
    if (!engine->OpenForm(nullptr, dataPath(form)))
        return nullptr;
    return engine;
}

inline CGraphObj *chartTagged(CShowCtrl &engine, const QString &tag)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (auto *chart = dynamic_cast<CGraphObj *>(object); chart && chart->Data.Tag == tag)
            return chart;
    }
    return nullptr;
}

} // namespace charttest
