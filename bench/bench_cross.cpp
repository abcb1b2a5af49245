// Cross tables in a run: 100,000 records of 12 fields (two keys and ten
// amounts under a number picture) imported with totals at two levels and
// laid out into pages, against copying each record and formatting each of its
// amounts once; and 100 sheets drawn at 300 dpi through CFDC, against the
// same texts and lines drawn by QPainter on the same image. The targets are at
// most 3 times and at most 2 times; the ratios print at the end.

#include "engine/base/numtext.h"
#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "platform/fontsubst.h"

#include "bench/benchmain.h"
#include "bench/benchpage.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 12;        // two keys, then ten amounts
constexpr int kRegions = 20;       // the first key breaks every 5,000 records
// With 3,000 records the region number never gets past i / 5,000 = 0, so the drawn rows all carry
// the first region's key. The count has to give at least kSheets sheets, which
// BM_CrossSheetsThroughCfdc checks before it draws.
constexpr int kDrawnRecords = 3000;
constexpr int kSheets = 100;
constexpr int kDpi = 300;
constexpr int kPageWidth = 19000;  // 0.01 mm the columns may take
const QString kFace = QStringLiteral(u"ＭＳ ゴシック");
const QString kPicture = QStringLiteral("#,###");

// Builds the texts from the index alone, so that each run works on the same input. The largest
// sum, 99,999 * 37 + 11 * 1013 = 3,711,106, fits an int before the remainder is taken; record 0
// begins its amounts with 2 * 1013 = 2026.
std::vector<std::vector<QString>> makeRecords()
{
    std::vector<std::vector<QString>> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        std::vector<QString> r;
        r.reserve(kFields);
        // Integer division keeps the key equal over a block of records: 0 to 4,999 give 1, 5,000
        // to 9,999 give 2. Equal keys therefore lie next to each other, and the region changes
        // only at a block's end.
        r.push_back(QStringLiteral(u"地区%1").arg(i / (kRecords / kRegions) + 1));
        r.push_back(QStringLiteral(u"支店%1").arg(i));
        for (int f = 2; f < kFields; ++f)
            r.push_back(QString::number((i * 37 + f * 1013) % 2000000));
        records.push_back(std::move(r));
    }
    return records;
}

const std::vector<std::vector<QString>> &records()
{
    static const auto made = makeRecords();
    return made;
}

// Sets calc to 1 for the amounts, fields 2 to 11, and leaves the two key fields at their default,
// since keys are not numbers to add up.
SYOUKEI totalLine(int level, int breakColumn, const QString &caption, int captionColumn)
{
    SYOUKEI line;
    line.nLevel = level;
    line.breakColumns[0] = breakColumn;
    for (int f = 2; f < kFields; ++f)
        line.calc[size_t(f)] = 1;
    line.caption = caption;
    line.nCaptionColumn = captionColumn;
    return line;
}

// Two fixed key columns and a one-column repeating group of amounts, ruled,
// with region totals and a grand total.
CrossSettings settings()
{
    CrossSettings s;
    s.FixColumnMode = 1;
    s.FixedColumns = 2;
    s.RepeatColumns = 1;
    s.TitleRows = 1;
    s.WIDTH = 20;
    s.SpDot = 5;
    s.TytlHi = 100;
    // Going down the page makes y smaller: the first page's title row starts at -300 and ends
    // TytlHi lower, at -400, while later pages start at -100. BM_CrossSheetsDirectQPainter reads
    // these same points, so both drawings move together.
    s.pnt = POINT{200, -300};
    s.endline = 2600;
    s.nextpnt = POINT{200, -100};
    s.nextendline = 2800;
    s.OutlineType = 1;
    // The direct QPainter benchmark has the widths 3 (outline) and 2 (title line) written into its
    // pens. Change them there too, or the two sides no longer draw the same lines.
    s.Keisendot = 3;
    s.TytlKeisendot = 2;
    for (int c = 0; c < 3; ++c)
        s.len[size_t(c)] = 8;
    s.txt[0] = QStringLiteral(u"地区");
    s.txt[1] = QStringLiteral(u"支店");
    CNTROL picture;
    picture.nColumn = 2;
    picture.nKind = 1;
    picture.text = kPicture;
    s.Cntrol = {picture};
    s.Syoukei = {totalLine(0, 1, QStringLiteral(u"%s 計"), 1),
                 totalLine(1, 0, QStringLiteral(u"総合計"), 0)};
    return s;
}

// Takes the first count records through header, import, totals and layout, in that order. count
// must not exceed kRecords, because it indexes records() directly. The page and column figures
// that the benchmarks use are read after Layout.
std::unique_ptr<CClossTblObj> importedTable(int count)
{
    auto t = std::make_unique<CClossTblObj>(settings());
    // A fixed answer of 35 for any font, the same size that BenchHost gives its font, so the
    // layout needs no device.
    t->host.fontHeight = [](int) { return 35; };
    std::vector<QString> header{QStringLiteral(u"地区"), QStringLiteral(u"支店")};
    for (int f = 2; f < kFields; ++f)
        header.push_back(QStringLiteral(u"%1月").arg(f - 1));
    t->HeaderLines = {header};
    const auto &input = records();
    for (int i = 0; i < count; ++i)
        t->ImportData(input[size_t(i)].data(), kFields);
    t->ComputeCross(nullptr, 0, 1);
    t->Layout(kPageWidth);
    return t;
}

void BM_CrossImportTotalsPages(benchmark::State &state)
{
    for (auto _ : state) {
        auto t = importedTable(kRecords);
        benchmark::DoNotOptimize(t->PageCount);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CrossImportTotalsPages)->Unit(benchmark::kMillisecond);

// The baseline for the import: one copy of each record and one formatting of each amount, with no
// totals or pages. The input is fetched before the loop, so generating it is not timed here.
void BM_CopyAndFormatOnce(benchmark::State &state)
{
    const auto &input = records();
    for (auto _ : state) {
        std::vector<std::vector<QString>> rows;
        rows.reserve(kRecords);
        for (const std::vector<QString> &in : input) {
            // Copying a QString only shares its text, so the two keys stay shared with the input
            // while each amount gets a new string.
            std::vector<QString> row(in);
            for (int f = 2; f < kFields; ++f)
                row[size_t(f)] = FormatNumberUsing(TextToNumber(in[size_t(f)]), kPicture);
            rows.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CopyAndFormatOnce)->Unit(benchmark::kMillisecond);

// The table of the drawing half: over a hundred sheets of two column pages.
CClossTblObj &drawnTable()
{
    // Built on first use and then kept, so both drawing benchmarks work on one and the same
    // layout.
    static std::unique_ptr<CClossTblObj> table = importedTable(kDrawnRecords);
    return *table;
}

// The form's one font, for the table's texts.
class BenchHost : public DrawerHost
{
public:
    BenchHost()
    {
        LOGFONT lf;
        // In a LOGFONT a negative height asks for the character height, without the internal
        // leading that a positive value would include.
        lf.lfHeight = -35;
        lf.lfWeight = 400;
        lf.lfCharSet = 128;
        for (int i = 0; i < kFace.size() && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = kFace[i].unicode();
        m_font.CreateFontIndirect(&lf);
        m_bPrinting = 1;
    }
    int FontCount() const override { return 1; }
    CFont *FontAt(int) const override { return &m_font; }

private:
    // FontAt is const but hands out a non-const pointer, hence mutable. The pointer stays valid
    // only as long as the host lives.
    mutable CFont m_font;
};

void BM_CrossSheetsThroughCfdc(benchmark::State &state)
{
    CClossTblObj &t = drawnTable();
    // Sheets are numbered from 1 to kSheets below, so a shorter table would be asked for sheets
    // that it does not have.
    if (t.CountSheets() < kSheets) {
        state.SkipWithError("the table has too few sheets");
        return;
    }
    QImage image = MakeA4Image(kDpi);
    BenchHost host;
    DrawPagesThroughCfdc(state, image, kDpi, kSheets,
                         [&](CFDC &dc, int sheet) { t.Draw(&dc, host, sheet); });
    state.counters["sheets"] = kSheets;
}
BENCHMARK(BM_CrossSheetsThroughCfdc)->Unit(benchmark::kMillisecond);

void BM_CrossSheetsDirectQPainter(benchmark::State &state)
{
    CClossTblObj &t = drawnTable();
    QImage image = MakeA4Image(kDpi);
    // Pixels for each 0.1 mm, as an inch has 254 of them: 300 / 254 is about 1.18, which makes the
    // outline of 3 units about 3.5 pixels wide.
    const double scale = kDpi / 254.0;
    const QFont font = BaselineFont(kFace, kDpi);
    auto pt = [](int x, int y) { return FormPointOnImage(x, y, kDpi); };
    const int pitch = t.CellWidth, rowPitch = t.RowPitch;
    for (auto _ : state) {
        for (int sheet = 1; sheet <= kSheets; ++sheet) {
            ClearUntimed(state, image);
            // page goes in as the sheet number and comes back as the row page, counted from 1. The
            // returned column page counts from 0, hence the + 1 where it is compared with
            // ColumnPage.
            int page = sheet;
            const int columnPage = t.GetClossTablePageInfo(&page);
            const CClossTblObj::PAGEINF &p = t.PageList[size_t(page - 1)];
            const POINT origin = page == 1 ? t.s.pnt : t.s.nextpnt;
            std::vector<int> shown, lefts;
            // Each column takes one cell more than its width, half on either side of the text.
            // With a pitch of 20 and a width of 8, the first edge is 200 - 10 = 190 and the next
            // 370, so the text runs from 200 to 360, exactly 8 cells.
            int x = origin.x - pitch / 2;
            for (int c = 0; c < t.FieldCount; ++c) {
                // Columns marked 0 appear on every column page; the others only on the page whose
                // number they carry.
                if (t.ColumnPage[size_t(c)] == 0 || t.ColumnPage[size_t(c)] == columnPage + 1) {
                    shown.push_back(c);
                    lefts.push_back(x);
                    x += (t.ColumnWidth[size_t(c)] + 1) * pitch;
                }
            }
            const int left = origin.x - pitch / 2, right = x;
            const int titleBottom = origin.y - t.s.TytlHi;
            const int bottom = titleBottom - p.RowCount * rowPitch;
            QPainter painter(&image);
            UseDeviceRenderHints(painter);
            painter.setFont(font);
            painter.setPen(QPen(Qt::black, 2 * scale));
            painter.drawLine(pt(left, titleBottom), pt(right, titleBottom));
            // Starts at 1 because the outline drawn last supplies the outer left edge.
            for (size_t n = 1; n < shown.size(); ++n)
                painter.drawLine(pt(lefts[n], origin.y), pt(lefts[n], bottom));
            for (size_t n = 0; n < shown.size(); ++n) {
                const int cellRight = n + 1 < lefts.size() ? lefts[n + 1] : right;
                painter.drawText(QRectF(pt(lefts[n], origin.y), pt(cellRight, titleBottom)),
                                 Qt::AlignCenter, t.GetTitleText(0, shown[n]));
            }
            for (int k = 0; k < p.RowCount; ++k) {
                const CClossTblObj::Row &row = t.Rows[size_t(p.FirstRow + k)];
                const int top = titleBottom - k * rowPitch;
                painter.setPen(QPen(Qt::black, scale));
                painter.drawLine(pt(left, top - rowPitch), pt(right, top - rowPitch));
                for (size_t n = 0; n < shown.size(); ++n) {
                    const int c = shown[n];
                    // The last shown column has no following left edge, so it ends at the table's
                    // right side.
                    const int cellRight = n + 1 < lefts.size() ? lefts[n + 1] : right;
                    const Qt::Alignment align = c >= 2 ? Qt::AlignRight : Qt::AlignLeft;
                    // A row may hold fewer cells than the table has columns; the missing ones are
                    // drawn as empty text.
                    painter.drawText(QRectF(pt(lefts[n] + pitch / 2, top),
                                            pt(cellRight - pitch / 2, top - rowPitch)),
                                     align | Qt::AlignVCenter,
                                     c < int(row.cells.size()) ? row.cells[size_t(c)] : QString());
                }
            }
            // Drawn last so that the thick outline covers the ends of the thinner rules. The
            // painter goes out of scope right after it, before the next pass clears the image.
            painter.setPen(QPen(Qt::black, 3 * scale));
            painter.drawRect(QRectF(pt(left, origin.y), pt(right, bottom)));
        }
    }
    state.counters["sheets"] = kSheets;
}
BENCHMARK(BM_CrossSheetsDirectQPainter)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the two ratios.
class CrossRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        // The names must match the registered benchmark functions. The first is divided by the
        // second, so 300 ms against 100 ms prints 3.00x.
        std::printf("import, totals and pages / copy and format once: %.2fx (median; target at "
                    "most 3x)\n",
                    medianRatio("BM_CrossImportTotalsPages", "BM_CopyAndFormatOnce"));
        std::printf("cross sheets through CFDC / direct QPainter: %.2fx (median; target at most "
                    "2x)\n",
                    medianRatio("BM_CrossSheetsThroughCfdc", "BM_CrossSheetsDirectQPainter"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    // Qt needs the application object before fonts are used, which is why the table and the host
    // are made inside the benchmarks and not at namespace scope.
    QGuiApplication app(argc, argv);
    return RunBenchmarksWith<CrossRatioReporter>(argc, argv, 2.0);
}
