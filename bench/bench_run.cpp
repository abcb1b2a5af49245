// A sticker run end to end: a generated 3 x 8 sticker form (six bound text
// fields, a frame and a static text per cell) over 24,000 records. Feeding and
// counting are compared with the data reader alone over the same file (a
// counting engine); drawing the 1,000 sheets as output (mode 100) is compared
// with the same sheet drawn 1,000 times without data (the design display).
// Both draws go to a recording device that measures text with fixed metrics
// and keeps nothing, so the engine's own work is measured. Targets: drawing
// with data at most 1.5 times the baseline, feeding at most 2 times the read.
#include "engine/data/datafilereader.h"
#include "engine/data/nulldataengine.h"
#include "engine/device/fdc.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

#include "benchrun.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kRecords = 24000;
constexpr int kCols = 3;
constexpr int kRows = 8;
constexpr int kSheets = kRecords / (kCols * kRows);
const QStringList kTags{QStringLiteral("郵便番号"), QStringLiteral("住所1"), QStringLiteral("住所2"),
                        QStringLiteral("会社名"), QStringLiteral("氏名"), QStringLiteral("番号")};

struct Fixture {
    QTemporaryDir dir;
    QString path;
};

Fixture &fixture()
{
    static Fixture fx = [] {
        Fixture f;
        f.path = f.dir.filePath(QStringLiteral("labels.csv"));
        QFile file(f.path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < kRecords; ++i) {
                file.write(QStringLiteral("%1-%2,東京都千代田区丸の内%3丁目,サンプルビル%4階,"
                                          "株式会社サンプル商事,山田 太郎 様,%5\n")
                               .arg(100 + i % 900).arg(1000 + i % 9000).arg(i % 9 + 1)
                               .arg(i % 30 + 1).arg(i)
                               .toUtf8());
            }
        }
        return f;
    }();
    return fx;
}

// The control draws the run with data; the design baseline is the
// designer's engine, which shows the form with its sample records.
std::unique_ptr<CShowCtrl> stickerForm(bool controlHost)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = controlHost ? 1 : 0;
    engine->OpenForm(nullptr, QString());
    LayoutSettings &l = engine->m_doc.layout;
    l.m_nSheetType = 1;
    l.m_nStickerCols = kCols;
    l.m_nStickerRows = kRows;
    l.m_nStickerWidth = 7000;
    l.m_nStickerHeight = -3700;
    engine->AppendFont(new CFont());
    LINE_PRNT_DATA frame;
    frame.m_nShape = 1;
    frame.m_nPageDisp = 4;
    frame.m_rcPrint = RECT{20, -20, 680, -350};
    frame.m_nLineWidth = 1;
    frame.m_crFill = 0xFFFFFFFFu;
    frame.m_crPattern = 0xFFFFFFFFu;
    engine->m_doc.m_objects.push_back(new CLinePrntObj(frame, engine.get()));
    STATIC_PRNT_DATA title;
    title.m_nPageDisp = 4;
    title.m_rcPrint = RECT{400, -40, 660, -80};
    title.m_strText = QStringLiteral("お届け先");
    engine->m_doc.m_objects.push_back(new CStaticPrntObj(title, engine.get()));
    for (int i = 0; i < kTags.size(); ++i) {
        STR_PRNT_DATA d;
        d.m_strTag = kTags[i];
        d.m_nPageDisp = 4;
        d.m_rcPrint = RECT{40, -60 - 45 * i, 640, -100 - 45 * i};
        engine->m_doc.m_objects.push_back(new CStrPrntObj(d, engine.get()));
    }
    engine->SetDistributeHeaderText(kTags.join(QStringLiteral("\r\n")), {-1, -1, -1, -1},
                                    {-1, -1, -1, -1});
    engine->m_doc.data.m_strDistHeader = kTags.join(QStringLiteral("\r\n"));
    return engine;
}

std::map<std::string, double> &g_seconds = BenchSeconds();

void BM_ReadOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        NullDataEngine engine;
        engine.settings.hasDistributeHeader = true;
        CTestDataDlg reader(engine);
        reader.ReadDataFile(0, fixture().path);
        KeepSeconds("read", SecondsSince(start));
        benchmark::DoNotOptimize(engine.records);
    }
    state.counters["records/s"] = kRecords / g_seconds["read"];
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FeedAndCount(benchmark::State &state)
{
    auto engine = stickerForm(true);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine->LoadDataFile(fixture().path);
        engine->CountPages(nullptr, 1);
        KeepSeconds("feed", SecondsSince(start));
    }
    if (engine->GetPageCount(0) != kSheets)
        state.SkipWithError("the run does not have one sheet per 24 records");
    state.counters["records/s"] = kRecords / g_seconds["feed"];
}
BENCHMARK(BM_FeedAndCount)->Unit(benchmark::kMillisecond)->Iterations(1);

void drawSheets(benchmark::State &state, bool withData, const char *key)
{
    auto engine = stickerForm(withData);
    if (withData)
        engine->LoadDataFile(fixture().path);
    DrawPagesTimed(state, *engine, kSheets, withData, key);
}

void BM_DrawSheetsWithData(benchmark::State &state) { drawSheets(state, true, "draw"); }
void BM_DrawSheetBaseline(benchmark::State &state) { drawSheets(state, false, "baseline"); }
BENCHMARK(BM_DrawSheetBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawSheetsWithData)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunRunBenchmarks(argc, argv, [](std::map<std::string, double> &seconds) {
        // Ratios are medians over --benchmark_repetitions (one run without).
        const double read = seconds["read"], feed = seconds["feed"];
        const double draw = seconds["draw"], baseline = seconds["baseline"];
        if (read > 0 && feed > 0)
            std::printf("\nfeed and count: %.0f records/s, read alone %.0f records/s, ratio "
                        "%.2f (median; target at most 2.00)\n",
                        kRecords / feed, kRecords / read, MedianRatio("feed", "read"));
        if (draw > 0 && baseline > 0)
            std::printf("draw %d sheets: %.0f pages/s, design baseline %.0f pages/s, ratio "
                        "%.2f (median; target at most 1.50)\n",
                        kSheets, kSheets / draw, kSheets / baseline,
                        MedianRatio("draw", "baseline"));
        if (draw > 0 && baseline > 0)
            ReportPageCounts("draw", "baseline");
    });
}
