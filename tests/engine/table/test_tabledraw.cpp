// Drawing the table's pages on the recording device: which texts land in
// which line slot, and what each page shows.

#include "tabletesting.h"

#include "engine/run/showctrl.h"
#include "engine/table/tabledraw.h"
#include "tests/device/drawertesting.h"

#include <QRegularExpression>

using namespace tabletest;

namespace {

struct SalesRun {
    CollectingDiagnostics diagnostics;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;

    SalesRun()
    {
        engine.m_pDiagnostics = &diagnostics;
        engine.m_bControlHost = 1;
        if (!engine.OpenForm(nullptr, fixturePath("sales.qvf")))
            return;
        table = engine.FormTable();
        engine.LoadDataFile(fixturePath("sales.csv"));
        engine.CountPages(nullptr, 0);
    }
};

SalesRun &salesRun()
{
    static SalesRun run;
    return run;
}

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

} // namespace
