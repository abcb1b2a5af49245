/*
 * Checks the editor view from outside: what it paints, which signals and callbacks it sends, and
 * which settings outlive it. A small fixture pairs an engine with a view showing the rule form;
 * the tab walk builds its own pair around a form of three objects. Painting is judged by rendering
 * the viewport to an image and sampling pixels at points converted from form units, while texts
 * and codes are caught by signal spies or replaced callbacks. The settings file and the process's
 * current folder are shared by the tests, so those that change them put them back.
 */
#include "designer/view/kqeditorview.h"

#include "engine/base/diagnostics.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;

// The rule fixture opened in a view of a fixed size at 25 %.
struct RuleView {
    // Has to stay above the view: members are built in order of declaration and destroyed in
    // reverse, so the engine the view refers to exists before it and outlives it.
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

// Drops the alpha byte, so an opaque white pixel compares equal to 0xFFFFFF.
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
    // Adds one for each dark pixel in a strip of five around the computed row, since rounding may
    // put the thin line a pixel or two away.
    for (int dy = -2; dy <= 2; ++dy)
        dark += qGray(image.pixel(onRule + QPoint(0, dy))) < 80;
    EXPECT_GT(dark, 0);
}

TEST(DesignView, FirstPaintAsksForAWorkFolderOnceWhenThereIsNone)
{
    RuleView v;
    std::vector<int> codes;
    // Both callbacks are replaced before the first paint, because that is when the folder is
    // looked for. Two paints follow, and the list must still hold a single code.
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

TEST(DesignView, PointerPositionGoesToTheStatusInMillimetres)
{
    RuleView v;
    v.view.show();
    QSignalSpy texts(&v.view, &CKQEditorView::positionText);
    const QPoint at = v.view.formToClient(QPoint(1000, -500));
    QTest::mouseMove(v.view.viewport(), at);
    ASSERT_FALSE(texts.isEmpty());
    // The pixel is converted back to form units because rounding may have moved it off 1000, -500.
    // Form units are tenths of a millimetre with y falling downwards, hence the division by ten
    // and the changed sign.
    const QPoint back = v.view.clientToForm(at);
    EXPECT_EQ(texts.last().at(0).toString(),
              designer::PositionText(back.x() / 10.0, -back.y() / 10.0));
    EXPECT_TRUE(texts.last().at(0).toString().startsWith(QStringLiteral("X=")));
}

TEST(DesignView, SettingsFileIsWrittenWhenTheViewGoesAndReadByTheNext)
{
    designer::ViewSettings settings;
    {
        // The inner scope ends this view's life before the next one is built: the first writes its
        // settings as it is destroyed, the second reads them as it is made.
        RuleView v;
        settings = v.view.viewSettings();
        settings.gridStyle = 1;
        settings.gridColour = 0x00FF00;
        v.view.setViewSettings(settings);
    }
    RuleView next;
    EXPECT_EQ(next.view.viewSettings(), settings);
    // Writes the defaults back, or views in later tests would start with this grid style and
    // colour.
    designer::WriteViewSettings(designer::ViewSettings{});
}

TEST(DesignView, SnvInTheCurrentFolderSwitchesTheHiddenGesturesOn)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        // Each view is built only after the folder is in the state under test, first without the
        // file and then with it.
        RuleView without;
        EXPECT_FALSE(without.view.hiddenGestures());
    }
    QFile snv(dir.filePath(QStringLiteral("snv")));
    ASSERT_TRUE(snv.open(QIODevice::WriteOnly));
    snv.write("1\n");
    snv.close();
    {
        RuleView with;
        EXPECT_TRUE(with.view.hiddenGestures());
    }
    QDir::setCurrent(before);
}

TEST(DesignView, GridShownDrawsItsLinesInTheGridColour)
{
    RuleView v;
    designer::ViewSettings settings;
    // The setting keeps red in its lowest byte, whereas an image pixel keeps it in the highest of
    // the three, so the search below looks for 0xFF0000.
    settings.gridColour = 0x0000FF;   // red
    settings.gridStyle = 0;
    v.view.setViewSettings(settings);
    v.view.setZoom(100);
    v.view.setGridShown(true);
    const QImage image = v.view.renderViewport();
    ASSERT_FALSE(v.view.gridLines().xs.empty());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        red += (image.pixel(v.view.formToClient(QPoint(50, 0)).x(), y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 10);
}

TEST(DesignView, SelectionPositionInMillimetres)
{
    RuleView v;
    ASSERT_GT(v.engine.m_doc.m_objects.size(), 0u);
    QSignalSpy texts(&v.view, &CKQEditorView::positionText);
    v.engine.Editor().Select(v.engine.ObjectAt(0), 0);
    v.view.ShowSelectionPosition();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("X=0.0, Y=50.0 [mm]"));
    // Measured from the paper's edge, the same object reads 5 mm more on both axes, the distance
    // from that edge to the printable area: 0.0 becomes 5.0 and 50.0 becomes 55.0.
    designer::ViewSettings fromEdge;
    fromEdge.rulersFromPaperEdge = 1;
    v.view.setViewSettings(fromEdge);
    v.view.ShowSelectionPosition();
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("X=5.0, Y=55.0 [mm]"));
}

TEST(DesignView, NothingSelectedClearsTheDataNumberPane)
{
    RuleView v;
    QSignalSpy panes(&v.view, &CKQEditorView::statusPaneText);
    QSignalSpy items(&v.view, &CKQEditorView::itemInfoText);
    v.view.ShowSelectionPosition();
    ASSERT_EQ(panes.size(), 1);
    EXPECT_EQ(panes.last().at(0).toInt(), 59403);
    EXPECT_TRUE(panes.last().at(1).toString().isEmpty());
    EXPECT_TRUE(items.isEmpty());   // the form holds no groups
}

TEST(DesignView, TabWalksTheSelectionThroughTheObjects)
{
    CShowCtrl engine;
    // Whatever the engine has to say goes here, not to a message box.
    CollectingDiagnostics said;
    engine.SetDiagnostics(&said);
    CKQEditorView view(engine);
    view.resize(300, 300);
    ASSERT_TRUE(view.OpenDocumentForm(testsupport::DataPath("/designer/three.txt")));
    ASSERT_EQ(engine.m_doc.m_objects.size(), 3u);
    engine.Editor().Select(engine.ObjectAt(0), 0);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(engine.Editor().Selection().front(), engine.ObjectAt(1));
    // From the second object, the first Shift+Tab goes back to object 0 and the next wraps round
    // to the last one, index 2.
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(engine.Editor().Selection().front(),
              engine.ObjectAt(int(engine.m_doc.m_objects.size()) - 1));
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

// Mode 1 is the form's page 1; modes 2 to 4 run on from 10000000, so mode 3 gives 10000001.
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
    // Going back to mode 1 from mode 3 shows that the event sets the mode, where a check on a
    // fresh view could pass on the starting value.
    v.view.OnViewEvent(11, 0);
    EXPECT_EQ(v.view.pageDisplayMode(), 1);
}

} // namespace
