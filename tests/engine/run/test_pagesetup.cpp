// What a page drawn as output gets before its objects: sticker cells filled in
// the display area's shape with the paper colour, and the underlay image as
// its display mode and the data's hide command say.
#include "engine/device/fdc.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

#include "tests/support/recordedpage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 2 x 3 sheet of 90 x 50 mm cells without objects or data.
std::unique_ptr<CShowCtrl> sheetEngine()
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->OpenForm(nullptr, QString());
    LayoutSettings &l = engine->m_doc.layout;
    l.m_nSheetType = 1;
    l.m_nStickerCols = 2;
    l.m_nStickerRows = 3;
    l.m_nStickerWidth = 9000;
    l.m_nStickerHeight = -5000;
    return engine;
}

QStringList drawAsOutput(CShowCtrl &engine)
{
    return testsupport::RecordedCalls(engine, 100, 1);
}

} // namespace

TEST(PageSetup, StickerCellsWithAShapeTakeThePaperColour)
{
    const struct {
        int shape;
        const char *call;
        int count;
    } cases[] = {
        {1, "FillSolidRect(", 6}, {2, "RoundRect(", 6}, {3, "Ellipse(", 6}, {0, "Ellipse(", 0}};
    for (const auto &c : cases) {
        auto engine = sheetEngine();
        PaperSettings &p = engine->m_doc.paper;
        p.m_clrPaper = RGB(0xDD, 0xEE, 0xFF);
        p.m_nLabelShape = std::int8_t(c.shape);
        p.m_nLabelWidth = 800;
        p.m_nLabelHeight = 400;
        p.m_nLabelLeft = 100;
        p.m_nLabelTop = 100;
        p.m_nLabelCorner = 50;
        const QStringList calls = drawAsOutput(*engine);
        QStringList cells = calls.filter(QString::fromUtf8(c.call));
        if (c.shape == 1)
            cells = cells.filter(QStringLiteral("ffeedd"), Qt::CaseInsensitive);
        EXPECT_EQ(cells.size(), c.count) << c.shape;
        if (c.shape == 3) {
            // The first cell from the display area, the last one 90 mm right and 100 mm down.
            EXPECT_TRUE(cells.first().contains(QStringLiteral("50,-50,850,-450")))
                << cells.first().toStdString();
            EXPECT_TRUE(cells.last().contains(QStringLiteral("950,-1050,1750,-1450")))
                << cells.last().toStdString();
        }
    }
}

TEST(PageSetup, TheUnderlayImageFollowsItsDisplayModeAndTheHideCommand)
{
    const struct {
        int show;
        int hide;
        bool drawn;
    } cases[] = {{2, 0, true}, {1, 0, false}, {0, 0, false}, {2, 1, false}, {2, 2, true}};
    for (const auto &c : cases) {
        auto engine = sheetEngine();
        engine->m_doc.layout.m_nSheetType = 0;
        UnderlaySettings &u = engine->m_doc.underlay;
        u.m_templateImage.pixels = QImage(20, 10, QImage::Format_ARGB32);
        u.m_templateImage.pixels.fill(Qt::black);
        u.m_templateImage.physWidth = 1000;
        u.m_templateImage.physHeight = 500;
        u.m_bTemplateLoaded = 1;
        u.m_nTemplateOffsetX = 100;
        u.m_nTemplateOffsetY = -200;
        engine->m_doc.paper.m_nTemplateShow = c.show;
        engine->m_runState.hideTemplate.setByData(c.hide);
        const QStringList images = drawAsOutput(*engine).filter(QStringLiteral("StretchDIBits("));
        EXPECT_EQ(!images.isEmpty(), c.drawn) << c.show << "," << c.hide;
        if (c.drawn && !images.isEmpty()) {
            // 1000 x 500 from (offset x - 5 mm, offset y + 5 mm).
            const QString expected = QStringLiteral("StretchDIBits(50,-150,1000,-500,");
            EXPECT_TRUE(images.first().startsWith(expected))
                << images.first().toStdString();
        }
    }
}
