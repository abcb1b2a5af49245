// A ladder run end to end: a generated ladder form with two groups (部門 and
// 課) and two aggregating fields (the group footers' sums of 金額) over
// 100,000 records. Pagination with the aggregates is compared with feeding
// the records (target at most 0.5 times); drawing pages as output (mode 100)
// is compared with drawing the same page of the form without data in the
// design display (target at most 1.5 times). Draws go to a recording device
// that keeps nothing.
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

constexpr int kRecords = 100000;
constexpr int kDrawnPages = 200;

struct Fixture {
    QTemporaryDir dir;
    QString path;
};

Fixture &fixture()
{
    static Fixture fx = [] {
        Fixture f;
        f.path = f.dir.filePath(QStringLiteral("ladder.csv"));
        QFile file(f.path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < kRecords; ++i) {
                file.write(QStringLiteral("部門%1,課%2,品目%3,%4\n")
                               .arg(i / 2000).arg(i / 250).arg(i).arg(i % 997 * 10)
                               .toUtf8());
            }
        }
        return f;
    }();
    return fx;
}

void addText(CShowCtrl &engine, const QString &tag, RECT rect, const QString &source = {})
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_nPageDisp = 4;
    d.m_rcPrint = rect;
    d.m_strSumTags = source;
    engine.m_doc.m_objects.push_back(new CStrPrntObj(d, &engine));
}

// Page header to 30 mm, two groups of 5 mm headers and footers, rows of
// 5 mm down to 250 mm, page footer from 260 mm.
// The control draws the run with data; the design baseline is the
// designer's engine, which shows the form with its sample records.
std::unique_ptr<CShowCtrl> ladderForm(bool controlHost)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = controlHost ? 1 : 0;
    engine->OpenForm(nullptr, QString());
    LayoutSettings &l = engine->m_doc.layout;
    l.m_nSheetType = 2;
    l.m_nLadderValues = {0, 20000, 0, -4000, -4500, -25000, -26000, -1000, 0};
    for (const char *tag : {"課", "部門"}) {
        auto group = std::make_unique<CRaderGroup>();
        group->m_nHeaderHeight = -500;
        group->m_nFooterHeight = -500;
        group->m_strBreakTags[0] = QString::fromUtf8(tag);
        l.m_ladderGroups.push_back(std::move(group));
    }
    engine->LayoutLadderGroups();
    engine->AppendFont(new CFont());
    const QStringList tags{QStringLiteral("部門"), QStringLiteral("課"), QStringLiteral("品目"),
                           QStringLiteral("金額")};
    for (int i = 0; i < tags.size(); ++i)
        addText(*engine, tags[i], RECT{100 + 400 * i, -400, 480 + 400 * i, -445});
    addText(*engine, QStringLiteral("課計"), RECT{1300, -460, 1680, -495}, QStringLiteral("金額"));
    addText(*engine, QStringLiteral("部門計"), RECT{1300, -510, 1680, -545},
            QStringLiteral("金額"));
    engine->SetDistributeHeaderText(tags.join(QStringLiteral("\r\n")), {-1, -1, -1, -1},
                                    {-1, -1, -1, -1});
    engine->m_doc.data.m_strDistHeader = tags.join(QStringLiteral("\r\n"));
    return engine;
}

std::map<std::string, double> &g_seconds = BenchSeconds();

void BM_FeedAndPaginate(benchmark::State &state)
{
    auto engine = ladderForm(true);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->LoadDataFile(fixture().path);
        g_seconds["feed"] = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        engine->m_bPrinting = 1;
        engine->CountPages(nullptr, 1);
        engine->m_bPrinting = 0;
        g_seconds["paginate"] = SecondsSince(start);
    }
    state.counters["pages"] = engine->GetPageCount(0);
}
BENCHMARK(BM_FeedAndPaginate)->Unit(benchmark::kMillisecond)->Iterations(1);

void drawPages(benchmark::State &state, bool withData, const char *key)
{
    auto engine = ladderForm(withData);
    if (withData)
        engine->LoadDataFile(fixture().path);
    DrawPagesTimed(state, *engine, kDrawnPages, withData, key);
}

void BM_DrawPagesWithData(benchmark::State &state) { drawPages(state, true, "draw"); }
void BM_DrawPageBaseline(benchmark::State &state) { drawPages(state, false, "baseline"); }
BENCHMARK(BM_DrawPageBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawPagesWithData)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunRunBenchmarks(argc, argv, [](std::map<std::string, double> &seconds) {
        const double feed = seconds["feed"], paginate = seconds["paginate"];
        const double draw = seconds["draw"], baseline = seconds["baseline"];
        if (feed > 0 && paginate > 0)
            std::printf("\npagination and aggregates: %.0f records/s, feeding %.0f records/s, "
                        "ratio %.2f (target at most 0.50)\n",
                        kRecords / paginate, kRecords / feed, paginate / feed);
        if (draw > 0 && baseline > 0)
            std::printf("draw %d pages: %.0f pages/s, design baseline %.0f pages/s, ratio %.2f "
                        "(target at most 1.50)\n",
                        kDrawnPages, kDrawnPages / draw, kDrawnPages / baseline,
                        draw / baseline);
        if (draw > 0 && baseline > 0)
            ReportPageCounts("draw", "baseline");
    });
}
