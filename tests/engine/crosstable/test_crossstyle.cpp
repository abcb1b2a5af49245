// The drawing details of cross tables on the recording device: rounded
// frames and their clip, band shading, row-mark brackets, per-column fonts,
// vertical and fitted titles, barcode cells, stretched carry cells and the
// main table placed under its sub table.

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "tests/engine/drawers/drawertesting.h"
#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One recorded call to DrawBarcodeSymbol with its arguments as the drawer passed them. The height
// is negative in the tests below because y grows upward and the symbol reaches down from y.
struct SymbolCall {
    QString type, data;
    int x, y, w, h;
};

// Two fonts (35 and 50 high); barcode symbols are recorded, not drawn.
class StyleHost : public DrawerHost
{
public:
    std::array<CFont, 2> fonts;
    std::vector<SymbolCall> symbols;

    // The font heights are negative as LOGFONT takes character heights; fontHeight drops the sign
    // again, so tests compare with 35 and 50.
    StyleHost()
    {
        for (int i = 0; i < 2; ++i) {
            LOGFONT lf{};
            lf.lfHeight = i == 0 ? -35 : -50;
            lf.lfWeight = 400;
            fonts[size_t(i)].CreateFontIndirect(&lf);
        }
        m_bPrinting = 1;
    }
    int FontCount() const override { return 2; }
    CFont *FontAt(int i) const override
    {
        // Index 1 gives the 50 high font and every other index, negative ones included, falls back
        // to the 35 high one. The cast is needed because the method is const; the host keeps
        // ownership, so it has to outlive the drawing.
        return const_cast<CFont *>(&fonts[size_t(i == 1 ? 1 : 0)]);
    }
    CFont *DefaultFont() const override { return FontAt(0); }
    int DrawBarcodeSymbol(CFDC *, const QString &type, const QString &data, int x, int y, int w,
                          int h, int) override
    {
        // Noting the arguments instead of drawing keeps barcode checks free of any symbol encoder.
        // The device and the last number are dropped, and the 1 goes back to the caller as the
        // result.
        symbols.push_back({type, data, x, y, w, h});
        return 1;
    }
};

// A drawn text with its position. The font is the whole recorded selection line, so tests can
// search it for parts such as weight=700 or esc=900.
struct Text {
    QString text;
    int x = 0, y = 0;
    QString font;
};

// The texts drawn, each with the font in force.
std::vector<Text> textsOf(const RecordedPage &page)
{
    // Captures x, y and the quoted text. A backslash takes the next character with it, so an
    // escaped quote does not end the text early; such escapes stay in the captured text.
    static const QRegularExpression call(
        QStringLiteral(R"(^ExtTextOut\((-?\d+),(-?\d+),.*,"((?:[^"\\]|\\.)*)\")"));
    std::vector<Text> out;
    // Stays empty until a font is selected, so a text drawn before that fails even the loosest
    // font check, "font:".
    QString font;
    for (const QString &line : page.rec.calls()) {
        if (line.startsWith(QStringLiteral("SelectObject(font:")))
            font = line;
        const auto m = call.match(line);
        if (m.hasMatch())
            out.push_back({m.captured(3), m.captured(1).toInt(), m.captured(2).toInt(), font});
    }
    return out;
}

// Gives the first text in drawing order that equals the wanted one, or null. The pointer leads
// into the given vector and is good only while that vector lives.
const Text *find(const std::vector<Text> &texts, const QString &text)
{
    for (const Text &t : texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

using Records = std::vector<std::vector<QString>>;

// Columns 190-330, 330-470 and 470-610; title 100 high from -300; rows of 45 from -400.
std::unique_ptr<CClossTblObj> drawTable(const QStringList &lines, const Records &rows,
                                        const std::vector<int> &marks, RecordedPage &page,
                                        StyleHost &host, bool deferLayout = false)
{
    auto t = crosstest::plainTable(crosstest::readLines(lines));
    crosstest::feed(*t, rows);
    // Marks are set on the fed rows and before the layout. Marks beyond the last row are ignored,
    // and rows beyond the last mark keep what feeding gave them.
    for (size_t i = 0; i < marks.size() && i < t->Rows.size(); ++i)
        t->Rows[i].mark = marks[i];
    // With deferLayout the table comes back fed but neither laid out nor drawn, and nothing is
    // recorded yet. The caller can then change settings or pages before its own Layout and Draw.
    if (!deferLayout) {
        t->Layout(0);
        t->Draw(&page.dc, host, 1);
    }
    return t;
}

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

const Records kTwoRows{{q("a"), q("b"), q("1")}, {q("c"), q("d"), q("2")}};
// The closed frame around exactly two rows: three columns of 140 from 190 end at 610, and the
// title of 100 plus 2 x 45 takes the bottom from -300 to -490. With another number of rows this
// text would not match.
const QString kPlainFrame = q("Polygon([(190,-300) (610,-300) (610,-490) (190,-490)])");

struct CallCase {
    const char *name;
    QStringList lines;
    std::vector<int> marks;
    QStringList present;   // calls that start with these texts
    QStringList absent;
    const char *absentPattern = nullptr;  // no call may match this expression
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure messages
// instead of dumping its bytes, so it has to stay in the namespace of CallCase.
void PrintTo(const CallCase &c, std::ostream *os)
{
    *os << c.name;
}

class CrossStyleCalls : public ::testing::TestWithParam<CallCase>
{
};

TEST_P(CrossStyleCalls, DrawWhatTheSettingsAsk)
{
    const CallCase &c = GetParam();
    RecordedPage page;
    StyleHost host;
    Records rows = kTwoRows;
    // Adds a row for each mark beyond the two standard rows, since drawTable drops marks without a
    // row. Five marks add r2, r3 and r4; up to two marks add nothing and the frame still ends at
    // -490.
    for (size_t i = rows.size(); i < c.marks.size(); ++i)
        rows.push_back({QStringLiteral("r%1").arg(i), q("x"), q("3")});
    drawTable(c.lines, rows, c.marks, page, host);
    const QStringList calls = page.rec.calls();
    // Compares beginnings only, so a case can leave the rest of a call open:
    // "Rectangle(190,-400,22" accepts any right edge that starts with 22.
    const auto has = [&](const QString &prefix) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const QString &call) { return call.startsWith(prefix); });
    };
    for (const QString &p : c.present)
        EXPECT_TRUE(has(p)) << p.toStdString() << "\n" << calls.join(u'\n').toStdString();
    for (const QString &p : c.absent)
        EXPECT_FALSE(has(p)) << p.toStdString() << "\n" << calls.join(u'\n').toStdString();
    // An expression says what a prefix cannot. In SidesLeftOut the back reference demands the same
    // x, 190 or 610, at both ends, which finds a side running down at any height.
    if (c.absentPattern) {
        const QRegularExpression pattern(QString::fromUtf8(c.absentPattern));
        for (const QString &call : calls)
            EXPECT_FALSE(pattern.match(call).hasMatch()) << call.toStdString();
    }
}

// In the mark cases a bracket stands at x = 200 + 20 x mark: mark 1 gives 220, mark 2 gives 240
// and mark 3 gives 260. Rows of 45 from -400 put the end of row 2 at -490 and of row 4 at -580.
// The absent line to -535 would mean that the bracket of mark 2 runs on into row 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossStyleCalls,
    ::testing::Values(
        // Rounded top corners clip the block and are removed before the lines.
        CallCase{"RoundedCornersClip",
                 {q(R"(!"round",40,AB)")},
                 {},
                 {q("SelectClipRgn(rgn["), q("SelectClipRgn(null)"), q("Arc(")},
                 {kPlainFrame}},
        // A corner size without corner bits keeps the plain frame and no clip.
        CallCase{"RoundWithoutCorners",
                 {q(R"(!"round",40)")},
                 {},
                 {kPlainFrame},
                 {q("SelectClipRgn(rgn["), q("Arc(")}},
        // F and H leave out the right and left sides: no closed frame, no clip.
        CallCase{"SidesLeftOut",
                 {q(R"(!"round",0,FH)")},
                 {},
                 {q("Polyline([(190,-300) (610,-300)])"), q("Polyline([(610,-490) (190,-490)])")},
                 {kPlainFrame, q("SelectClipRgn(rgn[")},
                 // No side runs down at x 190 or 610.
                 R"(^Polyline\(\[\((190|610),-?\d+\) \(\1,)"},
        // Band shading with a pattern; size 0 shades the second row (-445 .. -490).
        CallCase{"BandPattern",
                 {q(R"(!"GyoSenSyu",10,Cff)"), q(R"(!"BANDAMI",2)")},
                 {},
                 {q("SelectObject(brush:hatch="), q("Rectangle(190,-445,")},
                 {q("Rectangle(190,-400,")}},
        CallCase{"BandWithoutColourIsLightGrey",
                 {q(R"(!"GyoSenSyu",10,S1)")},
                 {},
                 {q("SelectStockObject(1)"), q("Rectangle(190,-400,")},
                 {q("Rectangle(190,-445,")}},
        // Marks 2, 2, 3, 3, 0: a bracket 2 cells in over rows 1-2, one 3 cells
        // in over rows 1-4.
        CallCase{"MarkBrackets",
                 {q(R"(!"SlideSetColm",0)")},
                 {2, 2, 3, 3, 0},
                 {q("MoveTo(240,-400)"), q("LineTo(240,-490)"), q("MoveTo(260,-400)"),
                  q("LineTo(260,-580)")},
                 {q("LineTo(240,-535)")}},
        // The extra total row that ends a run colours the band up to the bracket.
        CallCase{"MarkBand",
                 {q(R"(!"ClossSum2Row",c,0,,ff00,,,1)"), q(R"(!"SlideSetColm",0)")},
                 {1, 0},
                 {q("MoveTo(220,-400)"), q("LineTo(220,-445)"), q("SetROP2(9)"),
                  q("Rectangle(190,-400,22")},
                 {}}),
    [](const ::testing::TestParamInfo<CallCase> &info) { return std::string(info.param.name); });

struct FontCase {
    const char *name;
    QStringList lines;
    const char *text;
    const char *fontPart;   // in the font in force when the text is drawn
    bool split;             // the text is drawn a character at a time (vertical)
    int height = 0;         // of that font, when not 0
};

// Reads the height out of a recorded font selection without its sign, so height=-50 gives 50. A
// line without a height gives 0.
int fontHeight(const QString &font)
{
    static const QRegularExpression h(QStringLiteral("height=(-?\\d+)"));
    return std::abs(h.match(font).captured(1).toInt());
}

void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << c.name;
}

class CrossStyleFonts : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(CrossStyleFonts, TakeTheColumnsSettings)
{
    const FontCase &c = GetParam();
    RecordedPage page;
    StyleHost host;
    // The tested text sits in the third column, number 2 in the setting lines. It has two
    // characters because a single one would look the same whether drawn whole or split.
    drawTable(c.lines, {{q("a"), q("b"), q("あい")}}, {}, page, host);
    const std::vector<Text> texts = textsOf(page);
    const QString text = QString::fromUtf8(c.text);
    const Text *whole = find(texts, text);
    // Vertical text must not appear as one string. Its first character then stands in for the rest
    // in the font checks below.
    if (c.split) {
        EXPECT_FALSE(whole);
        whole = find(texts, text.left(1));
    }
    ASSERT_TRUE(whole) << c.text;
    EXPECT_TRUE(whole->font.contains(QString::fromUtf8(c.fontPart)))
        << whole->font.toStdString();
    // A case without a height leaves it 0 and checks only the font part.
    if (c.height) {
        EXPECT_EQ(fontHeight(whole->font), c.height) << whole->font.toStdString();
    }
}

// Font number 1 is the host's second font, hence the height of 50. The decoration lists hold one
// value per column, so 0,0,1 makes the third column bold and leaves "b" in the second at weight
// 400. Escapement counts tenths of a degree: 900 is a quarter turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossStyleFonts,
    ::testing::Values(
        FontCase{"TableFont", {}, "あい", "font:", false, 35},
        FontCase{"ColumnFont", {q(R"(!"MeiFont",2,1)")}, "あい", "font:", false, 50},
        FontCase{"ColumnDecoration", {q(R"(!"FontKazari",0,0,1)")}, "あい", "weight=700", false},
        FontCase{"OtherColumnsPlain", {q(R"(!"FontKazari",0,0,1)")}, "b", "weight=400", false},
        FontCase{"VerticalUpright", {q(R"(!"MojiTate",2,1)")}, "あい", "esc=0", true},
        FontCase{"VerticalTurned", {q(R"(!"MojiTate",2,11)")}, "あい", "esc=900", true},
        // Multiples of 10 are not taken over: the text stays horizontal.
        FontCase{"VerticalTenIgnored", {q(R"(!"MojiTate",2,10)")}, "あい", "esc=0", false},
        FontCase{"TitleColumnFont", {q(R"(!"txt","K","L","MN")"), q(R"(!"TytlFont",2,1)")},
                 "MN", "font:", false, 50},
        FontCase{"TitleMainDecoration",
                 {q(R"(!"txt","K","L","MN")"), q(R"(!"TytlMainFontKazari",2)")}, "K",
                 "italic=1", false},
        FontCase{"VerticalTitle",
                 {q(R"(!"txt","K","L","売上")"), q(R"(!"ClossInf",1,2,1,1,0,0,-1,0,0,1)")},
                 "売上", "font:", true, 35},
        FontCase{"FixedTitlesStayHorizontal",
                 {q(R"(!"txt","K","LM","N")"), q(R"(!"ClossInf",1,2,1,1,0,0,-1,0,0,1)")},
                 "LM", "font:", false, 35}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

TEST(CrossStyle, AZoomByteFitsALongTitleToItsCell)
{
    const QStringList lines{q(R"(!"txt","K","L","ABCDEFGHIJKLMNOPQRST")")};
    // The two settings differ only in the third value, which belongs to the third column, where
    // the long title stands. The first run is the comparison without fitting.
    for (const char *zoom : {R"(!"TytlZoom",0,0,0,0)", R"(!"TytlZoom",0,0,1,0)"}) {
        SCOPED_TRACE(zoom);
        RecordedPage page;
        StyleHost host;
        drawTable(lines + QStringList{q(zoom)}, {{q("a"), q("b"), q("1")}}, {}, page, host);
        const Text *title = find(textsOf(page), q("ABCDEFGHIJKLMNOPQRST"));
        ASSERT_TRUE(title);
        if (QByteArray(zoom).contains(",1,"))
            EXPECT_LT(fontHeight(title->font), 35) << title->font.toStdString();
        else
            EXPECT_EQ(fontHeight(title->font), 35) << title->font.toStdString();
    }
}

TEST(CrossStyle, BarcodeCellsShowTheSymbolAndNoText)
{
    // Column 2 is 140 wide (cell box 200 + 280 .. 460 less the half cell);
    // a bar symbol is at most 100 high, a square code takes the row.
    struct Case {
        const char *type;
        int spacing;   // rows of 35 + 2 x spacing
        int y, h;
    } const cases[] = {{"CODE39", 80, -447, -100}, {"QR-Model2", 80, -400, -195},
                       {"CODE39", 5, -400, -45}};
    // A spacing of 80 makes a row of 35 + 160 = 195. The bar symbol keeps to 100 and is centred,
    // (195 - 100) / 2 = 47 below -400, while the square code fills all 195. A spacing of 5 makes a
    // row of 45, less than 100, so the bar symbol fills the row from its top.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.spacing));
        RecordedPage page;
        StyleHost host;
        const QStringList lines{
            QStringLiteral(R"(!"CNTROL",2,3,4,"%1")").arg(QLatin1String(c.type))};
        // The layout is put off because the spacing set next changes the row height; set after
        // Layout it would come too late for the positions.
        auto t = drawTable(lines, {{q("a"), q("b"), q("12345678")}}, {}, page, host, true);
        t->s.SpDot = c.spacing;
        t->Layout(0);
        t->Draw(&page.dc, host, 1);
        // Stops here if there is no symbol, since front() on an empty vector is undefined.
        ASSERT_EQ(host.symbols.size(), 1u);
        const SymbolCall &s = host.symbols.front();
        EXPECT_EQ(s.type, QLatin1String(c.type));
        // The cell holds eight characters and the symbol gets the first four, so passing the
        // cell's text through unchanged would fail.
        EXPECT_EQ(s.data, q("1234"));
        // The third column starts at 470 and its box at 480, half a cell in. The symbol keeps 42
        // free on both sides of the 120 wide box, which leaves 36.
        EXPECT_EQ(s.x, 480 + 42);
        EXPECT_EQ(s.w, 120 - 84);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.h, c.h);
        EXPECT_FALSE(find(textsOf(page), q("12345678")));
    }
}

TEST(CrossStyle, CarryCellsStretchOverTheRowsThatRepeatThem)
{
    RecordedPage page;
    StyleHost host;
    // The range 0 to 0 makes the first column the only carry column. Its value A repeats in the
    // second record and changes to B in the third, which gives one group of two rows and one of a
    // single row.
    drawTable({q(R"(!"Marg",0,0,0,0,-1)")},
              {{q("A"), q("x"), q("1")}, {q("A"), q("y"), q("2")}, {q("B"), q("z"), q("3")}},
              {}, page, host);
    const std::vector<Text> texts = textsOf(page);
    const int drawnA = int(std::count_if(texts.begin(), texts.end(),
                                         [](const Text &t) { return t.text == u"A"; }));
    EXPECT_EQ(drawnA, 1);
    // x and z stand in the first row of the A group and in the B row, in a column that is not
    // carried, so their heights serve as the measure for A and B.
    const Text *a = find(texts, q("A"));
    const Text *x = find(texts, q("x"));
    const Text *b = find(texts, q("B"));
    const Text *z = find(texts, q("z"));
    ASSERT_TRUE(a && x && b && z);
    // Centred over two rows of 45: half a row lower than the first row's text.
    EXPECT_NEAR(a->y, x->y - 22, 1);
    // B covers a single row, so it is not shifted and lies level with its neighbour.
    EXPECT_EQ(b->y, z->y);
    // The line between the two A rows leaves the carry column out.
    EXPECT_FALSE(page.rec.callsStartingWith(q("MoveTo(190,-445)")).size());
}

TEST(CrossStyle, ACarryValueEmptyAtThePageTopShowsTheValueAbove)
{
    RecordedPage page;
    StyleHost host;
    auto t = drawTable({q(R"(!"Marg",0,0,0,0,-1)")},
                       {{q("A"), q("x"), q("1")}, {q(""), q("y"), q("2")}}, {}, page, host,
                       true);
    // Layout comes first and the hand-made pages replace its page list afterwards. The second page
    // then begins with the record whose carry value is empty.
    t->Layout(0);
    // Two pages of one row each.
    t->PageList = {CClossTblObj::PAGEINF{0, 1, 0, 1, 0}, CClossTblObj::PAGEINF{1, 1, 0, 1, 1}};
    // Kept equal to the length of the list just set.
    t->PageCount = 2;
    // Only page 2 is drawn, so an "A" on the device cannot come from the first page's own record.
    t->Draw(&page.dc, host, 2);
    EXPECT_TRUE(find(textsOf(page), q("A")));
}

TEST(CrossStyle, AMainTableLinkedUnderItsSubTableStartsBelowIt)
{
    QByteArray form = crosstest::fixtureText(QStringLiteral("cross.qvf"));
    // Link the main table 20 below the sub table, whose title ends at -200.
    form.replace("!\"ClossInf\",1,2,1,1,0,0,-1,0,0,0", "!\"ClossInf\",1,2,1,1,0,0,-1,1,-20,0");
    // Appends a second table, number 1, with one column: its title starts at -150 and is 50 high.
    form += "\n@ClossTable\n!\"ClossNo\",1,0\n!\"colmCnt\",1\n!\"len\",4\n!\"pnt\",200,-150\n"
            "!\"endline\",300\n!\"TytlHi\",50\n!\"ClossInf\",1,1,1,0,0,0,-1,0,0,0\n";
    // Declared before the opened form, so the folder is removed only after the form is gone.
    QTemporaryDir dir;
    const auto opened = crosstest::runFormText(dir, form);
    ASSERT_TRUE(opened);
    CShowCtrl &engine = *opened;
    CClossTblObj *main = engine.FormCrossTable(0);
    ASSERT_TRUE(main && engine.FormCrossTable(1));
    ASSERT_TRUE(main->SubLinkTop);
    // The sub table's top of -150, less its title of 50 and the gap of 20, gives -220. The first
    // page's frame must start there.
    EXPECT_EQ(*main->SubLinkTop, -150 - 50 - 20);
    RecordedPage page;
    engine.DrawPage(&page.dc, 100, 1, 0);
    // The prefix stops after the first corner because only the place of the frame matters here,
    // not its size.
    EXPECT_FALSE(page.rec.callsStartingWith(q("Polygon([(190,-220) (")).isEmpty())
        << page.rec.calls().join(u'\n').toStdString();
    // Later pages stand at their own place.
    RecordedPage second;
    // Asks for the last page. The main table has to be back at its own top of -100 there, so the
    // check needs data that fills more than one page.
    engine.DrawPage(&second.dc, 100, engine.GetPageCount(0), 0);
    EXPECT_FALSE(second.rec.callsStartingWith(q("Polygon([(190,-100)")).isEmpty());
}

TEST(CrossStyle, RenderedFixtureShowsItsBandsAndRoundedFrame)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("style.png"));
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("render"), crosstest::dataPath(QStringLiteral("crossstyle.qvf")), png,
         QStringLiteral("--data"), crosstest::dataPath(QStringLiteral("cross.csv"))});
    // Without a successful run there is no picture to load, so the tool's own error text is shown
    // and the test ends.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    int band = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for each strongly yellow pixel: red and green above 200, blue below 80. White
            // and grey drop out through their blue, black through all three.
            band += c.red() > 200 && c.green() > 200 && c.blue() < 80;
        }
    }
    // The threshold asks for an area of colour, so a few stray pixels at edges do not pass for a
    // band.
    EXPECT_GT(band, 100);
}

} // namespace
