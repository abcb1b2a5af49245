// Charts drawn at 300 dpi: a bar chart (3 series of 12 items with a legend and
// value labels), a line chart (3 series of 50 points with markers) and a
// 12-slice 3-D pie, 300 of each through CFDC, against the same shapes and
// texts (recorded once from the chart) drawn by QPainter on the same image.
// The target is at most 2 times; the ratios print at the end.

#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "platform/fontsubst.h"

#include "bench/benchmain.h"
#include "bench/benchpage.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// How many times a chart is drawn in one benchmark iteration; both ways use this count, so their
// times compare directly.
constexpr int kCharts = 300;
constexpr int kDpi = 300;
// Form units of 0.1 mm with y growing upwards, so the bottom edge is the smaller number: 180 mm
// wide and 120 mm high. It has to stay within the 2100 x 1500 units of makePage().
constexpr RECT kRect{100, -100, 1900, -1300};

const QString kFace = QStringLiteral(u"ＭＳ ゴシック");

// The font is made on first use and never deleted. The charts refer to it without owning it and
// are themselves static, so it has to stay valid until the last of them is gone.
CFont &chartFont()
{
    static CFont *font = [] {
        auto *f = new CFont;
        LOGFONT lf{};
        // A negative height asks for the character height without internal leading; under
        // MM_LOMETRIC, 35 units are 3.5 mm.
        lf.lfHeight = -35;
        const std::u16string face = kFace.toStdU16String();
        // At most 31 of the 32 places are filled; the zeroed structure supplies the terminator.
        std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), lf.lfFaceName);
        f->CreateFontIndirect(&lf);
        return f;
    }();
    return *font;
}

// Builds a chart whose data depends on the arguments alone, so every run draws the same thing.
// `series` sets the entries of Series and YValues, `items` the values in each of them and the
// number of labels.
std::unique_ptr<CGraphObj> makeChart(int kind, int series, int items, bool threeD)
{
    auto chart = std::make_unique<CGraphObj>();
    GRAPH_SETTING &s = chart->Data.Setting;
    s.GraphType = std::int16_t(kind);
    s.XScaleFont = s.YScaleFont = s.LegendFont = FontRef::Unowned(&chartFont());
    s.PastColor = -1;
    s.FrameLineWidth = 2;
    s.MainLineWidth = 1;
    s.XDataType = 1;
    s.XStrLabelDir = 1;
    s.YAuto = s.Y2Auto = s.XAuto = 1;
    s.Hanrei = 1;
    s.StrapType = 4;
    s.Disp3DType = threeD ? 1 : 0;
    s.RotateX = 30;
    s.Height3D = 20;
    // A COLORREF holds red in its low byte: 0xC04000 is red 0, green 0x40, blue 0xC0.
    static const COLORREF colours[3] = {0xC04000, 0x00A040, 0x2020D0};
    for (int i = 0; i < series; ++i) {
        SUBSIDI def;
        def.Name = QStringLiteral(u"系列%1").arg(i + 1);
        def.LineWidth = 2;
        def.LineColor = colours[i % 3];
        def.FillColor = std::int32_t(colours[i % 3]);
        // Only a line chart gets markers, a different one for each series: 2, 7 and 12 for three
        // series.
        def.Marker = std::int8_t(kind == chart::kLine ? 2 + 5 * i : 0);
        def.ValueDisp = kind == chart::kBar ? 1 : 0;
        chart->Data.Series.push_back(def);
        GRAPHDATA_ITEM run;
        run.Key = 1;
        run.Count = std::int16_t(items);
        // Scattered but repeatable values from 10 to 99. Series 1, item 3 gives (111 + 11) % 90 =
        // 32, so 42.
        for (int k = 0; k < items; ++k)
            run.Values.push_back(10 + (k * 37 + i * 11) % 90);
        chart->Data.YValues[size_t(i)].push_back(run);
    }
    for (int k = 0; k < items; ++k) {
        // The labels start again after twelve: of the line chart's 50 points, the one with k = 12
        // is labelled as month 1 once more.
        chart->Data.ItemLabels.push_back({1, QStringLiteral(u"%1月").arg(k % 12 + 1)});
        if (kind == chart::kPie) {
            GRAPH_ITEM item;
            item.FillColor = std::int32_t(0x101010 * (k % 12) + 0x4080C0);
            item.Name = QStringLiteral(u"区分%1").arg(k + 1);
            chart->Data.Items.push_back(item);
        }
    }
    // The index of the last series, not their number: 2 for three series, 0 for the pie.
    chart->MaxSeries = series - 1;
    chart->FrameRect = kRect;
    return chart;
}

// The three charts of the run.
std::vector<std::unique_ptr<CGraphObj>> &charts()
{
    // The order is the `which` of the functions below and of the benchmark cases: 0 bar, 1 line, 2
    // pie. Being local, the list is built at the first call, which main() reaches only after the
    // application object exists.
    static std::vector<std::unique_ptr<CGraphObj>> made = [] {
        std::vector<std::unique_ptr<CGraphObj>> c;
        c.push_back(makeChart(chart::kBar, 3, 12, false));
        c.push_back(makeChart(chart::kLine, 3, 50, false));
        c.push_back(makeChart(chart::kPie, 1, 12, true));
        return c;
    }();
    return made;
}

QImage makePage()
{
    QImage image(FormToPixels(2100, kDpi), FormToPixels(1500, kDpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// One recorded drawing operation of a chart, in form units (y up).
struct Op {
    // The kind fixes what `points` holds, and replay() indexes it without a check: two opposite
    // corners for Rect and Ellipse, the same two and then the two radial points for Pie, the start
    // position for Text, the vertices for Polygon and Polyline.
    enum Kind { Polygon, Polyline, Rect, Ellipse, Pie, Text } kind;
    std::vector<QPoint> points;
    QString text;
};

// Collects each "(x,y)" pair in the order written and passes over anything between them:
// "(10,-20),(30,-40)" gives two points. A list without pairs gives an empty vector.
std::vector<QPoint> numbers(const QString &list)
{
    static const QRegularExpression pair(QStringLiteral(R"(\((-?\d+),(-?\d+)\))"));
    std::vector<QPoint> out;
    auto it = pair.globalMatch(list);
    while (it.hasNext()) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return out;
}

// The shapes and texts a chart draws, recorded once.
std::vector<Op> record(int which)
{
    // No pixels are needed here: the chart draws into a device that notes its calls as text, and
    // the patterns below turn that text back into shapes.
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    charts()[size_t(which)]->DrawKind(&dc, kRect, 1);
    // Captures 2 to 5 are the corners; 6 to 9, the radial points, are there only when eight
    // numbers were written.
    static const QRegularExpression four(
        QStringLiteral(R"(^(Rectangle|Ellipse|Pie)\((-?\d+),(-?\d+),(-?\d+),(-?\d+)(?:,(-?\d+),(-?\d+),(-?\d+),(-?\d+))?\))"));
    // Arguments between the position and the quoted string are skipped, and a quote after a
    // backslash does not end the string.
    static const QRegularExpression text(
        QStringLiteral(R"(^(?:Ext)?TextOut\((-?\d+),(-?\d+),(?:[^"]*,)?"((?:[^"\\]|\\.)*)\")"));
    std::vector<Op> ops;
    for (const QString &call : gdi.calls()) {
        if (call.startsWith(QStringLiteral("Polygon(")))
            ops.push_back({Op::Polygon, numbers(call.mid(8)), {}});
        else if (call.startsWith(QStringLiteral("Polyline(")))
            ops.push_back({Op::Polyline, numbers(call.mid(9)), {}});
        else if (const auto m = four.match(call); m.hasMatch()) {
            std::vector<QPoint> p;
            // The last captured index is 5 for four numbers and 9 for eight, so this makes two
            // points or four.
            for (int i = 2; i + 1 <= m.lastCapturedIndex(); i += 2)
                p.emplace_back(m.captured(i).toInt(), m.captured(i + 1).toInt());
            const QString name = m.captured(1);
            ops.push_back({name == u"Rectangle" ? Op::Rect : name == u"Ellipse" ? Op::Ellipse : Op::Pie,
                           p, {}});
        } else if (const auto t = text.match(call); t.hasMatch()) {
            ops.push_back({Op::Text, {QPoint(t.captured(1).toInt(), t.captured(2).toInt())},
                           t.captured(3)});
        } else if (qEnvironmentVariableIsSet("BENCH_CHART_UNREPLAYED")) {
            // Calls that fit no pattern are left out of the replay. With the variable set, the
            // start of each is printed, to see what the direct drawing does not repeat.
            std::fprintf(stderr, "%s\n", qPrintable(call.left(60)));
        }
    }
    return ops;
}

const std::vector<Op> &recorded(int which)
{
    // The first call records all three charts, whichever is asked for; later calls return the kept
    // lists, so the references stay valid.
    static std::vector<Op> lists[3] = {record(0), record(1), record(2)};
    return lists[which];
}

// Draws the recorded list 300 times with one font, one pen and one fill colour; the chart's own
// colours and pens are not carried over. The coordinates are ready in the list, whereas the CFDC
// way runs the chart's DrawKind each time.
void replay(QImage &image, benchmark::State &state, int which)
{
    const std::vector<Op> &ops = recorded(which);
    const double scale = kDpi / 254.0;
    const QFont font = BaselineFont(kFace, kDpi);
    auto pt = [](const QPoint &p) { return FormPointOnImage(p.x(), p.y(), kDpi); };
    const QBrush fill(QColor(0x40, 0x80, 0xC0));
    for (int i = 0; i < kCharts; ++i) {
        ClearUntimed(state, image);
        // Opened after the page has been cleared and ended with each round, so no painter is
        // active on the image while it is cleared.
        QPainter painter(&image);
        // As the device draws: aliased shapes, smoothed text, pens of 0.1 mm.
        UseDeviceRenderHints(painter);
        painter.setFont(font);
        // 300 / 254 is 1.18 pixels for 0.1 mm, floored to 1; the lower bound keeps the pen at one
        // pixel at smaller resolutions.
        painter.setPen(QPen(Qt::black, std::max(1.0, std::floor(scale))));
        QPolygonF poly;
        for (const Op &op : ops) {
            poly.clear();
            for (const QPoint &p : op.points)
                poly << pt(p);
            switch (op.kind) {
            case Op::Polygon:
                painter.setBrush(fill);
                painter.drawPolygon(poly);
                break;
            case Op::Polyline: painter.drawPolyline(poly); break;
            case Op::Rect:
                painter.setBrush(fill);
                // The recorded corners may come in either order, and y changes direction on the
                // image; normalizing keeps width and height positive.
                painter.drawRect(QRectF(poly[0], poly[1]).normalized());
                break;
            case Op::Ellipse:
                painter.setBrush(fill);
                painter.drawEllipse(QRectF(poly[0], poly[1]).normalized());
                break;
            case Op::Pie: {
                const QRectF r = QRectF(poly[0], poly[1]).normalized();
                const QPointF c = r.center();
                // Image y grows downwards, so it is subtracted from the centre's to give the
                // counter-clockwise angles drawPie expects. A point as far right of the centre as
                // above it gives 45 degrees.
                const double a1 = std::atan2(c.y() - poly[2].y(), poly[2].x() - c.x()) * 180 / M_PI;
                const double a2 = std::atan2(c.y() - poly[3].y(), poly[3].x() - c.x()) * 180 / M_PI;
                double span = a2 - a1;
                // Both angles lie within -180 to 180, so one full turn is enough to make the span
                // positive: from 170 to -170 is -340, which becomes 20. Equal angles become a
                // whole turn.
                if (span <= 0)
                    span += 360;
                painter.setBrush(fill);
                // drawPie counts in sixteenths of a degree: a span of 20 degrees is passed as 320.
                painter.drawPie(r, int(a1 * 16), int(span * 16));
                break;
            }
            case Op::Text: painter.drawText(poly[0], op.text); break;
            }
        }
    }
}

// One chart kind 300 times, through CFDC or replayed on QPainter.
void BM_Charts(benchmark::State &state, int which, bool direct)
{
    QImage image = makePage();
    if (direct) {
        for (auto _ : state)
            replay(image, state, which);
    } else {
        // The page number is not used: each page gets the same chart in the same rectangle that
        // record() used.
        DrawPagesThroughCfdc(state, image, kDpi, kCharts, [&](CFDC &dc, int) {
            charts()[size_t(which)]->DrawKind(&dc, kRect, 1);
        });
    }
    // The count is per iteration, and the library multiplies it by the iterations before dividing
    // by the time: 300 charts in 600 ms are 500 charts/s.
    state.counters["charts/s"] =
        benchmark::Counter(kCharts, benchmark::Counter::kIsIterationInvariantRate);
}
// The case names, joined to the function as "BM_Charts/BarThroughCfdc", are what the reporter
// looks up; a case renamed here has to be renamed there too.
BENCHMARK_CAPTURE(BM_Charts, BarThroughCfdc, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Charts, BarDirectQPainter, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Charts, LineThroughCfdc, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Charts, LineDirectQPainter, 1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Charts, Pie3DThroughCfdc, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Charts, Pie3DDirectQPainter, 2, true)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the three ratios and the shapes replayed.
class ChartRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const char *names[3] = {"bar", "line", "3-D pie"};
        const char *cfdc[3] = {"BM_Charts/BarThroughCfdc", "BM_Charts/LineThroughCfdc",
                               "BM_Charts/Pie3DThroughCfdc"};
        const char *direct[3] = {"BM_Charts/BarDirectQPainter", "BM_Charts/LineDirectQPainter",
                                 "BM_Charts/Pie3DDirectQPainter"};
        for (int i = 0; i < 3; ++i) {
            // The operation count shows how much work the direct side repeats; asking for it
            // records the charts if no direct case has run.
            std::printf("%s charts through CFDC / direct QPainter (%zu recorded operations): "
                        "%.2fx (median; target at most 2x)\n",
                        names[i], recorded(i).size(), medianRatio(cfdc[i], direct[i]));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    return RunBenchmarksWith<ChartRatioReporter>(argc, argv, 2.0);
}
