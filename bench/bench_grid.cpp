// Grids in a run: 100,000 rows of 8 columns (two number pictures and a date)
// fed into 1,000 groups through the cell evaluation, against the same
// formatting done directly; and 100 pages of an 8 x 30 grid drawn at 300 dpi
// through CFDC, against the same texts and lines drawn by QPainter on the
// same image. The target is at most 2 times each; the ratios print at the end.

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printinfo.h"
#include "platform/fontsubst.h"

#include "bench/benchmain.h"
#include "bench/benchpage.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The page benchmarks take their rows from the front of the same records as the cell benchmarks,
// so kPages * kPageRows (3,000) must not exceed kRows. kRows should also stay a multiple of
// kGroups, since the group of a row is found by dividing its index by kRows / kGroups, here 100.
constexpr int kRows = 100000;
constexpr int kGroups = 1000;
constexpr int kColumns = 8;
constexpr int kPages = 100;
constexpr int kPageRows = 30;
constexpr int kDpi = 300;

const QString kFace = QStringLiteral(u"ＭＳ ゴシック");

// Each record follows from its index alone, so every run formats the same texts. Row 0 gives
// "1000.5" in column 2 and "20240101" in column 4. The day comes from i % 28 + 1, which is a valid
// day in every month, and i * 37 stays below 3.7 million, well inside an int.
std::vector<std::vector<QString>> makeRecords()
{
    std::vector<std::vector<QString>> records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        records.push_back({QStringLiteral(u"品目%1").arg(i % 977), QString::number(i % 50 + 1),
                           QString::number(1000 + i % 9000) + QStringLiteral(".5"),
                           QString::number(i * 37 % 1000000),
                           QStringLiteral("2024%1%2")
                               .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                           QStringLiteral("A"), QStringLiteral(u"備考"), QString::number(i)});
    }
    return records;
}

// Built on the first call and kept. The cell benchmarks call it ahead of their timed loop, so
// making the 100,000 records is not measured.
const std::vector<std::vector<QString>> &records()
{
    static const auto made = makeRecords();
    return made;
}

// `rows` is 0 for the cell feed and 30 for the paged grid. BM_GridPagesDirectQPainter repeats the
// width of 20, the title height of 65 and the top of -100 as its own constants, so a change here
// has to be made there too.
GRIDDEFAULT gridDefinition(int rows)
{
    GRIDDEFAULT d;
    d.Tag = QStringLiteral("G");
    d.colmCnt = kColumns;
    d.Rows = rows;
    d.CurRows = rows;
    d.len = {};
    for (int i = 0; i < kColumns; ++i)
        d.len[size_t(i)] = 10;
    d.WIDTH = 20;
    d.SpDot = 5;
    d.TytlHi = 65;
    d.Color.fill(0);
    d.pnt = POINT{100, -100};
    d.DATAKAIPG = 1;
    d.PRINTPAGE = 3;  // every page
    // BM_DirectFormatting writes out these three pictures again for columns 2, 3 and 4. Both sides
    // must keep the same ones or the ratio compares different work.
    d.Cntrol = {{2, 1, 2, 0, 0, QStringLiteral("###,###.##")},
                {3, 1, 0, 0, 0, QStringLiteral("###,###,###")},
                {4, 2, 0, 0, 0, QStringLiteral("yyyy/mm/dd")}};
    for (int i = 0; i < kColumns; ++i)
        d.titles[size_t(i)] = QStringLiteral(u"列%1").arg(i + 1);
    return d;
}

void BM_GridCells(benchmark::State &state)
{
    const auto &input = records();
    for (auto _ : state) {
        // A new grid for each iteration, so that groups from the last pass do not pile up. Its
        // construction and destruction are timed, as are those of the vectors in the direct
        // version.
        CGridObj grid(gridDefinition(0), nullptr);
        GridFeedState run;
        const int perGroup = kRows / kGroups;
        for (int i = 0; i < kRows; ++i) {
            // Rows 0 to 99 get position 0, rows 100 to 199 position 1, and so on up to 999.
            run.recordPosition = i / perGroup;
            grid.EvaluateCells(input[size_t(i)], run, 0, 0, -1, nullptr);
        }
        benchmark::DoNotOptimize(grid.DataGroups.size());
    }
    // One iteration counts 800,000 cells. The library multiplies this by the iterations and
    // divides by the time, so a pass of 400 ms shows as 2 million cells a second.
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kColumns,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GridCells)->Unit(benchmark::kMillisecond);

void BM_DirectFormatting(benchmark::State &state)
{
    const auto &input = records();
    for (auto _ : state) {
        std::vector<std::vector<std::vector<QString>>> groups(kGroups);
        std::vector<std::array<double, kColumns>> sums(kGroups);
        const int perGroup = kRows / kGroups;
        for (int i = 0; i < kRows; ++i) {
            const std::vector<QString> &in = input[size_t(i)];
            // A copy, because the records are shared by all iterations and the pictures overwrite
            // three of the cells.
            std::vector<QString> row(in);
            row[2] = FormatNumberUsing(RoundByMode(TextToNumber(in[2]), 0, 2),
                                       QStringLiteral("###,###.##"));
            row[3] = FormatNumberUsing(TextToNumber(in[3]), QStringLiteral("###,###,###"));
            row[4] = FormatDateText(in[4], QStringLiteral("yyyy/mm/dd"));
            // The totals are read from the cells after formatting, so each number is parsed back
            // from its displayed text. This has to come before the row is moved into its group,
            // which leaves it empty.
            auto &sum = sums[size_t(i / perGroup)];
            for (int c = 0; c < kColumns; ++c)
                sum[size_t(c)] += TextToNumber(row[size_t(c)]);
            groups[size_t(i / perGroup)].push_back(std::move(row));
        }
        benchmark::DoNotOptimize(groups.size());
    }
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kColumns,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirectFormatting)->Unit(benchmark::kMillisecond);

// A grid holding 100 groups of 30 rows, one per page.
CGridObj &pagedGrid()
{
    // Filled once and never deleted, so both page benchmarks draw the same stored texts and the
    // grid lives until the process ends.
    static CGridObj *grid = [] {
        auto *g = new CGridObj(gridDefinition(kPageRows), nullptr);
        GridFeedState run;
        for (int p = 0; p < kPages; ++p) {
            for (int r = 0; r < kPageRows; ++r) {
                run.recordPosition = p;
                // Page index p takes records p * 30 to p * 30 + 29, so the second page starts at
                // record 30 and the last ends at 2,999.
                g->EvaluateCells(records()[size_t(p * kPageRows + r)], run, 0, 0, -1, nullptr);
            }
        }
        g->m_bDataReceived = 1;
        return g;
    }();
    return *grid;
}

void BM_GridPagesThroughCfdc(benchmark::State &state)
{
    // Fetched before the pages are drawn, so evaluating the 3,000 rows is not part of the drawing
    // time.
    CGridObj &grid = pagedGrid();
    QImage image = MakeA4Image(kDpi);
    DrawerHost host;
    host.m_bPrinting = 1;
    DrawPagesThroughCfdc(state, image, kDpi, kPages, [&](CFDC &dc, int page) {
        PrintInfo info;
        info.nPage = page;
        info.nTotalPages = kPages;
        grid.Draw(&dc, info, host, 0);
    });
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_GridPagesThroughCfdc)->Unit(benchmark::kMillisecond);

void BM_GridPagesDirectQPainter(benchmark::State &state)
{
    CGridObj &grid = pagedGrid();
    QImage image = MakeA4Image(kDpi);
    // Form units are tenths of a millimetre, 254 to the inch. At 300 dpi one unit is about 1.18
    // pixels, and the pen of 2 units about 2.4.
    const double scale = kDpi / 254.0;
    const QFont font = BaselineFont(kFace, kDpi);
    // A column is 11 pitches wide: 10 characters of 20 units and half a pitch of margin on each
    // side. That makes 220 units a column and 1,760 for the grid.
    const int pitch = 20, rowPitch = 45, left = 90, top = -100, width = kColumns * 11 * pitch;
    auto pt = [](int x, int y) { return FormPointOnImage(x, y, kDpi); };
    for (auto _ : state) {
        for (int p = 1; p <= kPages; ++p) {
            ClearUntimed(state, image);
            // One painter for each page, so its start and end are paid 100 times.
            QPainter painter(&image);
            UseDeviceRenderHints(painter);
            painter.setFont(font);
            painter.setPen(QPen(Qt::black, 2 * scale));
            // Form y values fall towards the foot of the page: -100 - 65 - 30 * 45 puts the bottom
            // edge at -1515.
            const int bottom = top - 65 - kPageRows * rowPitch;
            painter.drawRect(QRectF(pt(left, top), pt(left + width, bottom)));
            // Only the seven inner lines, the first at x = 310; the rectangle has already drawn
            // the outer two.
            for (int c = 1; c < kColumns; ++c)
                painter.drawLine(pt(left + c * 11 * pitch, top), pt(left + c * 11 * pitch, bottom));
            // Pages count from 1 and groups from 0.
            const auto &group = grid.DataGroups[size_t(p - 1)];
            for (int c = 0; c < kColumns; ++c)
                painter.drawText(QRectF(pt(left + c * 11 * pitch, top),
                                        pt(left + (c + 1) * 11 * pitch, top - 65)),
                                 Qt::AlignCenter, grid.d.titles[size_t(c)]);
            // Row 0 spans -165 to -210. The line under row 29 falls at -1515, on the lower edge of
            // the frame.
            for (int r = 0; r < kPageRows; ++r) {
                const int y = top - 65 - r * rowPitch;
                painter.drawLine(pt(left, y - rowPitch), pt(left + width, y - rowPitch));
                for (int c = 0; c < kColumns; ++c)
                    painter.drawText(QRectF(pt(left + c * 11 * pitch + 10, y),
                                            pt(left + (c + 1) * 11 * pitch - 10, y - rowPitch)),
                                     Qt::AlignLeft | Qt::AlignVCenter,
                                     group.rows[size_t(r)][size_t(c)]);
            }
        }
    }
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_GridPagesDirectQPainter)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the two ratios.
class GridRatioReporter : public RatioReporter
{
public:
    // The ratios look the benchmarks up by name, so renaming one of the functions means changing
    // its string here.
    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("cell evaluation / direct formatting: %.2fx (median; target at most 2x)\n",
                    medianRatio("BM_GridCells", "BM_DirectFormatting"));
        std::printf("grid pages through CFDC / direct QPainter: %.2fx (median; target at most "
                    "2x)\n", medianRatio("BM_GridPagesThroughCfdc", "BM_GridPagesDirectQPainter"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    // Qt needs the application object before fonts are used and text is painted, so it is made
    // before any benchmark runs and outlives them all.
    QGuiApplication app(argc, argv);
    return RunBenchmarksWith<GridRatioReporter>(argc, argv, 2.0);
}
