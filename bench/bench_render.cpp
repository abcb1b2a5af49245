// Drawing a generated A4 page of 500 mixed objects (static texts, lines,
// rectangles with fills and hatches, rounded rectangles, ellipses, free lines)
// at 300 dpi: through the object drawers and CFDC onto a QImage, against the
// same primitives drawn directly with QPainter on the same image. The target
// is at most 1.5 times the direct drawing; the ratio is printed at the end.
#include "engine/drawers/drawerhost.h"
#include "engine/device/fdc.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "platform/fontsubst.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// One form unit of 0.1 mm is kDpi / 254.0 pixels, about 1.181 at 300 dpi. Both ways of drawing
// take their resolution from here, so they stay on the same scale when it changes.
constexpr int kDpi = 300;
constexpr int kObjects = 500;
// Stands for "no colour". A COLORREF colour keeps its top byte zero, so no real colour can equal
// it.
constexpr COLORREF kNone = 0xFFFFFFFFu;
constexpr int kOrigin = 50;  // the form origin, 5 mm inside the paper

const QString kFace = QStringLiteral(u"ＭＳ ゴシック");
const QStringList kTexts{QStringLiteral(u"御見積書"), QStringLiteral(u"株式会社サンプル商事　御中"),
                         QStringLiteral(u"品名"), QStringLiteral(u"数量"),
                         QStringLiteral(u"ノートパソコン １５型"), QStringLiteral("128,000"),
                         QStringLiteral(u"合計（税込）"), QStringLiteral(u"備考：納期はご注文後２週間です。")};

// One generated object, in form units (0.1 mm, y up).
struct Item {
    enum Kind { Text, Line, Rect, RoundRect, Ellipse, Poly } kind = Text;
    RECT r{};
    int width = 1;
    int lineKind = 0;
    COLORREF line = 0;
    COLORREF fill = kNone;
    // 0 fills solid; 1 to 6 pick a hatch, which drawDirect reads as hatches[pattern - 1].
    int pattern = 0;
    // The full width of the corner curve, so the radius is half of it: 40 gives 20 units, about
    // 23.6 pixels. 0 leaves the corners square.
    int corner = 0;
    QString text;
    int fontHeight = 35;
    std::vector<POINT> points;
};

// The fixed seed yields the same 500 items in every run, so timings of separate runs stay
// comparable. The items share one random sequence: adding, removing or reordering a call to random
// changes all that is generated after it.
std::vector<Item> generateItems()
{
    QRandomGenerator random(20240309);
    std::vector<Item> items;
    for (int i = 0; i < kObjects; ++i) {
        Item it;
        const int x = random.bounded(0, 1800), y = -random.bounded(0, 2700);
        const int w = random.bounded(80, 400), h = random.bounded(50, 200);
        // y runs upward, so the bottom is the smaller number: y = -100 with h = 80 gives top -100
        // and bottom -180.
        it.r = RECT{x, y, x + w, y - h};
        it.line = random.bounded(4) == 0 ? 0x0000C0 : 0;
        it.width = 1 + random.bounded(3);
        // Each ten items hold three texts, two lines, two rectangles and one each of rounded
        // rectangle, ellipse and free line; 500 items thus give 150 texts and 100 lines.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            it.kind = Item::Text;
            it.text = kTexts[random.bounded(int(kTexts.size()))];
            it.fontHeight = 30 + random.bounded(30);
            // The box is sized to the text, one font height per character plus 20 units to spare:
            // two characters at height 35 need 35 * 2 + 20 = 90 units.
            it.r.right = x + it.fontHeight * int(it.text.size()) + 20;
            it.r.bottom = y - it.fontHeight - 20;
            break;
        case 3:
        case 4:
            it.kind = Item::Line;
            // About half the lines become horizontal; the others keep the slant from corner to
            // corner.
            it.r.bottom = random.bounded(2) ? it.r.top : it.r.bottom;
            it.lineKind = random.bounded(3);
            break;
        case 5:
        case 6:
            it.kind = Item::Rect;
            it.fill = random.bounded(2) ? 0xF0E0D0 : kNone;
            it.pattern = random.bounded(3) == 0 ? 1 + random.bounded(6) : 0;
            break;
        case 7:
            it.kind = Item::RoundRect;
            it.corner = 40;
            it.fill = 0xF8F8F8;
            break;
        case 8:
            it.kind = Item::Ellipse;
            it.fill = random.bounded(2) ? 0xD0F0D0 : kNone;
            break;
        default:
            it.kind = Item::Poly;
            // Six points 40 units apart, each up to 99 units below y, make an open zigzag 200
            // units wide.
            for (int k = 0; k < 6; ++k)
                it.points.push_back(POINT{x + k * 40, y - random.bounded(0, 100)});
            break;
        }
        items.push_back(it);
    }
    return items;
}

// ---- through the drawers ------------------------------------------------------------------

struct Form {
    // The print objects are given the address of this member, so a Form has to stay where it was
    // built.
    CShowCtrl engine;
    std::map<int, CFont *> fonts;

    // Makes one CFont per height and hands it to the engine; later texts of the same height get
    // the same pointer. The map only looks fonts up and deletes none, and the texts refer to them
    // through FontRef::Unowned.
    CFont *font(int height)
    {
        auto it = fonts.find(height);
        if (it != fonts.end())
            return it->second;
        auto *made = new CFont;
        made->CreateFont(height, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace);
        engine.AppendFont(made);
        fonts[height] = made;
        return made;
    }

    // Turns each item into the matching print object, in list order, so overlapping items cover
    // each other in the same order as in drawDirect.
    explicit Form(const std::vector<Item> &items)
    {
        for (const Item &it : items) {
            if (it.kind == Item::Text) {
                STATIC_PRNT_DATA d;
                d.m_nPageDisp = 4;
                d.m_rcPrint = it.r;
                d.m_strText = it.text;
                d.m_pFont = FontRef::Unowned(font(it.fontHeight));
                d.m_crText = kNone;
                d.m_crFrame = kNone;
                d.m_crBack = kNone;
                engine.m_doc.m_objects.push_back(new CStaticPrntObj(d, &engine));
            } else if (it.kind == Item::Poly) {
                POLYLINE_PRNT_DATA d;
                d.m_nPageDisp = 4;
                d.m_bOpen = 1;
                d.m_nLineWidth = std::int8_t(it.width);
                d.m_crLine = it.line;
                d.m_crFill = kNone;
                d.m_aPoints = it.points;
                engine.m_doc.m_objects.push_back(new CPolyLinePrntObj(d, &engine));
            } else {
                LINE_PRNT_DATA d;
                d.m_nPageDisp = 4;
                // Rectangles and rounded rectangles share shape 1; only the corner size and flags
                // set below tell them apart.
                d.m_nShape = it.kind == Item::Line ? 0 : it.kind == Item::Ellipse ? 2 : 1;
                d.m_rcPrint = it.r;
                // The narrowing casts lose nothing for the generated values: widths are 1 to 3,
                // line kinds 0 to 2 and patterns 0 to 6.
                d.m_nLineWidth = std::int8_t(it.width);
                d.m_nLineKind = std::int8_t(it.lineKind);
                d.m_crLine = it.line;
                d.m_crFill = it.fill;
                d.m_crPattern = kNone;
                d.m_nPattern = std::int8_t(it.pattern);
                d.m_nCornerSize = std::uint16_t(it.corner);
                d.m_nCornerFlags = it.corner ? 15 : 0;
                engine.m_doc.m_objects.push_back(new CLinePrntObj(d, &engine));
            }
        }
        engine.pInfo.nPage = 1;
        engine.pInfo.nTotalPages = 1;
    }
};

// A4 is 2100 by 2970 units, which rounds to 2480 by 3508 pixels at 300 dpi.
QImage makePage()
{
    const int width = int(std::lround(2100 * kDpi / 254.0));
    const int height = int(std::lround(2970 * kDpi / 254.0));
    return QImage(width, height, QImage::Format_RGB32);
}

// 50 * 300 / 254.0 is 59.06, so the origin lies 59 pixels in. Both ways use this rounded value;
// separate rounding could shift one page against the other.
int originPixels()
{
    return int(std::lround(kOrigin * kDpi / 254.0));
}

// Draws the whole form once. The mapping mode and the origin must be set before the objects are
// drawn, as the objects carry form units and not pixels.
void drawThroughCfdc(Form &form, QImage &image)
{
    platform::PainterDC context(&image, kDpi, kDpi);
    CFDC dc;
    dc.AttachDC(&context);
    dc.SetMapMode(MM_LOMETRIC);
    context.SetViewportOrg(originPixels(), originPixels());
    ShowCtrlDrawerHost host(form.engine);
    DrawFormPageObjects(form.engine, &dc, host, 0);
    // The engine outlives this call, so its pens are dropped here and the next pass does not start
    // with those of this one.
    form.engine.m_pens.Clear();
    context.EndDoc();
}

// ---- directly with QPainter ---------------------------------------------------------------

void drawDirect(const std::vector<Item> &items, QImage &image)
{
    QPainter p(&image);
    const double scale = kDpi / 254.0;
    p.translate(originPixels(), originPixels());
    // Negating y turns the form's upward axis into the image's downward one: (100, -200) becomes
    // about (118.1, 236.2), to which the painter's translation adds the origin.
    const auto pt = [scale](int x, int y) { return QPointF(x * scale, -y * scale); };
    const auto rect = [&](const RECT &r) {
        return QRectF(pt(r.left, r.top), pt(r.right, r.bottom)).normalized();
    };
    static const Qt::BrushStyle hatches[6] = {Qt::BDiagPattern, Qt::CrossPattern,
                                              Qt::DiagCrossPattern, Qt::FDiagPattern,
                                              Qt::HorPattern, Qt::VerPattern};
    // Local to the call, so each pass builds its own fonts, one per height and at most 30 for the
    // heights 30 to 59.
    std::map<int, QFont> fonts;
    const QString family = platform::substituteFontFamily(kFace);
    for (const Item &it : items) {
        QPen pen(platform::ToQColor(it.line), it.width * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt measures dashes in pen widths, so dividing by the width keeps them 8 or 32 units long
        // whatever the pen: at width 2, 8.0 / 2 = 4 pen widths, which is again 8 units.
        if (it.lineKind == 1)
            pen.setDashPattern({8.0 / it.width, 8.0 / it.width});
        else if (it.lineKind == 2)
            pen.setDashPattern({32.0 / it.width, 8.0 / it.width});
        p.setPen(pen);
        QBrush brush(Qt::NoBrush);
        if (it.fill != kNone)
            brush = QBrush(platform::ToQColor(it.fill),
                           it.pattern ? hatches[it.pattern - 1] : Qt::SolidPattern);
        p.setBrush(brush);
        switch (it.kind) {
        case Item::Text: {
            auto f = fonts.find(it.fontHeight);
            if (f == fonts.end()) {
                QFont font(family);
                font.setPixelSize(int(std::lround(it.fontHeight * scale)));
                f = fonts.emplace(it.fontHeight, font).first;
            }
            p.setFont(f->second);
            // Replaces the item's pen for the text alone; the next item sets its own pen, so
            // nothing is restored.
            p.setPen(Qt::black);
            p.drawText(rect(it.r), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, it.text);
            break;
        }
        case Item::Line: p.drawLine(pt(it.r.left, it.r.top), pt(it.r.right, it.r.bottom)); break;
        case Item::Rect: p.drawRect(rect(it.r)); break;
        case Item::RoundRect:
            // Qt takes radii here, hence half of the corner size in each direction.
            p.drawRoundedRect(rect(it.r), it.corner * scale / 2, it.corner * scale / 2);
            break;
        case Item::Ellipse: p.drawEllipse(rect(it.r)); break;
        case Item::Poly: {
            QPolygonF polygon;
            for (const POINT &q : it.points)
                polygon << pt(q.x, q.y);
            p.drawPolyline(polygon);
            break;
        }
        }
    }
}

const std::vector<Item> &items()
{
    // Generated on the first call and then shared, so both benchmarks and the saved pages show the
    // same items.
    static const std::vector<Item> generated = generateItems();
    return generated;
}

void BM_RenderThroughCfdc(benchmark::State &state)
{
    // Built before the loop, so creating the objects and their fonts is not part of the measured
    // time.
    Form form(items());
    QImage image = makePage();
    for (auto _ : state) {
        // Clearing the page is the same work for both and is not timed.
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        drawThroughCfdc(form, image);
        // Makes the compiler treat the pixels as read, so that it cannot drop the drawing as
        // unused work.
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_RenderThroughCfdc)->Unit(benchmark::kMillisecond);

void BM_RenderDirectQPainter(benchmark::State &state)
{
    QImage image = makePage();
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        drawDirect(items(), image);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_RenderDirectQPainter)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio of the two times.
class RenderRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        // The names must match the registered benchmark functions; renaming one of those means
        // changing it here too.
        const double ratio = medianRatio("BM_RenderThroughCfdc", "BM_RenderDirectQPainter");
        if (ratio > 0)
            std::printf("through CFDC / direct QPainter: %.2fx (median; target at most 1.5x)\n",
                        ratio);
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    // Qt needs the application object before fonts are used, so it comes ahead of the saved pages
    // and the benchmarks.
    QGuiApplication app(argc, argv);
    // BENCH_RENDER_SAVE=folder keeps one page of each way as PNG, to compare by eye.
    const QString saveTo = qEnvironmentVariable("BENCH_RENDER_SAVE");
    if (!saveTo.isEmpty()) {
        Form form(items());
        QImage page = makePage();
        page.fill(Qt::white);
        drawThroughCfdc(form, page);
        page.save(saveTo + QStringLiteral("/render_cfdc.png"));
        // The same image serves both ways, so the first drawing is wiped before the second one
        // starts.
        page.fill(Qt::white);
        drawDirect(items(), page);
        page.save(saveTo + QStringLiteral("/render_direct.png"));
    }
    return RunBenchmarksWith<RenderRatioReporter>(argc, argv, 2.0);
}
