// A sticker sheet turned into a table form or a ladder form around the
// label the user selected: the band and the spacing taken from the
// selection, the values stored, one undo step that gives the form back.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/stickerconvert.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tabledefine.h"
#include "engine/table/tblprtobj.h"

namespace {

using testsupport::UndoRoundTrip;

// One label of a sticker sheet: two titles, a frame, and two more statics.
const char *kLabel =
    "@EditorVer\n8.0.0\n\n@SeetType\n2,5,9000,5000,1000,1000,0\n\n"
    "@PaperSize\nA4,0,2970,2100,0\n\n@Font\n\"ＭＳ ゴシック\",10,P\n\n"
    "@Line\n80,-80,700,-400,1,0\n\n"
    "@Static\n\"品名\",300,-100,500,-150,0,0,0,0,1,0,4,0\n"
    "\"数量\",100,-300,250,-350,0,0,0,0,1,0,4,0\n"
    "\"X\",100,-500,250,-550,0,0,0,0,1,0,4,0\n"
    "\"Y\",100,-600,250,-650,0,0,0,0,1,0,4,0\n";

class StickerConvert : public testsupport::EditCoreTest {
protected:
    void OpenLabel()
    {
        ASSERT_EQ(testsupport::OpenFormText(engine, dir, QString::fromUtf8(kLabel)), 1);
        engine.m_doc.m_pView = &host;
        MarkAllDrawn();
    }
    // Corners are compared after normalizing, so the order in which a rectangle stores them does
    // not matter. The five top left corners in kLabel differ, so the first match is the one meant;
    // nullptr when there is none.
    CDrawObj *Find(int left, int top)
    {
        for (CDrawObj *object : engine.m_doc.m_objects) {
            const RECT r = MakeNormalRect(object->m_rect);
            if (r.left == left && r.top == top)
                return object;
        }
        return nullptr;
    }
    // 品名, 数量, the frame, X, Y: the last two give nothing to the band.
    void SelectLabel()
    {
        // 品名 is selected ahead of 数量 although it stands to its right, so the order of selection
        // and the order from left to right differ. The table test depends on that difference.
        for (auto [left, top] : {std::pair{300, -100}, {100, -300}, {80, -80}, {100, -500},
                                 {100, -600}}) {
            CDrawObj *object = Find(left, top);
            ASSERT_NE(object, nullptr) << left << "," << top;
            Editor().Select(object, 1);
        }
    }
};

// The band is the frame's rectangle, from -80 down to -400; X and Y lie below it and do not
// stretch it. Five objects are selected, but just the two titles become columns.
TEST_F(StickerConvert, TheSelectionGivesBandSpacingAndTitles)
{
    OpenLabel();
    SelectLabel();
    const stickerconvert::LabelBand band = stickerconvert::CollectLabelBand(Editor().Selection());
    EXPECT_EQ(band.rect.top, -80);
    EXPECT_EQ(band.rect.bottom, -400);
    EXPECT_EQ(band.rect.left, 80);
    EXPECT_EQ(band.spacing, -2000);
    ASSERT_EQ(band.columns.size(), 2u);
    EXPECT_EQ(band.columns[0].second, QStringLiteral("品名"));

    // Two objects or none: the band at the page's top.
    Editor().Select(nullptr, 0);
    const auto none = stickerconvert::CollectLabelBand(Editor().Selection());
    EXPECT_EQ(none.rect.top, 0);
    EXPECT_EQ(none.rect.bottom, -200);
    EXPECT_EQ(none.rect.left, 50);
    EXPECT_EQ(none.spacing, 0);
}

TEST_F(StickerConvert, LadderBandsAroundTheLabelInOneStep)
{
    OpenLabel();
    SelectLabel();
    UndoRoundTrip roundTrip(engine);
    ASSERT_EQ(stickerconvert::ConvertStickerLayout(Editor(), engine.m_doc, 2, 2100, 2970), 1);
    // A reference into the live document, so the values have to be read before Check, which undoes
    // the conversion.
    const LayoutSettings &l = engine.m_doc.layout;
    EXPECT_EQ(l.m_nSheetType, 2);
    // These values are ten times finer than the form's: band top -80 becomes -800, bottom -400
    // becomes -4000, and the spacing of -2000 added to that gives -6000. The last slot is taken
    // from the result itself and so is left open.
    const std::array<int, 9> expected{0, 20000, -800, -4000, -6000, -28700, -28700, -500,
                                      l.m_nLadderValues[8]};
    EXPECT_EQ(l.m_nLadderValues, expected);
    EXPECT_TRUE(roundTrip.Check());
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 1);
}

// The target number is not the sheet type: 1 asks for a table and ends as sheet type 0. Titles go
// by their left edge, 数量 at 100 ahead of 品名 at 300, whatever the order of selection.
TEST_F(StickerConvert, ATableTitledLeftToRightInOneStep)
{
    OpenLabel();
    SelectLabel();
    UndoRoundTrip roundTrip(engine);
    ASSERT_EQ(stickerconvert::ConvertStickerLayout(Editor(), engine.m_doc, 1, 2100, 2970), 1);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 0);
    auto *table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->s.colmCnt, 2);
    ASSERT_GE(table->s.titleTexts.size(), 2u);
    EXPECT_EQ(table->s.titleTexts[0], QStringLiteral("数量"));
    EXPECT_EQ(table->s.titleTexts[1], QStringLiteral("品名"));
    EXPECT_EQ(table->s.pnt.x, 80);
    EXPECT_EQ(table->s.pnt.y, -80);
    EXPECT_TRUE(roundTrip.Check());
    EXPECT_EQ(engine.m_doc.m_pTable, nullptr);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 1);
}

// Two refusals, each returning 0 with the sheet type untouched: a form that is a ladder already,
// and target 3 on a sticker sheet.
TEST_F(StickerConvert, OnlyStickerSheetsAndOneTable)
{
    Open("forms/ladder.txt");
    EXPECT_EQ(stickerconvert::ConvertStickerLayout(Editor(), engine.m_doc, 2, 2100, 2970), 0);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 2);
    OpenLabel();
    EXPECT_EQ(stickerconvert::ConvertStickerLayout(Editor(), engine.m_doc, 3, 2100, 2970), 0);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 1);
}

} // namespace
