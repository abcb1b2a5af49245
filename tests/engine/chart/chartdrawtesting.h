/*
 * Sets up a chart with plain settings, has the renderer for its type draw it straight onto a
 * recording device, and turns the recorded call texts back into numbers and strings that a test
 * can compare. A test makes a Rig, adjusts the settings, adds series and runs of values, calls
 * draw, and then asks for shapes or texts. The readers parse the log anew at each call, and draw
 * clears it first, so they show the latest drawing only.
 */
#pragma once
// A chart drawn alone on the recording device, and readers of the recorded
// shapes and texts.

#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "platform/dc/recordingdc.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace charttest {

// Collects every "(x,y)" pair in order and skips whatever lies between: "(10,-20),(30,40)" gives
// two points, and text without pairs gives an empty list.
inline std::vector<POINT> parsePoints(const QString &list)
{
    static const QRegularExpression point(QStringLiteral(R"(\((-?\d+),(-?\d+)\))"));
    std::vector<POINT> out;
    auto it = point.globalMatch(list);
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back(POINT{m.captured(1).toInt(), m.captured(2).toInt()});
    }
    return out;
}

struct Text {
    int x = 0, y = 0;
    QString text;
};

struct Rig {
    platform::RecordingDC gdi;
    CFDC dc;
    CGraphObj chart;
    CFont font;

    Rig()
    {
        dc.AttachDC(&gdi);
        // In this mode a unit is 0.1 mm and y grows upwards, so a rectangle's top is normally
        // greater than its bottom. The font height of 30 below is therefore 3 mm.
        dc.SetMapMode(MM_LOMETRIC);
        LOGFONT lf{};
        lf.lfHeight = -30;
        font.CreateFontIndirect(&lf);
        GRAPH_SETTING &s = chart.Data.Setting;
        // The three settings borrow the font held by this Rig, so the chart data must not be used
        // after the Rig is gone.
        s.XScaleFont = s.YScaleFont = s.LegendFont = FontRef::Unowned(&font);
        s.PastColor = -1;
        s.FrameLineWidth = 1;
        s.MainLineWidth = 1;
        s.XDataType = 1;
        s.YAuto = s.Y2Auto = s.XAuto = 1;
    }

    GRAPH_SETTING &settings() { return chart.Data.Setting; }

    // The result refers to the element inside Series, so finish changing it before adding another
    // series. Values are added separately with addRun.
    SUBSIDI &addSeries(const QString &name, int fillColour = 0xFF)
    {
        SUBSIDI s;
        s.Name = name;
        s.LineWidth = 1;
        s.FillColor = fillColour;
        chart.Data.Series.push_back(s);
        return chart.Data.Series.back();
    }

    // The series number is a zero-based index used unchecked, and an empty optional stands for a
    // place without a value. The key has to agree with the one given to draw; both default to 1.
    // Further runs for a series are appended.
    void addRun(int series, const std::vector<std::optional<double>> &values, int key = 1,
                bool x = false)
    {
        GRAPHDATA_ITEM run;
        run.Key = key;
        run.Count = std::int16_t(values.size());
        run.Values = values;
        (x ? chart.Data.XValues : chart.Data.YValues)[size_t(series)].push_back(run);
        // MaxSeries holds the highest index with Y values, not a count: runs for series 0 and 2
        // raise it to 2. X runs leave it alone.
        if (!x)
            chart.MaxSeries = std::max(chart.MaxSeries, series);
    }

    void draw(const RECT &rect, int key = 1)
    {
        gdi.clear();
        chart.FrameRect = rect;
        switch (chart.Data.Setting.GraphType) {
        case chart::kLine:
        case chart::kPareto:
            // Set on each drawing, so a line chart drawn after a Pareto chart on the same Rig does
            // not stay in Pareto mode.
            chart.LineRenderer.ParetoMode = chart.Data.Setting.GraphType == chart::kPareto;
            chart.LineRenderer.Draw(&dc, rect, key);
            break;
        case chart::kHBar:
        case chart::kStackedHBar: chart.HBarRenderer.Draw(&dc, rect, key); break;
        case chart::kRadar: chart.RadarRenderer.Draw(&dc, rect, key); break;
        case chart::kStock: chart.StockRenderer.Draw(&dc, rect, key); break;
        // Any type not named above is drawn by the bar renderer, so a type with its own renderer
        // needs its own case.
        default: chart.BarRenderer.Draw(&dc, rect, key); break;
        }
    }

    std::vector<std::vector<POINT>> shapes(const QString &call) const
    {
        std::vector<std::vector<POINT>> out;
        // The bracket makes the whole call name match, so a longer name with the same beginning is
        // not taken.
        const QString prefix = call + QStringLiteral("(");
        for (const QString &line : gdi.calls()) {
            if (line.startsWith(prefix))
                out.push_back(parsePoints(line.mid(prefix.size())));
        }
        return out;
    }
    std::vector<std::vector<POINT>> polygons() const { return shapes(QStringLiteral("Polygon")); }
    // Two-point polylines: lines.
    std::vector<std::vector<POINT>> lines() const
    {
        std::vector<std::vector<POINT>> out;
        for (auto &p : shapes(QStringLiteral("Polyline"))) {
            if (p.size() == 2)
                out.push_back(p);
        }
        return out;
    }
    std::vector<std::array<int, 4>> rectangles() const
    {
        static const QRegularExpression call(
            QStringLiteral(R"(^Rectangle\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))"));
        std::vector<std::array<int, 4>> out;
        for (const QString &line : gdi.calls()) {
            const auto m = call.match(line);
            if (m.hasMatch())
                out.push_back({m.captured(1).toInt(), m.captured(2).toInt(),
                               m.captured(3).toInt(), m.captured(4).toInt()});
        }
        return out;
    }
    std::vector<Text> texts() const
    {
        // The optional group passes over arguments between the position and the text, and an
        // escaped quote does not end the text. The backslash before the last quote keeps the
        // bracket and quote from closing the raw string early. Escapes stay in the captured text
        // as recorded.
        static const QRegularExpression call(
            QStringLiteral(R"(^(?:Ext)?TextOut\((-?\d+),(-?\d+),(?:[^"]*,)?"((?:[^"\\]|\\.)*)\")"));
        std::vector<Text> out;
        for (const QString &line : gdi.calls()) {
            const auto m = call.match(line);
            if (m.hasMatch())
                out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
        }
        return out;
    }
    // Compares with the whole text of a single call, so a label drawn in several pieces is not
    // found by its full wording.
    bool drewText(const QString &text) const
    {
        for (const Text &t : texts()) {
            if (t.text == text)
                return true;
        }
        return false;
    }
};

} // namespace charttest
