// The designer's canvas painting a generated A4 page of 500 objects (rules,
// boxes, rounded boxes, static texts) at 100 % with the grid shown: the
// view's whole paint (desk, paper, grid, page, off-screen image) against the
// same page drawn through CFDC onto a QImage of the view's size with the same
// mapping. The target is at most 1.3 times; the ratio is printed at the end.
// Beside it, a static of 100 to 4,096 characters: selecting it (the click,
// the status panes' text, the repaint) and opening its in-place box (the
// box laid out and drawn); the time per character must not grow with the
// length.
// And a move drag over the 500-object page with snapping to objects on: each
// move snaps the moving selection to the objects around it and repaints the
// area it left and the area it reached (target under 8 ms a move).
#include "designer/view/inplaceedit.h"
#include "designer/view/kqeditorview.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/dc/painterdc.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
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

// Made on first use and destroyed before the application object: a widget
// outliving QApplication crashes at exit.
std::unique_ptr<Canvas> g_canvas;

Canvas &canvas()
{
    if (!g_canvas)
        g_canvas = std::make_unique<Canvas>();
    return *g_canvas;
}

// A page with one static of `length` characters, in a view of 1000 x 800.
struct LongStatic {
    QTemporaryDir dir;
    CShowCtrl engine;
    std::unique_ptr<designer::CKQEditorView> view;
    QPoint at;

    explicit LongStatic(int length)
    {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'あ' + i % 80);
        const QString path = dir.filePath(QStringLiteral("long.qvf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(platform::encodeText(
                QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                               "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n@Static\n\"")
                    + text + QStringLiteral("\",100,-100,1900,-300,0,0,0,0,0,0,4,0\n"),
                platform::TextCode::ShiftJis));
        file.close();
        view = std::make_unique<designer::CKQEditorView>(engine);
        if (!view->OpenDocumentForm(path))
            std::fprintf(stderr, "bench_canvas: the long static's form was not read\n");
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->resize(1000, 800);
        view->setZoom(100);
        QApplication::processEvents();
        at = view->formToClient(QPoint(1000, -200));
    }
    void click()
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }
};

void BM_LongStaticSelect(benchmark::State &state)
{
    LongStatic s(int(state.range(0)));
    for (auto _ : state) {
        s.engine.Editor().Select(nullptr, 0);
        s.click();
        QImage image = s.view->renderViewport();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (s.engine.Editor().Selection().size() != 1)
        state.SkipWithError("the click selected nothing");
}
BENCHMARK(BM_LongStaticSelect)->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_LongStaticF2(benchmark::State &state)
{
    LongStatic s(int(state.range(0)));
    s.click();
    for (auto _ : state) {
        s.view->EditInPlace(5, 0);
        designer::InPlaceEditBox *box = s.view->inPlaceEditBox();
        if (!box) {
            state.SkipWithError("F2 opened no box");
            break;
        }
        // Laid out and drawn as the user sees it open.
        QPixmap shown = box->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        box->giveUp();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_LongStaticF2)->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMillisecond);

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

// One move of a move drag: the pointer goes on by a few units, the
// selection snaps to the objects within reach and the moved area repaints.
void BM_CanvasSnappedMove(benchmark::State &state)
{
    Canvas &c = canvas();
    // A static (they follow the lines in the list): its whole box takes the press.
    CDrawObj *object = c.engine.FormObjects().pointers()[kObjects - 10];
    const RECT r = MakeNormalRect(object->m_rect);
    const QPoint grip =
        c.view->formToClient(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(c.view->viewport()->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(c.view->viewport(), &event);
    };
    // Hit tests find what the last paint drew.
    c.view->renderViewport();
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    if (!c.engine.Editor().Selection().empty())
        object = c.engine.Editor().Selection().front();
    int i = 0;
    for (auto _ : state) {
        // 200 moves there and back over 100 pixels.
        const int step = i % 200 < 100 ? i % 100 : 100 - i % 100;
        auto area = [&] {
            const RECT n = MakeNormalRect(object->m_rect);
            return QRect(c.view->formToClient(QPoint(n.left, n.top)),
                         c.view->formToClient(QPoint(n.right, n.bottom)));
        };
        const QRect before = area();
        send(QEvent::MouseMove, grip + QPoint(step + 6, step / 2 + 6), Qt::LeftButton);
        c.view->viewport()->repaint(before.united(area()).adjusted(-8, -8, 8, 8));
        ++i;
    }
    send(QEvent::MouseButtonRelease, grip, Qt::NoButton);
    if (c.engine.Editor().Selection().empty())
        state.SkipWithError("the press selected nothing");
}
BENCHMARK(BM_CanvasSnappedMove)->Iterations(200)->Unit(benchmark::kMillisecond);

class CanvasRatioReporter : public RatioReporter
{
public:
    // The long-static cases by their length as well (the base keys by
    // function only).
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_byLength[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        RatioReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        const double ratio = medianRatio("BM_CanvasViewPaint", "BM_CanvasPageThroughCfdc");
        if (ratio > 0)
            std::printf("view paint / page through CFDC: %.2fx (median; target at most 1.3x)\n",
                        ratio);
        // Time per character at 4,096 over that at 100: at most 1 when the
        // work is linear in the text (fixed costs make it well below).
        for (const char *name : {"BM_LongStaticSelect", "BM_LongStaticF2"}) {
            const double growth = BenchMedianRatio(m_byLength[std::string(name) + "/4096"],
                                                   m_byLength[std::string(name) + "/100"]);
            if (growth > 0)
                std::printf("%s: time per character at 4096 / at 100: %.3f (flat: at most 1)\n",
                            name, growth * 100.0 / 4096.0);
        }
    }

private:
    std::map<std::string, std::vector<double>> m_byLength;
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
    const int code = RunBenchmarksWith<CanvasRatioReporter>(argc, argv, 1.0);
    g_canvas.reset();
    return code;
}
