// HTML output of a 100-page filled invoice, in SVG mode (texts as glyph
// outlines) and canvas mode (texts as spans), against the same pages drawn
// through CFDC onto a 96-dpi QImage in the same run. Targets: canvas at most
// 1x the image drawing, SVG at most 2x; the ratios are printed at the end.
#include "bench/benchmain.h"
#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/html/htmlwriter.h"
#include "output/run/htmlrun.h"
#include "platform/codepage.h"
#include "platform/dc/painterdc.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPages = 100;

// An invoice: title, addressee, a ruled table of five rows and a total; a
// sheet of one label cell, so that every record is a page of its own.
QByteArray invoiceForm()
{
    QByteArray form = "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                      "@SeetType\n1,1,20000,-28000,0,0,0\n\n@HtmlConvInfo\n1,0,100,0\n\n"
                      "@Font\n\"ＭＳ ゴシック\",12,P\n\"ＭＳ 明朝\",10.5,P\n\n"
                      "@Distribute\n顧客名,品名1,金額1,品名2,金額2,品名3,金額3,合計\n\n@Line\n";
    form += "100,-80,1900,-220,1,0,2,4,Pe0e0e0,A1,Fc0c0c0\n";
    for (int row = 0; row <= 5; ++row) {
        const int y = -600 - row * 120;
        form += QByteArray::number(100) + ',' + QByteArray::number(y) + ",1900,"
                + QByteArray::number(y) + ",0,0,1,4\n";
    }
    form += "100,-600,100,-1200,0,0,1,4\n1300,-600,1300,-1200,0,0,1,4\n"
            "1900,-600,1900,-1200,0,0,1,4\n";
    form += "1200,-1300,1900,-1450,2,0,2,4,Pfff0f0\n\n";
    form += "@Static\n\"御請求書\",600,-100,1400,-200,0,0,0,0,1,0,4,0\n"
            "\"品名\",120,-610,1200,-710,0,0,0,0,0,0,4,0\n"
            "\"金額\",1320,-610,1880,-710,0,0,0,0,0,0,4,0\n"
            "\"合計（税込）\",800,-1320,1180,-1420,0,0,0,0,0,0,4,0\n"
            "\"備考：お支払いは翌月末までにお願いいたします。\",100,-1600,1900,-1700,0,0,0,0,0,0,4,0\n\n";
    form += "@Text\n\"顧客名\",100,-300,1500,-400,0,0,0,0,0,0,4,0\n";
    for (int row = 1; row <= 3; ++row) {
        const QByteArray y = QByteArray::number(-600 - row * 120 - 10);
        const QByteArray y2 = QByteArray::number(-600 - row * 120 - 110);
        form += "\"品名" + QByteArray::number(row) + "\",120," + y + ",1200," + y2
                + ",0,0,0,0,0,0,4,0\n";
        form += "\"金額" + QByteArray::number(row) + "\",1320," + y + ",1880," + y2
                + ",0,0,0,0,0,0,4,0,S1,\"M#,###,###\"\n";
    }
    form += "\"合計\",1220,-1320,1880,-1420,0,0,0,0,0,0,4,0,S1,\"M#,###,###\"\n";
    return form;
}

struct Invoice {
    QTemporaryDir dir;
    CShowCtrl engine;
    bool ready = false;

    Invoice()
    {
        QFile form(dir.filePath(QStringLiteral("invoice.txt")));
        QFile data(dir.filePath(QStringLiteral("invoice.csv")));
        if (!form.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
            return;
        // A plain form file is Shift-JIS text.
        form.write(platform::encodeText(QString::fromUtf8(invoiceForm()),
                                        platform::TextCode::ShiftJis));
        form.close();
        for (int i = 0; i < kPages; ++i) {
            data.write(QStringLiteral("株式会社サンプル商事 第%1営業所,ノートパソコン,128000,"
                                      "マウス,2400,保守契約,36000,166400\n")
                           .arg(i + 1)
                           .toUtf8());
        }
        data.close();
        engine.m_bControlHost = 1;
        ready = engine.OpenForm(nullptr, form.fileName())
                && engine.LoadDataFile(data.fileName());
        engine.CountPages(nullptr, 1);
        ready = ready && engine.GetPageCount(0) == kPages;
    }
};

Invoice &invoice()
{
    static Invoice shared;
    return shared;
}

// The same pages through CFDC onto a white 96-dpi image each, as the PNG
// output draws a page, the page count kept as the HTML run keeps it.
void BM_PagesToImages(benchmark::State &state)
{
    Invoice &inv = invoice();
    if (!inv.ready) {
        state.SkipWithError("the invoice run could not be made");
        return;
    }
    const QSize paper = FormPaperSize(inv.engine);
    const int width = int(paper.width() * 96 / 254), height = int(paper.height() * 96 / 254);
    for (auto _ : state) {
        for (int page = 1; page <= kPages; ++page) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            platform::PainterDC context(&image, 96, 96);
            CFDC dc;
            dc.AttachDC(&context);
            dc.SetMapMode(MM_LOMETRIC);
            context.SetViewportOrg(50 * 96 / 254, 50 * 96 / 254);
            inv.engine.DrawPage(&dc, 100, page, 100);
            inv.engine.m_pens.Clear();
            context.EndDoc();
            benchmark::DoNotOptimize(image.bits());
        }
    }
}

void runHtml(benchmark::State &state, int drawMode)
{
    Invoice &inv = invoice();
    if (!inv.ready) {
        state.SkipWithError("the invoice run could not be made");
        return;
    }
    QTemporaryDir out;
    // BENCH_HTML_SAVE=folder keeps the pages, to look at.
    const QString keep = qEnvironmentVariable("BENCH_HTML_SAVE");
    const QString folder = keep.isEmpty() ? out.path() : keep + (drawMode ? "/canvas" : "/svg");
    HtmlRunHost host;
    host.programDir = DefaultProgramDataDir();
    host.workDir = out.path();
    host.chooseSavePath = [&folder](const QString &name) {
        return folder + u'/' + name + QStringLiteral(".html");
    };
    host.openPage = [](const QString &) {};
    HTMLRUNINFO run;
    run.nLastPage = kPages;
    run.htmlConv = {1, 0, 100, drawMode};
    qint64 bytes = 0;
    for (auto _ : state) {
        CFDC device;
        if (!OutputHtml(inv.engine, &device, run, QStringLiteral("invoice"), host)) {
            state.SkipWithError("the page was not saved");
            return;
        }
        bytes = QFileInfo(folder + QStringLiteral("/invoice/invoice.html")).size();
    }
    state.counters["page_bytes"] = double(bytes);
}

void BM_HtmlSvg(benchmark::State &state) { runHtml(state, 0); }
void BM_HtmlCanvas(benchmark::State &state) { runHtml(state, 1); }

BENCHMARK(BM_PagesToImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlCanvas)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each HTML mode against the image baseline.
class HtmlRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double svg = medianRatio("BM_HtmlSvg", "BM_PagesToImages");
        const double canvas = medianRatio("BM_HtmlCanvas", "BM_PagesToImages");
        if (svg > 0)
            std::printf("SVG page / 96-dpi images: %.2fx (median; target at most 2x)\n", svg);
        if (canvas > 0)
            std::printf("canvas page / 96-dpi images: %.2fx (median; target at most 1x)\n",
                        canvas);
    }
};


} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    html::RegisterHtmlWriter();
    return RunBenchmarksWith<HtmlRatioReporter>(argc, argv, 2.0);
}
