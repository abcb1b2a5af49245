#include "designer/view/kqeditorview.h"

#include "engine/run/showctrl.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;

// The rule fixture opened in a view of a fixed size at 25 %.
struct RuleView {
    CShowCtrl engine;
    CKQEditorView view{engine};

    RuleView()
    {
        view.resize(400, 400);
        const QString path = testsupport::DataPath("/designer/rule.txt");
        opened = view.OpenDocumentForm(path);
        view.setZoom(25);
    }
    bool opened = false;
};

QRgb rgb(const QImage &image, QPoint at)
{
    return image.pixel(at) & 0xFFFFFF;
}

TEST(DesignView, ShowsThePaperOnTheDeskWithTheFormsRule)
{
    RuleView v;
    ASSERT_TRUE(v.opened);
    v.view.renderViewport();
    // Every paint draws the page, not the first alone.
    const QImage image = v.view.renderViewport();
    EXPECT_EQ(rgb(image, QPoint(1, 1)), 0x888888u);
    // Paper: inside the printable area, away from the rule.
    EXPECT_EQ(rgb(image, v.view.formToClient(QPoint(1000, -1500))), 0xFFFFFFu);
    // The rule 50 mm below the printable top, drawn black.
    const QPoint onRule = v.view.formToClient(QPoint(1000, -500));
    int dark = 0;
    for (int dy = -2; dy <= 2; ++dy)
        dark += qGray(image.pixel(onRule + QPoint(0, dy))) < 80;
    EXPECT_GT(dark, 0);
}

TEST(DesignView, FirstPaintAsksForAWorkFolderOnceWhenThereIsNone)
{
    RuleView v;
    std::vector<int> codes;
    v.view.notifyFrame = [&](int code, int) { codes.push_back(code); };
    v.view.hasCurrentFolder = [] { return false; };
    v.view.renderViewport();
    v.view.renderViewport();
    EXPECT_EQ(codes, std::vector<int>{designer::ViewEvent::kAskWorkFolder});
}

TEST(DesignView, NoWorkFolderEventWhenTheFolderIsSet)
{
    RuleView v;
    std::vector<int> codes;
    v.view.notifyFrame = [&](int code, int) { codes.push_back(code); };
    v.view.hasCurrentFolder = [] { return true; };
    v.view.renderViewport();
    EXPECT_TRUE(codes.empty());
}

struct ModeCase {
    int mode;
    int page;
};

class PageDisplay : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PageDisplay, ModeChoosesThePageDrawn)
{
    EXPECT_EQ(designer::PageNumberForDisplayMode(GetParam().mode), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Modes, PageDisplay,
                         ::testing::Values(ModeCase{1, 1}, ModeCase{2, 10000000},
                                           ModeCase{3, 10000001}, ModeCase{4, 10000002}));

TEST(DesignView, StatusTexts)
{
    EXPECT_EQ(designer::PositionText(12.34, 5.0), QStringLiteral("X=12.3, Y=5.0 [mm]"));
    EXPECT_EQ(designer::GroupCountText(3), QStringLiteral("ｸﾞﾙｰﾌﾟ化数 = 3"));
}

TEST(DesignView, PageDisplayEventsSetTheMode)
{
    RuleView v;
    v.view.OnViewEvent(13, 0);
    EXPECT_EQ(v.view.pageDisplayMode(), 3);
    v.view.OnViewEvent(11, 0);
    EXPECT_EQ(v.view.pageDisplayMode(), 1);
}

} // namespace
