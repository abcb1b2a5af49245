// The designer's canvas painting a generated A4 page of 500 objects (rules,
// boxes, rounded boxes, static texts) at 100 % with the grid shown: the
// view's whole paint (desk, paper, grid, page, off-screen image) against the
// same page drawn through CFDC onto a QImage of the view's size with the same
// mapping. The target is at most 1.3 times; the ratio is printed at the end.
#include "designer/view/kqeditorview.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/dc/painterdc.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kObjects = 500;

// A form text of `kObjects` objects spread over an A4 page.
QString generatedForm()
{
    QRandomGenerator random(20261214);
    QString lines, statics;
    for (int i = 0; i < kObjects; ++i) {
        const int x = random.bounded(1800);
        const int y = -random.bounded(2700);
        const int w = 50 + random.bounded(300);
        const int h = 30 + random.bounded(120);
        if (i % 4 == 3) {
            statics += QStringLiteral("\"品名%1\",%2,%3,%4,%5,0,0,0,0,1,0,4,0\n")
                           .arg(i).arg(x).arg(y).arg(x + w).arg(y - h);
        } else {
            lines += QStringLiteral("%1,%2,%3,%4,%5,0,%6,4,C%7\n")
                         .arg(x).arg(y).arg(x + w).arg(i % 4 == 0 ? y : y - h)
                         .arg(i % 4).arg(1 + i % 3).arg(random.bounded(0xFFFFFF), 0, 16);
        }
    }
    return QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                          "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n@Line\n")
           + lines + QStringLiteral("\n@Static\n") + statics;
}

struct Canvas {
    QTemporaryDir dir;
    CShowCtrl engine;
    std::unique_ptr<designer::CKQEditorView> view;

    Canvas()
    {
        const QString path = dir.filePath(QStringLiteral("canvas.qvf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(platform::encodeText(generatedForm(), platform::TextCode::ShiftJis));
        file.close();
        view = std::make_unique<designer::CKQEditorView>(engine);
        view->setZoom(100);
        if (!view->OpenDocumentForm(path))
            std::fprintf(stderr, "bench_canvas: the generated form was not read\n");
        // A client as large as the page: the whole sheet is painted.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->resize(view->geometry().scrollSize + QSize(4, 4));
        QApplication::processEvents();
        view->setZoom(100);
        view->setGridShown(true);
    }
};

// Made on first use and released in main while the application still
// lives: a view widget destroyed after its QApplication crashes at exit.
std::unique_ptr<Canvas> &canvasHolder()
{
    static std::unique_ptr<Canvas> c;
    return c;
}

Canvas &canvas()
{
    std::unique_ptr<Canvas> &c = canvasHolder();
    if (!c)
        c = std::make_unique<Canvas>();
    return *c;
}

void BM_CanvasViewPaint(benchmark::State &state)
{
    Canvas &c = canvas();
    for (auto _ : state) {
        QImage image = c.view->renderViewport();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CanvasViewPaint)->Unit(benchmark::kMillisecond);

void BM_CanvasPageThroughCfdc(benchmark::State &state)
{
    Canvas &c = canvas();
    const QSize size = c.view->viewport()->size();
    for (auto _ : state) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::PainterDC context(&image, c.view->geometry().dpiX, c.view->geometry().dpiY);
        c.view->applyMapping(context);
        CFDC device;
        device.AttachDC(&context);
        c.engine.DrawPage(&device, 0, 1, 0);
        device.DetachDC();
        context.EndDoc();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CanvasPageThroughCfdc)->Unit(benchmark::kMillisecond);

class CanvasRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double ratio = medianRatio("BM_CanvasViewPaint", "BM_CanvasPageThroughCfdc");
        if (ratio > 0)
            std::printf("view paint / page through CFDC: %.2fx (median; target at most 1.3x)\n",
                        ratio);
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QApplication app(argc, argv);
    // BENCH_CANVAS_SAVE=file.png keeps one paint of the view, to look at.
    const QString saveTo = qEnvironmentVariable("BENCH_CANVAS_SAVE");
    if (!saveTo.isEmpty())
        canvas().view->renderViewport().save(saveTo);
    const int result = RunBenchmarksWith<CanvasRatioReporter>(argc, argv, 1.0);
    canvasHolder().reset();
    return result;
}
