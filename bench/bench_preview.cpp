// Page 1 of a generated A4 form of 500 objects (static texts, lines and
// rectangles) painted by the control's preview at 100 %, against the same
// page drawn through CFDC onto a QImage of the same size with the same
// mapping, in the same run. The preview adds its desk, paper and widget
// paint; the target is at most 1.15 times the bare drawing.

#include "control/core/tavrinx7.h"
#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/tavrinxwidget.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kObjects = 500;

// "ＭＳ ゴシック" in Shift-JIS: plain form files are Shift-JIS text.
const char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

QByteArray generatedForm()
{
    QRandomGenerator random(20261214);
    QByteArray statics, lines;
    for (int i = 0; i < kObjects; ++i) {
        const int x = random.bounded(0, 1800), y = -random.bounded(0, 2700);
        const int w = random.bounded(80, 400), h = random.bounded(50, 200);
        switch (i % 5) {
        case 0:
        case 1:
            statics += QByteArray("\"Item ") + QByteArray::number(i) + " 128,000\","
                + QByteArray::number(x) + ',' + QByteArray::number(y) + ','
                + QByteArray::number(x + 400) + ',' + QByteArray::number(y - 60)
                + ",0,0,0,0,0,0,4,0\n";
            break;
        case 2:
        case 3:
            // Lines, horizontal or slanted.
            lines += QByteArray::number(x) + ',' + QByteArray::number(y) + ','
                + QByteArray::number(x + w) + ','
                + QByteArray::number(random.bounded(2) ? y : y - h) + ",0,0,"
                + QByteArray::number(1 + random.bounded(3)) + ",4\n";
            break;
        default:
            lines += QByteArray::number(x) + ',' + QByteArray::number(y) + ','
                + QByteArray::number(x + w) + ',' + QByteArray::number(y - h) + ",1,0,1,4\n";
            break;
        }
    }
    return QByteArray("@EditorVer\n8,0,0,0\n\n@PaperSize\nA4,0,2970,2100,0\n\n@Font\n\"")
        + kGothic + "\",35\n\n@Line\n" + lines + "\n@Static\n" + statics;
}

// A control showing page 1 of the generated form at 100 %, the whole page
// inside its preview.
struct PreviewPage {
    QTemporaryDir folder;
    WidgetDialogs dialogs;
    std::unique_ptr<TavrinXWidget> widget;
    bool ready = false;

    PreviewPage()
    {
        QFile form(folder.filePath(QStringLiteral("bench.txt")));
        if (!form.open(QIODevice::WriteOnly) || form.write(generatedForm()) < 0)
            return;
        form.close();
        widget = std::make_unique<TavrinXWidget>(&dialogs);
        widget->resize(840, 1200);
        QSignalSpy shown(widget.get(), &TavrinXWidget::firstPageShown);
        TavrinX7 &control = widget->control();
        control.Invoke(QStringLiteral("SetHomePath"), {folder.path()});
        control.Invoke(QStringLiteral("open"), {QStringLiteral("bench.txt")});
        control.Invoke(QStringLiteral("printReport"), {QStringLiteral("0")});
        widget->show();
        ready = shown.wait(30000);
        widget->preview()->SetZoom(100);
        QCoreApplication::processEvents();
    }
    QSize size() const { return widget->preview()->viewport()->size(); }
};

PreviewPage &page()
{
    static PreviewPage shown;
    return shown;
}

void BM_PreviewPaint(benchmark::State &state)
{
    PreviewPage &p = page();
    if (!p.ready) {
        state.SkipWithError("the preview showed no page");
        return;
    }
    QImage image(p.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The preview's own paint: desk, paper, background and the page.
        p.widget->preview()->viewport()->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMillisecond);

void BM_PageThroughCfdc(benchmark::State &state)
{
    PreviewPage &p = page();
    if (!p.ready) {
        state.SkipWithError("the preview showed no page");
        return;
    }
    QImage image(p.size(), QImage::Format_RGB32);
    const TavrinX7::PreviewMapping mapping = p.widget->preview()->Mapping();
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        QPainter painter(&image);
        p.widget->control().DrawPreviewPage(&painter, mapping, 1, true);
        painter.end();
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_PageThroughCfdc)->Unit(benchmark::kMillisecond);

class PreviewRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double ratio = medianRatio("BM_PreviewPaint", "BM_PageThroughCfdc");
        if (ratio > 0)
            std::printf("preview paint / page through CFDC: %.2fx (median; target at most "
                        "1.15x)\n",
                        ratio);
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QApplication app(argc, argv);
    // BENCH_PREVIEW_SAVE=folder keeps the preview's page as PNG, to look at.
    const QString saveTo = qEnvironmentVariable("BENCH_PREVIEW_SAVE");
    if (!saveTo.isEmpty() && page().ready) {
        QImage image(page().size(), QImage::Format_RGB32);
        page().widget->preview()->viewport()->render(&image);
        image.save(saveTo + QStringLiteral("/preview.png"));
    }
    const int result = RunBenchmarksWith<PreviewRatioReporter>(argc, argv, 1.0);
    page().widget.reset();
    return result;
}
