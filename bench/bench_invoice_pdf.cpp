// The invoice run to PDF: bench/invoice.txt (A4, title, customer block, a
// five-column table of 31 rows a page with Japanese item names and thousands
// pictures, page numbers "n / N": about 166 texts a page) over generated
// rows, through the whole run (form read, data load, page count, every page
// through the PDF device, file saved), against bare QPainter on QPdfWriter
// drawing the same texts and rules from the same rows, in the same process
// and in turns (ours, then QPdfWriter, per repetition).
//
// Peak memory is measured in a child process per output and page count (this
// program started again with --child), so that the sizes do not mix.
//
// Targets: at least 2.5 times QPdfWriter's pages/s, at most 20 kB a page, and
// peak memory at 10,000 pages no more than 1.5 times that at 1,000.
//
//   bench_invoice_pdf [--repetitions=N] [--pages=N] [--memory=0]
#include "bench/benchmain.h"
#include "bench/benchpage.h"
#include "bench/samplepath.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/run/pdfrun.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRowsPerPage = 31;   // what the form's table holds a page
constexpr int kDpi = 600;
const char *const kItems[] = {"ボールペン（黒）", "ノート A4 方眼", "付箋 75×75",
                              "クリアファイル", "ホチキス針", "コピー用紙 A4",
                              "油性マーカー", "電卓 12桁", "封筒 長形3号", "綴じ紐"};

struct Measure {
    double seconds = 0;
    qint64 bytes = 0;
    int pages = 0;
    long peakKiB = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's peak resident size (VmHWM): unlike getrusage's maximum, it
// starts afresh at exec, so a child does not report its parent's peak.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

QString formPath(const QString &folder) { return folder + QStringLiteral("/invoice.txt"); }

QString dataPath(const QString &folder, int pages)
{
    return folder + QStringLiteral("/invoice-%1.csv").arg(pages);
}

// The form as the engine reads plain form files: Shift-JIS.
bool writeForm(const QString &folder)
{
    QFile source(BenchFilePath("/invoice.txt"));
    QFile out(formPath(folder));
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QString text = QString::fromUtf8(source.readAll());
    out.write(platform::encodeText(text, platform::TextCode::ShiftJis));
    return true;
}

struct Row {
    QString code, item;
    qint64 quantity = 0, price = 0, amount = 0;
};

Row makeRow(int i)
{
    Row r;
    r.code = QStringLiteral("A-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    r.item = QString::fromUtf8(kItems[i % 10]);
    r.quantity = 1 + i % 9;
    r.price = 120 + (qint64(i) * 37) % 48000;
    r.amount = r.quantity * r.price;
    return r;
}

bool writeData(const QString &folder, int pages)
{
    QByteArray text;
    for (int i = 0; i < pages * kRowsPerPage; ++i) {
        const Row r = makeRow(i);
        text += platform::encodeText(
            r.code + u',' + r.item + u',' + QString::number(r.quantity) + u','
                + QString::number(r.price) + u',' + QString::number(r.amount) + QStringLiteral("\r\n"),
            platform::TextCode::ShiftJis);
    }
    QFile out(dataPath(folder, pages));
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// ---- ours: the whole run --------------------------------------------------------------------

Measure runOurs(const QString &folder, int pages)
{
    Measure m;
    const QString pdf = folder + QStringLiteral("/ours.pdf");
    const auto start = std::chrono::steady_clock::now();
    {
        // Opened as the control opens a form for its PDF run.
        CShowCtrl engine;
        engine.m_bControlHost = 1;
        if (!engine.OpenForm(nullptr, formPath(folder)))
            return m;
        if (!LoadData(engine, dataPath(folder, pages)).read)
            return m;
        engine.CountPages(nullptr, 1);
        output::pdf::PdfRunOptions options;
        options.dpi = kDpi;
        const output::pdf::PdfRunResult result = output::pdf::WriteRunPdf(engine, pdf, options,
                                                                          true);
        if (!result.written)
            return m;
        m.pages = result.pages;
    }
    m.seconds = secondsSince(start);
    m.bytes = QFileInfo(pdf).size();
    return m;
}

// ---- QPdfWriter: the same texts and rules, drawn by QPainter --------------------------------

// Thousands separators, as the table's "," picture writes them.
QString grouped(qint64 v)
{
    QString digits = QString::number(v);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

Measure runQt(const QString &folder, int pages)
{
    Measure m;
    const QString pdf = folder + QStringLiteral("/qt.pdf");
    const auto start = std::chrono::steady_clock::now();
    {
        QFile data(dataPath(folder, pages));
        if (!data.open(QIODevice::ReadOnly))
            return m;
        const QString text = platform::decodeText(data.readAll(), platform::TextCode::ShiftJis);
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

        QPdfWriter writer(pdf);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        UseDeviceRenderHints(painter);
        const QFont body = BaselineFont(QStringLiteral("ＭＳ ゴシック"), kDpi);
        QFont title = BaselineFont(QStringLiteral("ＭＳ 明朝"), kDpi);
        title.setPixelSize(FormToPixels(90, kDpi));
        painter.setPen(QPen(Qt::black, 0));
        // Form geometry (0.1 mm, y up) of bench/invoice.txt's table.
        const int left = 90, top = -380, titleHeight = 80, rowPitch = 52;
        const int widths[5] = {180, 620, 140, 220, 260};
        auto box = [&](int l, int t, int r, int b) {
            const QPointF a = FormPointOnImage(l, t, kDpi), z = FormPointOnImage(r, b, kDpi);
            return QRectF(a, z);
        };
        const int pageCount = int((lines.size() + kRowsPerPage - 1) / kRowsPerPage);
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0)
                writer.newPage();
            painter.setFont(title);
            painter.drawText(box(700, -60, 1400, -190), Qt::AlignCenter, QStringLiteral("御請求書"));
            painter.setFont(body);
            painter.drawText(box(100, -195, 1100, -245), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("株式会社サンプル商事　御中"));
            painter.drawText(box(100, -250, 1100, -295), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("〒100-0001 東京都千代田区千代田1-1"));
            painter.drawText(box(100, -300, 1100, -345), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("下記の通りご請求申し上げます。"));
            painter.drawText(box(1300, -195, 1950, -245), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("株式会社ノルヴェール　経理部"));
            const QString headings[5] = {QStringLiteral("品番"), QStringLiteral("品名"),
                                         QStringLiteral("数量"), QStringLiteral("単価"),
                                         QStringLiteral("金額")};
            int x = left;
            for (int c = 0; c < 5; ++c) {
                painter.drawText(box(x, top, x + widths[c], top - titleHeight), Qt::AlignCenter,
                                 headings[c]);
                x += widths[c];
            }
            const int first = page * kRowsPerPage;
            const int rows = std::min<int>(kRowsPerPage, int(lines.size()) - first);
            for (int r = 0; r < rows; ++r) {
                const QStringList cells = lines[first + r].split(u',');
                const int y = top - titleHeight - r * rowPitch;
                x = left;
                for (int c = 0; c < 5 && c < cells.size(); ++c) {
                    const bool number = c >= 2;
                    painter.drawText(box(x + 5, y, x + widths[c] - 5, y - rowPitch),
                                     (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                     number ? grouped(cells[c].toLongLong()) : cells[c]);
                    x += widths[c];
                }
                painter.drawLine(FormPointOnImage(left, y - rowPitch, kDpi),
                                 FormPointOnImage(x, y - rowPitch, kDpi));
            }
            const int bottom = top - titleHeight - rows * rowPitch;
            x = left;
            for (int c = 0; c <= 5; ++c) {
                painter.drawLine(FormPointOnImage(x, top, kDpi), FormPointOnImage(x, bottom, kDpi));
                if (c < 5)
                    x += widths[c];
            }
            painter.drawLine(FormPointOnImage(left, top, kDpi), FormPointOnImage(x, top, kDpi));
            painter.drawLine(FormPointOnImage(left, top - titleHeight, kDpi),
                             FormPointOnImage(x, top - titleHeight, kDpi));
            painter.drawText(box(1650, -2850, 1950, -2920), Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount));
        }
        painter.end();
        m.pages = pageCount;
    }
    m.seconds = secondsSince(start);
    m.bytes = QFileInfo(pdf).size();
    return m;
}

// ---- child runs for peak memory ----------------------------------------------------------------

int childMain(const char *which, int pages, const QString &folder)
{
    const Measure m = std::strcmp(which, "qt") == 0 ? runQt(folder, pages) : runOurs(folder, pages);
    std::printf("CHILD %.6f %lld %d %ld\n", m.seconds, static_cast<long long>(m.bytes), m.pages,
                peakKiB());
    return m.pages > 0 ? 0 : 1;
}

Measure inChild(const char *which, int pages, const QString &folder)
{
    Measure m;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QString::fromLatin1(which), QString::number(pages),
                 folder});
    if (!child.waitForFinished(-1))
        return m;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        long long bytes = 0;
        if (std::sscanf(line.constData(), "CHILD %lf %lld %d %ld", &m.seconds, &bytes, &m.pages,
                        &m.peakKiB) == 4)
            m.bytes = bytes;
    }
    return m;
}

int intArgument(int argc, char **argv, const char *name, int fallback, int least = 1)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::max(least, std::atoi(argv[i] + length + 1));
    }
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    output::pdf::RegisterPdfOutput();
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argv[2], std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));

    const int repetitions = intArgument(argc, argv, "--repetitions", 5);
    const int pages = intArgument(argc, argv, "--pages", 1000);
    const int bigPages = pages * 10;
    QTemporaryDir dir;
    const QString folder = dir.path();
    const bool memory = intArgument(argc, argv, "--memory", 1, 0) != 0;
    if (!writeForm(folder) || !writeData(folder, pages)
        || (memory && !writeData(folder, bigPages))) {
        std::fprintf(stderr, "bench_invoice_pdf: the form or the data could not be written\n");
        return 1;
    }

    // Paired runs in this process: ours, then QPdfWriter, per repetition.
    std::vector<double> ours, qt, ratios;
    Measure lastOurs, lastQt;
    for (int r = 0; r < repetitions; ++r) {
        lastOurs = runOurs(folder, pages);
        lastQt = runQt(folder, pages);
        if (lastOurs.seconds <= 0 || lastQt.seconds <= 0) {
            std::fprintf(stderr, "bench_invoice_pdf: a run failed\n");
            return 1;
        }
        ours.push_back(lastOurs.pages / lastOurs.seconds);
        qt.push_back(lastQt.pages / lastQt.seconds);
        ratios.push_back(lastQt.seconds / lastOurs.seconds * lastOurs.pages / lastQt.pages);
        std::printf("repetition %d: ours %.1f pages/s, QPdfWriter %.1f pages/s\n", r + 1,
                    ours.back(), qt.back());
    }

    Measure oursSmall = lastOurs, oursBig, qtSmall = lastQt, qtBig;
    if (memory) {
        oursSmall = inChild("ours", pages, folder);
        oursBig = inChild("ours", bigPages, folder);
        qtSmall = inChild("qt", pages, folder);
        qtBig = inChild("qt", bigPages, folder);
    }

    std::printf("\n%d pages of the invoice (%d rows a page) at %d dpi, median of %d paired runs\n",
                lastOurs.pages, kRowsPerPage, kDpi, repetitions);
    std::printf("%-12s %9s %11s %14s %14s %14s\n", "", "pages/s", "bytes/page", "peak MiB",
                "pages/s", "peak MiB");
    std::printf("%-12s %9s %11s %14d %14d %14d\n", "", "", "", pages, bigPages, bigPages);
    auto line = [&](const char *name, double rate, const Measure &small, const Measure &big) {
        std::printf("%-12s %9.1f %11.0f %14.1f %14.1f %14.1f\n", name, rate,
                    small.pages ? double(small.bytes) / small.pages : 0.0,
                    small.peakKiB / 1024.0, big.seconds > 0 ? big.pages / big.seconds : 0.0,
                    big.peakKiB / 1024.0);
    };
    line("ours", BenchMedian(ours), oursSmall, oursBig);
    line("QPdfWriter", BenchMedian(qt), qtSmall, qtBig);
    std::printf("speed x%.2f of QPdfWriter (target 2.5); %.0f bytes/page (target 20000); "
                "peak memory x%.2f from %d to %d pages (target 1.5)\n",
                BenchMedian(ratios), oursSmall.pages ? double(oursSmall.bytes) / oursSmall.pages : 0.0,
                oursSmall.peakKiB > 0 ? double(oursBig.peakKiB) / oursSmall.peakKiB : 0.0, pages,
                bigPages);
    return 0;
}
