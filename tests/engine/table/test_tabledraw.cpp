// Drawing the table's pages on the recording device: which texts land in
// which line slot, and what each page shows.

#include "salesrun.h"

#include "engine/device/geometry.h"
#include "engine/table/tabledraw.h"
#include "tests/engine/drawers/drawertesting.h"

#include <QRegularExpression>

using namespace tabletest;

namespace {

// The y (0.1 mm) of every text call that shows `text`, taken from the
// rectangle or point the call was given.
std::vector<int> textYs(const RecordedPage &page, const QString &text)
{
    static const QRegularExpression numbers(QStringLiteral("-?\\d+"));
    std::vector<int> ys;
    for (const QString &call : page.drawing()) {
        if (!call.startsWith(QStringLiteral("TextOut")) && !call.startsWith(QStringLiteral("ExtTextOut"))
            && !call.startsWith(QStringLiteral("DrawText")))
            continue;
        if (!call.contains(text))
            continue;
        auto it = numbers.globalMatch(call);
        std::vector<int> values;
        while (it.hasNext() && values.size() < 2)
            values.push_back(it.next().captured().toInt());
        if (values.size() == 2)
            ys.push_back(values[1]);
    }
    return ys;
}

// The calls of a page outside the layout's measuring, which selects fonts of
// its own inside a saved state.
QStringList callsOutsideMeasuring(const RecordedPage &page)
{
    QStringList calls;
    int measuring = 0;
    for (const QString &call : page.rec.calls()) {
        if (call.startsWith(QStringLiteral("SaveDC(")))
            ++measuring;
        else if (call.startsWith(QStringLiteral("RestoreDC(")))
            --measuring;
        else if (measuring == 0)
            calls << call;
    }
    return calls;
}

struct SlotCase {
    int page;
    const char16_t *text;
    int slot;  // 1-based line slot of the detail area
};

class TableDrawSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(TableDrawSlots, TextLandsInItsLineSlot)
{
    const SlotCase &c = GetParam();
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, c.page);
    const TablePageGeometry g = TablePageLayout(*run.table, c.page);
    const int top = g.titleBottom - (c.slot - 1) * g.slotHeight;
    const int bottom = top - g.slotHeight;
    const std::vector<int> ys = textYs(page, QString::fromUtf16(c.text));
    ASSERT_FALSE(ys.empty()) << page.drawing().join(u'\n').left(2000).toStdString();
    // Device y grows downward on the recording device: the text's y lies
    // between the slot's edges whatever the sign.
    const int y = ys.front();
    EXPECT_TRUE((y <= -bottom && y >= -top) || (y >= bottom && y <= top))
        << "y " << y << " slot " << top << ".." << bottom;
}

INSTANTIATE_TEST_SUITE_P(Sales, TableDrawSlots,
                         ::testing::Values(SlotCase{2, u"支店1 小計", 6},
                                           SlotCase{2, u"32,500", 6},
                                           SlotCase{1, u"品名1", 1},
                                           SlotCase{4, u"支店4 小計", 24},
                                           SlotCase{4, u"総合計", 25}));

TEST(TableDraw, SummaryOnTheLastPageOnlyAndTitlesOnEvery)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    for (int p = 1; p <= 4; ++p) {
        RecordedPage page;
        TestHost host;
        DrawTablePage(*run.table, &page.dc, host, p);
        EXPECT_FALSE(textYs(page, QStringLiteral("金額")).empty()) << p;
        EXPECT_EQ(textYs(page, QStringLiteral("合計")).empty(), p != 4) << p;
        // A total cell is drawn without its leading mark.
        for (const QString &call : page.drawing())
            EXPECT_FALSE(call.contains(QChar(0x3000))) << call.toStdString();
    }
    const TablePageGeometry last = TablePageLayout(*run.table, 4);
    EXPECT_TRUE(last.summaryHere);
    // OutlineType 1: the frame ends below the last row and the summary area.
    EXPECT_EQ(last.lineSlots, 25);
    EXPECT_EQ(last.bottom, last.titleBottom - 25 * 50 - 100);
}

bool drewText(const RecordedPage &page, const QString &text)
{
    return !textYs(page, text).empty();
}

TEST(TableDraw, RoundedCornersOnlyWhereLettersAsk)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<int> radius(run.table->s.round, 30);
    Setting<int> letters(run.table->s.roundLetters, 0x1 | 0x4);  // A and C
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    // Two rounded corners: top-left and bottom-right.
    EXPECT_EQ(page.calls(QStringLiteral("Arc")).size(), 2) << page.drawing().join(u'\n').toStdString();
}

TEST(TableDraw, HiddenColumnTakesItsTitleAndCellsAway)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    HIDECOLM hide;
    hide.nFirstRow = 0;
    hide.flags[1] = 1;
    Setting<std::vector<HIDECOLM>> hidden(run.table->m_hiddenCells, {hide});
    const int widthBefore = run.table->CalcTableWidth(1, 0) ;
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    EXPECT_FALSE(drewText(page, QStringLiteral("品名")));
    EXPECT_TRUE(drewText(page, QStringLiteral("支店1")));
    EXPECT_TRUE(drewText(page, QStringLiteral("金額")));
    EXPECT_EQ(widthBefore, run.table->m_nTableWidth);
    // The table is narrower by the hidden column: (16 + 1) pitches.
    run.table->m_hiddenCells.clear();
    EXPECT_EQ(run.table->CalcTableWidth(1, 0) - widthBefore, 17 * run.table->m_nCharPitch);
}

TEST(TableDraw, CarryForwardLineShowsTheCaptionAndTheLastRunningValue)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<int> kind(run.table->s.KurikosiKind, 1);
    Setting<int> column(run.table->s.KurikosiColumn, 0);
    std::vector<CNTROL> entries = run.table->s.Cntrol;
    entries.push_back({2, 10, 0, 0, 0, QString()});
    Setting<std::vector<CNTROL>> running(run.table->s.Cntrol, entries);
    RecordedPage first;
    TestHost host;
    DrawTablePage(*run.table, &first.dc, host, 1);
    EXPECT_TRUE(drewText(first, QStringLiteral("繰越")));
    RecordedPage second;
    DrawTablePage(*run.table, &second.dc, host, 2);
    EXPECT_TRUE(drewText(second, QStringLiteral("繰越")));
    // Page 1 ends with record 20; its quantity is carried.
    const TablePageGeometry g = TablePageLayout(*run.table, 2);
    const std::vector<int> ys = textYs(second, QStringLiteral("20"));
    bool inCarryLine = false;
    for (int y : ys)
        inCarryLine |= -y >= -g.titleBottom - run.table->m_nRowPitch - 1 && -y <= -g.titleBottom;
    EXPECT_TRUE(inCarryLine);
}

TEST(TableDraw, DataStartingWithAnAtSignIsDrawnAsItsShape)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    const QString shape = QStringLiteral("@Line:0,0,100,50,0,1,000000");
    // The row as it was comes back when the test ends, passed or not.
    struct RowKept {
        RowStore &rows;
        std::vector<QString> kept;
        ~RowKept() { rows[0] = kept; }
    } kept{run.table->m_rows, run.table->m_rows[0]};
    run.table->m_rows[0].set(1, shape);
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    EXPECT_FALSE(drewText(page, shape));
    // One line from half a pitch left of the cell's text to half a pitch
    // right of 100 across, 50 down.
    const int p = run.table->m_nCharPitch;
    int lines = 0;
    for (const QString &call : page.calls(QStringLiteral("Polyline("))) {
        const QStringList n =
            call.split(QRegularExpression(QStringLiteral("[^-0-9]+")), Qt::SkipEmptyParts);
        if (n.size() == 4 && n[2].toInt() - n[0].toInt() == 100 + 2 * (p / 2)
            && n[1].toInt() - n[3].toInt() == 50)
            ++lines;
    }
    EXPECT_EQ(lines, 1);
}

// A table of three columns (4, 6 and 8 characters) with the further block
// lines given, its rows on one page, drawn on the recording device.
struct DrawnCells {
    BuiltTable built;
    RecordedPage page;
    TablePageGeometry g;
    DrawnCells(const QStringList &lines, const std::vector<std::vector<QString>> &rows,
               const std::vector<COLMCOLORINFO> &fills = {})
        : built(tableFromLines(QStringList{QStringLiteral("!\"colmCnt\",3"),
                                           QStringLiteral("!\"len\",4,6,8"),
                                           QStringLiteral("!\"pnt\",100,-200"),
                                           QStringLiteral("!\"endline\",600"),
                                           QStringLiteral("!\"TytlHi\",80")}
                               + lines))
    {
        CTblPrtObj &t = *built.table;
        storeRowsOnOnePage(t, rows);
        t.m_cellFillColors = fills;
        TestHost host;
        DrawTablePage(t, &page.dc, host, 1);
        g = TablePageLayout(t, 1);
    }
    QString dump() const { return page.rec.calls().join(u'\n'); }
};

// The numbers of a recorded call, in order.
std::vector<int> callNumbers(const QString &call)
{
    static const QRegularExpression numbers(QStringLiteral("-?\\d+"));
    std::vector<int> out;
    for (auto it = numbers.globalMatch(call); it.hasNext();)
        out.push_back(it.next().captured().toInt());
    return out;
}

struct MacroFillCase {
    const char *name;
    std::vector<COLMCOLORINFO> fills;  // [@TablePastColor] entries
    int row;
    QString expected;  // the fill colour of the first cell of the row, empty: none
};

class TableMacroFills : public ::testing::TestWithParam<MacroFillCase> {};

// A decoration macro's PastColor fills its cell, unless a whole-row fill of
// the data names the row from that column on.
TEST_P(TableMacroFills, TheMacrosColourFillsTheCell)
{
    const MacroFillCase &c = GetParam();
    DrawnCells drawn({QStringLiteral("!\"CNTROL\",0,9,0,\"if [1] = 'a' then PastColor('赤') "
                                     "return [1]\"")},
                     {{"a", "x"}, {"b", "y"}}, c.fills);
    const int p = 20;
    const int top = drawn.g.titleBottom - c.row * drawn.g.slotHeight;
    QString colour;
    for (const QString &call : drawn.page.calls(QStringLiteral("FillSolidRect("))) {
        const std::vector<int> n = callNumbers(call);
        // The first column's cell from half a pitch left of its text to half
        // a pitch right of its last character (grown to whole pixels).
        if (n.size() >= 4 && n[0] == drawn.g.x - p / 2 && n[1] == top
            && n[2] >= drawn.g.x + 4 * p + 1 + p / 2 && n[2] <= drawn.g.x + 5 * p)
            colour = call.section(u',', 4).chopped(1);
    }
    EXPECT_EQ(colour, c.expected) << c.name << "\n" << drawn.dump().toStdString();
}

COLMCOLORINFO fillEntry(int column, int row, COLORREF colour)
{
    COLMCOLORINFO entry;
    entry.nColumn = column;
    entry.nRow = row;
    entry.color = colour;
    return entry;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableMacroFills,
    ::testing::Values(
        MacroFillCase{"red where the macro says", {}, 0, QStringLiteral("0x0000ff")},
        MacroFillCase{"nothing where it does not", {}, 1, QString()},
        MacroFillCase{"over the column's own fill", {fillEntry(0, 0, 0x00ff00)}, 0,
                      QStringLiteral("0x0000ff")},
        MacroFillCase{"under a whole-row fill", {fillEntry(-1, 0, 0xff0000)}, 0,
                      QStringLiteral("0xff0000")}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// StrikeOut(5) strikes the cell's text through in a pen 5 wide; a cell
// without it is drawn as before.
TEST(TableDraw, AMacrosStrikeOutDrawsItsLineThroughTheText)
{
    DrawnCells drawn({QStringLiteral("!\"CNTROL\",1,9,0,\"if [1] = 'a' then StrikeOut(5) "
                                     "return [2]\"")},
                     {{"a", "xyz"}, {"b", "xyz"}});
    int pen = 1;
    std::vector<std::vector<int>> struck;
    for (const QString &call : drawn.page.rec.calls()) {
        if (call.startsWith(QStringLiteral("SelectObject(pen:")))
            pen = call.section(QStringLiteral("width="), 1).section(u',', 0, 0).toInt();
        else if (call.startsWith(QStringLiteral("SelectStockObject(")))
            pen = 1;
        else if (call.startsWith(QStringLiteral("Polyline(")) && pen == 5)
            struck.push_back(callNumbers(call));
    }
    // The strike-out line is double: two pieces across the text of the first
    // row, inside the second column and the row.
    const int left = drawn.g.x + 5 * 20;
    const int top = drawn.g.titleBottom;
    ASSERT_EQ(struck.size(), 2u) << drawn.dump().toStdString();
    for (const std::vector<int> &n : struck) {
        ASSERT_EQ(n.size(), 4u);
        EXPECT_EQ(n[1], n[3]);
        EXPECT_GE(n[0], left - 1);
        EXPECT_LT(n[0], n[2]);
        EXPECT_LT(n[1], top);
        EXPECT_GT(n[1], top - drawn.g.slotHeight);
    }
}

// The font height (as recorded) in force at the first text call that draws
// `text`, 0 when none does.
int fontHeightAt(const RecordedPage &page, const QString &text)
{
    int height = 0;
    for (const QString &call : callsOutsideMeasuring(page)) {
        if (call.startsWith(QStringLiteral("SelectObject(font:")))
            height = call.section(QStringLiteral("height="), 1).section(u',', 0, 0).toInt();
        else if (call.startsWith(QStringLiteral("ExtTextOut")) && call.contains(u'"' + text + u'"'))
            return height;
    }
    return 0;
}

// The font height a text is drawn in, when not a number.
constexpr int kDetailHeight = -1;  // the detail font's
constexpr int kBelowDetail = -2;   // any height below the detail font's

struct ShrinkCase {
    const char *name;
    const char *entry;  // the column's shrink entry, "0" or "0Z"
    const char *text;
    int expected;       // the font height the text is drawn in
};

class TableShrinkFont : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(TableShrinkFont, ATextTooWideForItsCellGetsASmallerFont)
{
    const ShrinkCase &c = GetParam();
    DrawnCells drawn({QStringLiteral("!\"CNTROL\",1,6,%1,\"\"").arg(QLatin1String(c.entry))},
                     {{"a", QString::fromLatin1(c.text), "same"}});
    const int detail = fontHeightAt(drawn.page, QStringLiteral("same"));
    ASSERT_GT(detail, 0) << drawn.dump().toStdString();
    const int height = fontHeightAt(drawn.page, QString::fromLatin1(c.text));
    if (c.expected == kBelowDetail)
        EXPECT_LT(height, detail) << c.name;
    else
        EXPECT_EQ(height, c.expected == kDetailHeight ? detail : c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableShrinkFont,
    ::testing::Values(
        // Two thirds of the detail font's 39, once, though still too wide.
        ShrinkCase{"shrunk once", "0", "WWWWWWWWWWWWWWWWWWWW", 26},
        ShrinkCase{"a text that fits keeps the font", "0", "WW", kDetailHeight},
        ShrinkCase{"fitted to the cell", "0Z", "WWWWWWWWWWWWWWWWWWWW", kBelowDetail}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// A column with a vertical-writing entry draws its text down the cell, one
// character under the other.
TEST(TableDraw, AVerticalColumnDrawsItsCharactersDownTheCell)
{
    DrawnCells drawn({QStringLiteral("!\"MojiTate\",1,1")}, {{"ab", "ABC", "abc"}});
    std::vector<std::vector<int>> at;
    for (const QChar ch : QStringLiteral("ABC"))
        for (const QString &call : drawn.page.calls(QStringLiteral("ExtTextOut(")))
            if (call.contains(QStringLiteral(",\"") + ch + u'"'))
                at.push_back(callNumbers(call));
    ASSERT_EQ(at.size(), 3u) << drawn.dump().toStdString();
    EXPECT_EQ(at[0][0], at[1][0]);
    EXPECT_EQ(at[1][0], at[2][0]);
    EXPECT_GT(at[0][1], at[1][1]);
    EXPECT_GT(at[1][1], at[2][1]);
    // The other columns stay horizontal.
    EXPECT_TRUE(drewText(drawn.page, QStringLiteral("\"abc\"")));
}

struct MergedTopCase {
    int vpos;         // the table's position of merged single-line cells
    int likeColumn;   // the column placed alike: 1 bottom, 2 centre
};

class TableMergedTopCells : public ::testing::TestWithParam<MergedTopCase> {};

// A single-line, top-aligned cell merged over three rows draws its text in
// the first row's height, placed there by the table's `vpos`: as a bottom
// (1) or a centred (0) cell of the same row.
TEST_P(TableMergedTopCells, TheFirstRowHoldsTheTextAsVposSays)
{
    const MergedTopCase &c = GetParam();
    DrawnCells drawn({QStringLiteral("!\"Marg\",0,0,0,0,-1"),
                      QStringLiteral("!\"COLMVPOS\",0,2,1,1,2,0"),
                      QStringLiteral("!\"Vpos\",%1").arg(c.vpos)},
                     {{"M", "B", "C"}, {"M", "x", "y"}, {"M", "x", "y"}});
    const std::vector<int> merged = textYs(drawn.page, QStringLiteral("\"M\""));
    const std::vector<int> alike =
        textYs(drawn.page, c.likeColumn == 1 ? QStringLiteral("\"B\"") : QStringLiteral("\"C\""));
    ASSERT_EQ(merged.size(), 1u) << drawn.dump().toStdString();
    ASSERT_EQ(alike.size(), 1u);
    EXPECT_EQ(merged.front(), alike.front()) << drawn.dump().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TableMergedTopCells,
                         ::testing::Values(MergedTopCase{1, 1}, MergedTopCase{0, 2}));

} // namespace

// A cell's font is made once a page and selected only where it differs from
// the font in force: two neighbouring columns in one font of their own, a
// column whose own font describes the detail font, and a bold column take no
// more than a selection for each change of font along a row, and every text
// is drawn in its column's font.
TEST(TableDraw, ColumnFontsSelectedOnlyWhereTheFontChanges)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    RecordedPage probe;
    TestHost probeHost;
    DrawTablePage(*run.table, &probe.dc, probeHost, 1);
    CFont *detail = probe.dc.GetCurrentFont();
    ASSERT_NE(detail, nullptr);
    LOGFONT detailLf = detail->description();
    CFont mincho;
    mincho.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      QStringLiteral("ＭＳ 明朝"));
    CFont likeDetail;
    likeDetail.CreateFontIndirect(&detailLf);
    Setting<std::vector<FONTINFO>> columnFonts(
        run.table->s.MeiFont, {{0, FontRef::Unowned(&mincho)}, {1, FontRef::Unowned(&mincho)},
                               {2, FontRef::Unowned(&likeDetail)}});
    Setting<int> bold(run.table->s.FontKazari[3], kFontStyleBold);
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    const QStringList calls = page.rec.calls();
    // Detail cells of the first two columns (the titles are not).
    static const QRegularExpression itemCell(QStringLiteral("\"品名\\d"));
    static const QRegularExpression branchCell(QStringLiteral("\"支店\\d\""));
    int rows = 0, selections = 0;
    QString font;
    for (const QString &call : callsOutsideMeasuring(page)) {
        if (call.startsWith(QStringLiteral("SelectObject(font:"))) {
            ++selections;
            font = call;
        } else if (call.startsWith(QStringLiteral("ExtTextOut")) && call.contains(itemCell)) {
            ++rows;
            EXPECT_TRUE(font.contains(QStringLiteral("ＭＳ 明朝"))) << call.toStdString();
        } else if (call.startsWith(QStringLiteral("ExtTextOut")) && call.contains(branchCell)) {
            EXPECT_TRUE(font.contains(QStringLiteral("ＭＳ 明朝"))) << call.toStdString();
        }
    }
    ASSERT_GT(rows, 3) << calls.join(u'\n').left(3000).toStdString();
    // Per row: to Mincho, to the detail face (the third column's font draws
    // as it), to bold for the fourth, back to the detail font; before, every
    // cell with a font of its own selected it and the detail font again.
    EXPECT_LE(selections, 4 * rows + 4) << calls.join(u'\n').left(3000).toStdString();
}

// A cell's own decoration holds for that cell alone: the column's font,
// found once a page for the column, draws the column on the other rows.
TEST(TableDraw, ACellsOwnDecorationLeavesTheColumnsOtherRowsAlone)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    CFont mincho;
    mincho.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      QStringLiteral("ＭＳ 明朝"));
    // The item names stand in the second column.
    Setting<std::vector<FONTINFO>> columnFonts(run.table->s.MeiFont,
                                               {{1, FontRef::Unowned(&mincho)}});
    TABLEFONTITEM bold;
    bold.nColumn = 1;
    bold.nRow = 1;
    bold.nValue = kFontStyleBold;
    Setting<std::vector<TABLEFONTITEM>> own(run.table->m_cellDecorations, {bold});
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    static const QRegularExpression itemCell(QStringLiteral("\"品名\\d"));
    QStringList fonts;  // the font in force at each item cell, by row
    QString font;
    for (const QString &call : callsOutsideMeasuring(page)) {
        if (call.startsWith(QStringLiteral("SelectObject(font:")))
            font = call;
        else if (call.startsWith(QStringLiteral("ExtTextOut")) && call.contains(itemCell))
            fonts << font;
    }
    ASSERT_GT(fonts.size(), 3);
    for (qsizetype row = 0; row < fonts.size(); ++row) {
        EXPECT_TRUE(fonts[row].contains(QStringLiteral("ＭＳ 明朝"))) << fonts[row].toStdString();
        EXPECT_EQ(fonts[row].contains(QStringLiteral("weight=700")), row == 1)
            << row << ": " << fonts[row].toStdString();
    }
}
