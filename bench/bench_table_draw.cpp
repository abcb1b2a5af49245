// Table pages drawn: 100 pages of a generated table (30 rows of 8 columns
// each, a subtotal after every 9 records, band rows and digit marks) drawn
// at 300 dpi through CFDC, against the same texts and lines drawn directly by
// QPainter on the same image in the same run. Target: at most 2 times; the
// ratio prints at the end.

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/run/showctrl.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tblprtobj.h"
#include "platform/codepage.h"
#include "platform/dc/painterdc.h"
#include "platform/fontsubst.h"

#include "bench/benchmain.h"
#include "bench/benchpage.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kPages = 100;
// Title row not counted. 30 rows hold three groups of nine records with their subtotals, so each
// page ends on a subtotal.
constexpr int kPageRows = 30;
constexpr int kGroupRecords = 9;  // then one subtotal row
constexpr int kColumns = 8;
constexpr int kDpi = 300;

const QString kFace = QStringLiteral(u"ＭＳ ゴシック");

// Returns false if the file cannot be opened or written. The QFile closes when it goes out of
// scope, so the text is on disk before the caller has the engine open it.
bool writeFile(const QString &path, const QString &text, platform::TextCode code)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(platform::encodeText(text, code)) >= 0;
}

// BM_TablePagesDirectQPainter repeats some of these values by hand: the start point 100,-100, the
// title height 80 and the eight columns. Change them in both places, or the two pages no longer
// show the same table.
QString formText()
{
    return QStringLiteral(u"@EditorVer\r\n8.0.0\r\n\r\n"
                          u"@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n"
                          u"@Font\r\n\"ＭＳ ゴシック\",35\r\n\r\n"
                          u"@Table\r\n"
                          u"!\"colmCnt\",8\r\n"
                          u"!\"TytlcolmCnt\",8\r\n"
                          u"!\"WIDTH\",18\r\n"
                          u"!\"txt\",\"支店\",\"品名\",\"数量\",\"単価\",\"金額\",\"コード\",\"日付\",\"備考\"\r\n"
                          u"!\"len\",8,12,8,10,12,6,10,8\r\n"
                          u"!\"tytllen\",8,12,8,10,12,6,10,8\r\n"
                          u"!\"tytlappos\",1,1,1,1,1,1,1,1\r\n"
                          u"!\"appos\",0,0,2,2,2,0,0,0\r\n"
                          u"!\"SpDot\",5\r\n"
                          u"!\"Keisendot\",3\r\n"
                          u"!\"GyoSenSyu\",10,Cddeeff,S0\r\n"
                          u"!\"GYODOT\",1\r\n"
                          u"!\"pnt\",100,-100\r\n"
                          u"!\"endline\",1230\r\n"
                          u"!\"nextpnt\",100,-100\r\n"
                          u"!\"nextendline\",1230\r\n"
                          u"!\"TytlHi\",80\r\n"
                          u"!\"TytlKeisendot\",2\r\n"
                          u"!\"CNTROL\",2,1,0,\",\"\r\n"
                          u"!\"CNTROL\",3,1,0,\"#,###\"\r\n"
                          u"!\"CNTROL\",4,1,0,\",\"\r\n"
                          u"!\"KUGIRI\",4,0,0,ff0000,3,0,0,ff0000\r\n"
                          u"!\"SYOUKEI\",0,\"%s 小計\",\"3,5\",01,0,1,0\r\n"
                          u"!\"OutlineType\",1\r\n"
                          u"\r\n");
}

// Each group takes nine record rows and one subtotal row, so 100 * 30 / 10 = 300 groups give 2,700
// records. The first field changes only from group to group.
QString dataText()
{
    QString text;
    const int groups = kPages * kPageRows / (kGroupRecords + 1);
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < kGroupRecords; ++i) {
            // The running record number feeds all fields but the first and the last. Record 100
            // lies in group 11 and has quantity 11, price 200, amount 2200, code C3 and date
            // 2024/5/17. Days stop at 28, so each date exists in its month.
            const int n = g * kGroupRecords + i;
            text += QStringLiteral(u"支店%1,品名%2,%3,%4,%5,C%6,2024/%7/%8,備考\r\n")
                        .arg(g)
                        .arg(n)
                        .arg(n % 90 + 1)
                        .arg(100 + n % 900)
                        .arg((n % 90 + 1) * (100 + n % 900))
                        .arg(n % 97)
                        .arg(n % 12 + 1)
                        .arg(n % 28 + 1);
        }
    }
    return text;
}

struct TableRun {
    // Declared before the engine and therefore destroyed after it, so the form and data files
    // outlast the engine that loaded them.
    QTemporaryDir folder;
    CShowCtrl engine;
    // Comes from the engine and is not deleted here. It stays null when a file cannot be written
    // or the form does not open, which the benchmarks check before drawing.
    CTblPrtObj *table = nullptr;

    TableRun()
    {
        engine.m_bControlHost = 1;
        const QString form = folder.filePath(QStringLiteral("draw.qvf"));
        const QString data = folder.filePath(QStringLiteral("draw.csv"));
        if (!writeFile(form, formText(), platform::TextCode::ShiftJis)
            || !writeFile(data, dataText(), platform::TextCode::Utf8)
            || !engine.OpenForm(nullptr, form))
            return;
        // The form has to be open before its table can be fetched, and the data loaded before the
        // pages are counted.
        table = engine.FormTable();
        engine.LoadDataFile(data);
        engine.CountPages(nullptr, 0);
    }
};

TableRun &tableRun()
{
    // Loaded once, on the first call. Both benchmarks call this ahead of their timing loops, so
    // loading and counting are not measured and both draw the same rows.
    static TableRun run;
    return run;
}

void BM_TablePagesThroughCfdc(benchmark::State &state)
{
    TableRun &run = tableRun();
    // Skips the benchmark rather than timing a short or empty table; with fewer than 100 pages the
    // rows per second below would be wrong.
    if (!run.table || int(run.table->m_pages.size()) < kPages) {
        state.SkipWithError("the generated table did not load");
        return;
    }
    QImage image = MakeA4Image(kDpi);
    DrawerHost host;
    host.m_bPrinting = 1;
    DrawPagesThroughCfdc(state, image, kDpi, kPages,
                         [&](CFDC &dc, int page) { DrawTablePage(*run.table, &dc, host, page); });
    // The library multiplies this value by the iterations and divides by the time: 3,000 rows per
    // iteration at half a second each show as 6,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(double(kPages) * kPageRows,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TablePagesThroughCfdc)->Unit(benchmark::kMillisecond);

// The same page content: frame, title texts and lines, band fills, row
// lines, column lines, the cell texts of the page's rows and the digit marks.
void BM_TablePagesDirectQPainter(benchmark::State &state)
{
    TableRun &run = tableRun();
    // Also keeps m_pages[p - 1] in range in the page loop below.
    if (!run.table || int(run.table->m_pages.size()) < kPages) {
        state.SkipWithError("the generated table did not load");
        return;
    }
    const CTblPrtObj &t = *run.table;
    QImage image = MakeA4Image(kDpi);
    const double scale = kDpi / 254.0;
    const QFont font = BaselineFont(kFace, kDpi);
    // The pitches and column lengths are read from the loaded table, so the direct drawing follows
    // its layout without working it out again.
    const int pitch = t.m_nCharPitch, rowPitch = t.m_nRowPitch;
    // The frame starts half a character left of the text. With a pitch of 18, left is 91 and the
    // first column's text begins at 100.
    const int left = 100 - pitch / 2, top = -100, titleHi = 80;
    // Holds the nine vertical edges of the eight columns. A column is one character wider than its
    // length, half of it on each side: at pitch 18 and length 8 it spans 9 * 18 = 162 units, from
    // 91 to 253.
    std::vector<int> edges{left};
    for (int c = 0; c < kColumns; ++c)
        edges.push_back(edges.back() + (t.s.len[size_t(c)] + 1) * pitch);
    const int right = edges.back();
    auto pt = [](int x, int y) { return FormPointOnImage(x, y, kDpi); };
    const QColor band(0xff, 0xee, 0xdd);
    for (auto _ : state) {
        for (int p = 1; p <= kPages; ++p) {
            ClearUntimed(state, image);
            const CTblPrtObj::PAGEINF &e = t.m_pages[size_t(p - 1)];
            // Lives for one page only, so painting has ended before the image is cleared for the
            // next page.
            QPainter painter(&image);
            UseDeviceRenderHints(painter);
            painter.setFont(font);
            const int detailTop = top - titleHi;
            // Follows the page's own row count, so a page with fewer rows gets a shorter frame.
            const int bottom = detailTop - e.nRows * rowPitch;
            // Fills every second row, starting with the second. This comes first because the texts
            // and lines must lie on top of the fill.
            for (int r = 1; r < e.nRows; r += 2)
                painter.fillRect(QRectF(pt(left, detailTop - r * rowPitch),
                                        pt(right, detailTop - (r + 1) * rowPitch)),
                                 band);
            painter.setPen(QPen(Qt::black, 1 * scale));
            for (int c = 0; c < kColumns; ++c)
                painter.drawText(QRectF(pt(edges[size_t(c)], top), pt(edges[size_t(c + 1)], detailTop)),
                                 Qt::AlignCenter, t.s.titleTexts[size_t(c)]);
            for (int r = 0; r < e.nRows; ++r) {
                const int y = detailTop - r * rowPitch;
                // nFirstRow is the index of the page's first row in m_rows, where the rows of all
                // pages follow one another.
                const RowStore::Row row = t.m_rows[size_t(e.nFirstRow + r)];
                for (int c = 0; c < kColumns; ++c) {
                    QString text = row[size_t(c)];
                    // Takes off a single leading full-width space; a second one would be drawn.
                    if (text.startsWith(QChar(0x3000)))
                        text.remove(0, 1);
                    // Insetting by half a pitch on both sides leaves room for exactly the column's
                    // length in characters: 162 - 18 = 144 units, or 8 * 18.
                    painter.drawText(QRectF(pt(edges[size_t(c)] + pitch / 2, y),
                                            pt(edges[size_t(c + 1)] - pitch / 2, y - rowPitch)),
                                     (t.s.appos[size_t(c)] == 2 ? Qt::AlignRight : Qt::AlignLeft)
                                         | Qt::AlignVCenter,
                                     text);
                }
                // The first row gets no line of its own, as the thicker line under the titles is
                // drawn at that height later.
                if (r > 0)
                    painter.drawLine(pt(left, y), pt(right, y));
            }
            // Digit marks of two columns: a dotted line every three digits.
            painter.setPen(QPen(Qt::red, 1 * scale, Qt::DotLine));
            for (int c : {3, 4}) {
                // Counts from the right edge of the text and stops before its left edge. Length 10
                // gives marks after 3, 6 and 9 digits; length 12 gives the same three, as a mark
                // at 12 would fall on the left edge.
                for (int k = 1; k * 3 < t.s.len[size_t(c)]; ++k) {
                    const int x = edges[size_t(c + 1)] - pitch / 2 - k * 3 * pitch;
                    painter.drawLine(pt(x, detailTop), pt(x, bottom));
                }
            }
            painter.setPen(QPen(Qt::black, 1 * scale));
            // Only the seven inner edges; the frame covers the first and the last.
            for (int c = 1; c < kColumns; ++c)
                painter.drawLine(pt(edges[size_t(c)], top), pt(edges[size_t(c)], bottom));
            painter.setPen(QPen(Qt::black, 2 * scale));
            painter.drawLine(pt(left, detailTop), pt(right, detailTop));
            painter.setPen(QPen(Qt::black, 3 * scale));
            // The painter has no brush set, so this draws the outline alone and leaves the page
            // visible. Coming last, it covers the ends of the thinner lines.
            painter.drawRect(QRectF(pt(left, top), pt(right, bottom)));
        }
    }
    state.counters["rows/s"] = benchmark::Counter(double(kPages) * kPageRows,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TablePagesDirectQPainter)->Unit(benchmark::kMillisecond);

class TableDrawRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        // The base class finishes its own output first, so the ratio is the last line printed.
        RatioReporter::Finalize();
        std::printf("table pages through CFDC / direct QPainter: %.2fx (median; target at most "
                    "2x)\n",
                    medianRatio("BM_TablePagesThroughCfdc", "BM_TablePagesDirectQPainter"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    // Must exist before the benchmarks run, since both of them draw text and Qt's fonts need the
    // application object.
    QGuiApplication app(argc, argv);
    return RunBenchmarksWith<TableDrawRatioReporter>(argc, argv, 2.0);
}
