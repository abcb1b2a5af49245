// A label page of 40 QR Codes (model 2, 100 characters, level M) and 40
// CODE128B symbols drawn for printing at 300 dpi through DrawBarcode (encode,
// module rule, device pixels, restore), against the same module squares and
// bars filled directly with QPainter on the same image from symbols encoded
// beforehand. The target is at most 2 times the direct filling; symbols per
// second and the ratio are printed at the end.
#include "engine/barcode/code128.h"
#include "engine/barcode/drawbarcode.h"
#include "engine/barcode/qrencode.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"

#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr int kDpi = 300;
constexpr int kLabels = 40;
constexpr int kColumns = 5;
constexpr int kLabelWidth = 400;   // 0.1 mm
constexpr int kLabelHeight = 350;
constexpr int kQrSide = 200;
constexpr int kBarWidth = 380;
constexpr int kBarHeight = 100;
constexpr int kOrigin = 50;

QString qrText(int i)
{
    QString text = QStringLiteral("LABEL %1 ").arg(i, 4, 10, QLatin1Char('0'));
    while (text.size() < 100)
        text += QStringLiteral("order-item-%1;").arg(i);
    return text.left(100);
}

QString barText(int i)
{
    return QStringLiteral("Lot-%1-A").arg(i, 5, 10, QLatin1Char('0'));
}

// Label i's top-left corner in form units (y up).
POINT labelCorner(int i)
{
    return POINT{(i % kColumns) * kLabelWidth, -(i / kColumns) * kLabelHeight};
}

QImage makePage()
{
    return QImage(int(std::lround(2100 * kDpi / 254.0)), int(std::lround(2970 * kDpi / 254.0)),
                  QImage::Format_RGB32);
}

int pixels(double tenths)
{
    return int(std::lround(tenths * kDpi / 254.0));
}

void drawThroughCfdc(QImage &image)
{
    platform::PainterDC context(&image, kDpi, kDpi);
    CFDC dc;
    dc.AttachDC(&context);
    dc.SetMapMode(MM_LOMETRIC);
    context.SetViewportOrg(pixels(kOrigin), pixels(kOrigin));
    BarcodeDrawSettings qr;
    qr.qrLevel = 1;
    qr.qrGrow = 1;
    BarcodeDrawSettings bars;
    for (int i = 0; i < kLabels; ++i) {
        const POINT c = labelCorner(i);
        DrawBarcode(1, &dc, QStringLiteral("QR-Model2"), qrText(i), c.x, c.y, kQrSide, -kQrSide,
                    qr);
        DrawBarcode(1, &dc, QStringLiteral("CODE128B"), barText(i), c.x, c.y - kQrSide - 30,
                    kBarWidth, -kBarHeight, bars);
    }
    context.EndDoc();
}

// The same squares and bars in device pixels, made once.
struct DirectPage {
    std::vector<QRect> rects;

    DirectPage()
    {
        for (int i = 0; i < kLabels; ++i) {
            const POINT c = labelCorner(i);
            const int x0 = pixels(kOrigin + c.x), y0 = pixels(kOrigin - c.y);
            const QrSymbol qr = EncodeQrText(qrText(i), 2, 1, 0, -1, true, false);
            const int side = pixels(kQrSide);
            const int m = side / qr.modules.rows;
            for (int r = 0; r < qr.modules.rows; ++r)
                for (int col = 0; col < qr.modules.columns; ++col)
                    if (qr.modules.dark(r, col))
                        rects.emplace_back(x0 + col * m, y0 + r * m, m + 1, m + 1);
            const Code128Symbol bars = EncodeCode128(barText(i), Code128Set::B, -1);
            const double module = std::max(1.0, std::trunc(pixels(kBarWidth) / bars.moduleCount));
            double x = x0;
            const int top = pixels(kOrigin - c.y + kQrSide + 30);
            for (const BARCODEDATA &e : bars.bars) {
                if (e.bar)
                    rects.emplace_back(int(x), top, int(e.width * module), pixels(kBarHeight));
                x += e.width * module;
            }
        }
    }

    void draw(QImage &image) const
    {
        QPainter p(&image);
        for (const QRect &r : rects)
            p.fillRect(r, Qt::black);
    }
};

void BM_BarcodesThroughDrawBarcode(benchmark::State &state)
{
    QImage image = makePage();
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        drawThroughCfdc(image);
        benchmark::ClobberMemory();
    }
    state.counters["symbols/s"] =
        benchmark::Counter(2.0 * kLabels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BarcodesThroughDrawBarcode)->Unit(benchmark::kMillisecond);

void BM_BarcodesDirectQPainter(benchmark::State &state)
{
    static const DirectPage page;
    QImage image = makePage();
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        page.draw(image);
        benchmark::ClobberMemory();
    }
    state.counters["symbols/s"] =
        benchmark::Counter(2.0 * kLabels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BarcodesDirectQPainter)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the symbol rates and the ratio of the two ways.
class BarcodeRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double ratio = medianRatio("BM_BarcodesThroughDrawBarcode",
                                         "BM_BarcodesDirectQPainter");
        if (ratio > 0)
            std::printf("through DrawBarcode / direct QPainter: %.2fx (median; target at most "
                        "2x)\n", ratio);
    }
};


} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    // BENCH_BARCODE_SAVE=folder keeps the page of each way as PNG, to compare by eye.
    const QString saveTo = qEnvironmentVariable("BENCH_BARCODE_SAVE");
    if (!saveTo.isEmpty()) {
        QImage page = makePage();
        page.fill(Qt::white);
        drawThroughCfdc(page);
        page.save(saveTo + QStringLiteral("/barcode_cfdc.png"));
        page.fill(Qt::white);
        DirectPage().draw(page);
        page.save(saveTo + QStringLiteral("/barcode_direct.png"));
    }
    return RunBenchmarksWith<BarcodeRatioReporter>(argc, argv, 2.0);
}
