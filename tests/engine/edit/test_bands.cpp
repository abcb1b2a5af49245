// Layout band editing: ruler values with the objects of their bands, the
// ladder band hit test, the group band insertion and removal, the label grid.

#include "editcorefixture.h"

#include "engine/device/fdc.h"
#include "engine/edit/layoutbands.h"
#include "engine/edit/newformrecord.h"
#include "engine/model/ladderbands.h"
#include "platform/dc/recordingdc.h"

#include <array>
#include <memory>

using testsupport::UndoRoundTrip;

namespace {

using namespace ladder;

// Fixture for the band tests. It opens a form, builds one LayoutBands over the engine's document
// and gives short access to the ladder values, the groups and the object rectangles. Ladder values
// are in 0.01 mm and object rectangles in 0.1 mm, both with y growing negative down the page, so a
// boundary moved by 1000 shows up as 100 in an object.
class BandsTest : public testsupport::EditCoreTest {
protected:
    // Assigns the sections right after opening, because the tests rely on the band number of each
    // object (m_nBand). Forms without a ladder are opened with plain Open instead.
    void OpenLadder(const char *path)
    {
        Open(path);
        engine.AssignLadderSections(0);
    }
    // Built on first use, so it is created after the test has opened its form, and then kept.
    // Settings such as grid snapping therefore last from one call to the next within a test.
    LayoutBands &Bands()
    {
        if (!m_bands)
            m_bands = std::make_unique<LayoutBands>(Editor(), engine.m_doc);
        return *m_bands;
    }
    std::unique_ptr<LayoutBands> m_bands;
    // A reference into the document's layout: writing through it changes the document directly,
    // without a drag, which some tests use to set up a situation.
    std::array<int, 9> &values() { return engine.m_doc.layout.m_nLadderValues; }
    // The index is not checked, so a test must make sure group k exists first.
    CRaderGroup &group(int k) { return *engine.m_doc.layout.m_ladderGroups[size_t(k)]; }
    // Top edge (y, 0.1 mm) of the object at a place.
    int topOf(int place) { return At(place)->m_rect.top; }
    // Copies the rectangles in list order, so the result is a snapshot that later edits do not
    // change.
    std::vector<RECT> rects()
    {
        std::vector<RECT> out;
        for (CDrawObj *object : engine.m_doc.m_objects)
            out.push_back(object->m_rect);
        return out;
    }
};

// Places of the fixtures' lines: report header, page header, detail,
// detail footer, page footer; then group 0's header and footer band.
constexpr int kReportHeaderLine = 0;
constexpr int kPageHeaderLine = 1;
constexpr int kDetailLine = 2;
constexpr int kDetailFooterLine = 3;
constexpr int kPageFooterLine = 4;
// These are places in the object list, not band numbers: the object at place 5 lies in band 501.
constexpr int kGroupHeaderLine = 5;
constexpr int kGroupFooterLine = 6;

bool sameRects(const std::vector<RECT> &a, const std::vector<RECT> &b)
{
    // Unequal sizes must be ruled out first, since the loop indexes b by the size of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right
            || a[i].bottom != b[i].bottom)
            return false;
    }
    return true;
}

TEST_F(BandsTest, FixtureObjectsLieInTheirBands)
{
    OpenLadder("forms/laddergroups.txt");
    // Bands 0 to 4 are the fixed ones; 501 and 601 are the header and footer of group 0.
    // ApplyRulerValue takes the same 501 and 601 as ruler values.
    const std::array<int, 7> expected{0, 1, 2, 3, 4, 501, 601};
    for (int place = 0; place < 7; ++place)
        EXPECT_EQ(At(place)->m_nBand, expected[size_t(place)]) << place;
}

TEST_F(BandsTest, CtrlDragOfTheHeaderBoundarySetsItAndMovesNothing)
{
    OpenLadder("forms/laddergroups.txt");
    const auto before = rects();
    const int data = values()[kDetailBottom];
    const int footer = group(0).m_nFooterTop;
    // The ruler value is a positive distance and is stored negated: 7000 becomes -7000. Without
    // Ctrl the same drag also moves the detail bottom, the group footer and the objects, as the
    // next test shows.
    EXPECT_EQ(Bands().ApplyRulerValue(212, 7000, 1, kModCtrl), -1);
    EXPECT_EQ(values()[kDetailTop], -7000);
    EXPECT_EQ(values()[kDetailBottom], data);
    EXPECT_EQ(group(0).m_nFooterTop, footer);
    EXPECT_TRUE(sameRects(before, rects()));
}

TEST_F(BandsTest, HeaderDragMovesTheDetailAndOneUndoRestoresAll)
{
    OpenLadder("forms/laddergroups.txt");
    // Created before the edit, so that Check has the earlier state to compare with. Check leaves
    // the document undone, and expectations placed after it see the state from before the edit.
    UndoRoundTrip trip(engine);
    const int detailTop = topOf(kDetailLine);
    const int footerTop = topOf(kGroupFooterLine);
    const int headerTop = topOf(kGroupHeaderLine);
    EXPECT_EQ(Bands().ApplyRulerValue(212, 7000, 1), -1);
    // Down by 10 mm: the detail and the group footers go along, the group
    // header grows and stays.
    EXPECT_EQ(values()[kDetailTop], -7000);
    // The detail keeps its height: its bottom goes from -6500 to -7500 with the 1000 that its top
    // moved.
    EXPECT_EQ(values()[kDetailBottom], -7500);
    EXPECT_EQ(topOf(kDetailLine), detailTop - 100);
    EXPECT_EQ(topOf(kGroupFooterLine), footerTop - 100);
    EXPECT_EQ(topOf(kGroupHeaderLine), headerTop);
    // Band heights are negative as well: a 5 mm header of -500 grows by 10 mm to -1500.
    EXPECT_EQ(group(0).m_nHeaderHeight, -500 - 1000);
    EXPECT_TRUE(trip.Check());
}

TEST_F(BandsTest, CtrlGroupHeaderDragMovesNoObjectWhileLaterBoundariesFollow)
{
    OpenLadder("forms/laddergroups.txt");
    const auto before = rects();
    ASSERT_EQ(group(0).m_nHeaderBottom, -5500);
    // The boundary goes up by 500, from -5500 to -5000, and those below it follow by the same
    // amount: detail top -6000 to -5500, detail bottom -6500 to -6000, group footer -7000 to
    // -6500. Ctrl holds back the objects, not these boundaries.
    EXPECT_EQ(Bands().ApplyRulerValue(501, 5000, 1, kModCtrl), -1);
    EXPECT_TRUE(sameRects(before, rects()));
    EXPECT_EQ(group(0).m_nHeaderBottom, -5000);
    EXPECT_EQ(values()[kDetailTop], -5500);
    EXPECT_EQ(values()[kDetailBottom], -6000);
    EXPECT_EQ(group(0).m_nFooterTop, -6500);
}

TEST_F(BandsTest, FooterDragIsLimitedByTheDataBoundary)
{
    OpenLadder("forms/ladderbands.txt");
    // Moved up 140 mm the detail bottom would pass the data boundary.
    EXPECT_EQ(Bands().ApplyRulerValue(215, 10000, 1), 10500);
    EXPECT_EQ(values()[kFooterTop], -10500);
    // A reachable place is taken as it is.
    EXPECT_EQ(Bands().ApplyRulerValue(215, 23000, 1), 23000);
}

TEST_F(BandsTest, DetailBottomIsPulledOntoTheRowEnd)
{
    OpenLadder("forms/ladderbands.txt");
    // Rows of 5 mm from -6000: 27 rows end at -19500.
    struct Case {
        int released;
        int stored;
    };
    // 27 rows of 500 below 6000 end at 19500. A release 14 away on either side is pulled onto that
    // end, while one 15 away stays as released. The cases run on one document, each starting from
    // the result of the one before.
    for (const Case c : {Case{19514, -19500}, Case{19486, -19500}, Case{19515, -19515},
                         Case{19485, -19485}}) {
        EXPECT_EQ(Bands().ApplyRulerValue(214, c.released, 1), -c.stored) << c.released;
        EXPECT_EQ(values()[kDetailLowerLimit], c.stored) << c.released;
    }
}

TEST_F(BandsTest, DataBoundaryTakesWholeRows)
{
    OpenLadder("forms/ladderbands.txt");
    values()[kDetailLowerLimit] = -7000;  // a detail area of 10 mm
    struct Case {
        int rowHeight;  // 0.01 mm, as dragged
        int stored;
    };
    // 3.9 rows of the area give 4 rows of 2.5 mm; 3.7 give 3.
    for (const Case c : {Case{256, -6250}, Case{270, -6330}}) {
        EXPECT_EQ(Bands().ApplyRulerValue(213, 6000 + c.rowHeight, 1), -1);
        EXPECT_EQ(values()[kDetailBottom], c.stored) << c.rowHeight;
    }
    // With grid snapping the boundary stays where it was released.
    Bands().SetGridSnapping(true);
    // The same release as the first case, yet it is not adjusted to -6250.
    Bands().ApplyRulerValue(213, 6256, 1);
    EXPECT_EQ(values()[kDetailBottom], -6256);
    // The setting stays with the LayoutBands object, so it is switched off again for the last
    // case.
    Bands().SetGridSnapping(false);
    // No rows to count above the header: the value is taken.
    Bands().ApplyRulerValue(213, 5990, 1);
    EXPECT_EQ(values()[kDetailBottom], -5990);
}

TEST_F(BandsTest, GroupFooterDragMovesOuterFootersOnly)
{
    OpenLadder("forms/laddergroups.txt");
    UndoRoundTrip trip(engine);
    const int footerTop = topOf(kGroupFooterLine);
    ASSERT_EQ(group(0).m_nFooterTop, -7000);
    EXPECT_EQ(Bands().ApplyRulerValue(601, 7500, 1), -1);
    EXPECT_EQ(group(0).m_nFooterTop, -7500);
    // The footer band starts at the detail bottom, -6500, and m_nFooterTop is its far end:
    // reaching to -7500 makes it 1000 high.
    EXPECT_EQ(group(0).m_nFooterHeight, -1000);
    // The group's own footer band objects stay (only outer footers move).
    EXPECT_EQ(topOf(kGroupFooterLine), footerTop);
    EXPECT_TRUE(trip.Check());
}

TEST_F(BandsTest, StickerValuesAndTheirUndo)
{
    Open("forms/sticker.txt");
    LayoutSettings &l = engine.m_doc.layout;
    UndoRoundTrip trip(engine);
    const int left = engine.m_doc.paper.m_nLabelLeft;
    ASSERT_EQ(l.m_nStickerStartX, 800);
    EXPECT_EQ(Bands().ApplyRulerValue(101, 1300, 1), 1300);
    EXPECT_EQ(l.m_nStickerStartX, 1300);
    // The start moves by 500 in 0.01 mm, and the paper's label position, kept in 0.1 mm, follows
    // by 50.
    EXPECT_EQ(engine.m_doc.paper.m_nLabelLeft, left + 50);
    EXPECT_TRUE(trip.Check());
    // Value 102 is the right edge of the label. Check has undone the first drag, so the start is
    // 800 again and the width becomes 6800 - 800 = 6000.
    EXPECT_EQ(Bands().ApplyRulerValue(102, 6800, 1), 6800);
    EXPECT_EQ(l.m_nStickerWidth, 6000);
}

TEST_F(BandsTest, NullDragRecordsNothing)
{
    OpenLadder("forms/ladderbands.txt");
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    const int step = engine.m_doc.m_undoHistory.step;
    // The footer already stands at 24000. A drag that changes nothing must not leave an empty step
    // that the user would have to undo.
    Bands().ApplyRulerValue(215, 24000, 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

TEST_F(BandsTest, HitTestNamesTheBandsAndADataPageAnswers5)
{
    OpenLadder("forms/laddergroups.txt");
    struct Case {
        long long y;
        int band;
    };
    // One point inside each band. The group header band runs from m_nHeaderBottom (-5500) to the
    // detail top (-6000), the group footer band from the detail bottom (-6500) to m_nFooterTop
    // (-7000).
    for (const Case c : {Case{-1000, 0}, Case{-3000, 1}, Case{-5700, 501}, Case{-6100, 2},
                         Case{-6800, 601}, Case{-21000, 3}, Case{-25000, 4}}) {
        EXPECT_EQ(Bands().HitTestLadderBand(1000, c.y), c.band) << c.y;
        // The editor's hit test and the engine's own section lookup must agree, or a click would
        // name a different band than the engine does.
        EXPECT_EQ(Bands().HitTestLadderBand(1000, c.y), engine.GetLadderSectionAt(1000, c.y));
        EXPECT_EQ(Bands().HitTestLadderBand(1000, c.y, true), 5) << c.y;
    }
    // Outside the ladder's edges: the page footer.
    EXPECT_EQ(Bands().HitTestLadderBand(25000, -6100), 4);
}

TEST_F(BandsTest, InsertingTheFirstGroupLowersTheBoundariesInOneStep)
{
    OpenLadder("forms/ladderbands.txt");
    UndoRoundTrip trip(engine);
    const int detailTop = topOf(kDetailLine);
    const int footerTop = topOf(kDetailFooterLine);
    // The dialog list holds the groups as they should be after the edit. The next argument of
    // EditLadderGroups is 1 to insert, -1 to remove and 0 to change settings, and the last one is
    // the index of the group concerned.
    std::vector<CRaderGroup> dialog(1);
    dialog[0].m_nBreakTagCount = 1;
    dialog[0].m_strBreakTags[0] = QStringLiteral("Dept");
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 1, 0), 1);
    // The new header of 800 pushes the detail down: -6000 to -6800 at its top, -6500 to -7300 at
    // its bottom.
    EXPECT_EQ(values()[kDetailTop], -6800);
    EXPECT_EQ(values()[kDetailBottom], -7300);
    EXPECT_EQ(topOf(kDetailLine), detailTop - 80);
    // The new bands take their room from the detail area, so the detail footer below it stays.
    EXPECT_EQ(topOf(kDetailFooterLine), footerTop);
    ASSERT_EQ(engine.m_doc.layout.m_ladderGroups.size(), 1u);
    EXPECT_EQ(group(0).m_nHeaderHeight, -800);
    EXPECT_EQ(group(0).m_nFooterHeight, -800);
    EXPECT_EQ(group(0).m_strBreakTags[0], QStringLiteral("Dept"));
    // The header band begins where the detail began before the insertion.
    EXPECT_EQ(group(0).m_nHeaderBottom, -6000);
    EXPECT_TRUE(trip.Check());
    EXPECT_TRUE(engine.m_doc.layout.m_ladderGroups.empty());
}

TEST_F(BandsTest, InsertingAnOuterGroupMovesTheInnerBands)
{
    OpenLadder("forms/laddergroups.txt");
    UndoRoundTrip trip(engine);
    const int headerTop = topOf(kGroupHeaderLine);
    const int footerTop = topOf(kGroupFooterLine);
    std::vector<CRaderGroup> dialog(2);
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 1, 1), 1);
    ASSERT_EQ(engine.m_doc.layout.m_ladderGroups.size(), 2u);
    EXPECT_EQ(values()[kDetailTop], -6800);
    EXPECT_EQ(topOf(kGroupHeaderLine), headerTop - 80);
    // The inner footer moves by the new header's 8 mm alone, as the outer group's footer goes
    // below it.
    EXPECT_EQ(topOf(kGroupFooterLine), footerTop - 80);
    EXPECT_TRUE(trip.Check());
}

TEST_F(BandsTest, ANewGroupNeeds32Millimetres)
{
    OpenLadder("forms/ladderbands.txt");
    std::vector<CRaderGroup> dialog(1);
    // Room is measured from the detail top to the lower limit, here 0.01 mm short of the minimum.
    // A refusal returns 0, shows one message and records nothing.
    values()[kDetailLowerLimit] = values()[kDetailTop] - 3199;
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 1, 0), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LayoutBands::NoRoomForGroupMessage());
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    // Exactly 32 mm is enough.
    values()[kDetailLowerLimit] = values()[kDetailTop] - 3200;
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 1, 0), 1);
    // Indexes outside the list do nothing.
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 1, 5), 0);
    // One group exists by now, at index 0, so index 1 is already past the end for a removal.
    EXPECT_EQ(Bands().EditLadderGroups(dialog, -1, 1), 0);
}

TEST_F(BandsTest, RemovingAGroupDeletesItsBandObjectsAndUndoBringsThemBack)
{
    OpenLadder("forms/laddergroups.txt");
    // Both pointers are fetched before the removal, because At goes by place and the places are
    // gone afterwards. Later they are just looked up in the object list.
    CDrawObj *header = At(kGroupHeaderLine);
    CDrawObj *footer = At(kGroupFooterLine);
    // Selected so that the removal also has to drop it from the selection, which would otherwise
    // keep an object the document no longer holds.
    Editor().Select(header, 0);
    UndoRoundTrip trip(engine);
    std::vector<CRaderGroup> dialog;
    EXPECT_EQ(Bands().EditLadderGroups(dialog, -1, 0), 1);
    EXPECT_TRUE(engine.m_doc.layout.m_ladderGroups.empty());
    EXPECT_EQ(engine.m_doc.m_objects.size(), 5u);
    EXPECT_FALSE(engine.m_doc.m_objects.contains(header));
    EXPECT_FALSE(engine.m_doc.m_objects.contains(footer));
    EXPECT_TRUE(Editor().Selection().empty());
    // The header band's 5 mm are gone: the detail moved up.
    EXPECT_EQ(values()[kDetailTop], -5500);
    EXPECT_EQ(values()[kDetailBottom], -6000);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(engine.m_doc.m_objects.size(), 7u);
    ASSERT_EQ(engine.m_doc.layout.m_ladderGroups.size(), 1u);
    EXPECT_EQ(group(0).m_strBreakTags[0], QStringLiteral("Dept"));
}

TEST_F(BandsTest, BreakColumnsOnlyMakeOneStep)
{
    OpenLadder("forms/laddergroups.txt");
    UndoRoundTrip trip(engine);
    std::vector<CRaderGroup> dialog(1);
    dialog[0].m_nBreakTagCount = 2;
    dialog[0].m_strBreakTags[0] = QStringLiteral("Dept");
    dialog[0].m_strBreakTags[1] = QStringLiteral("Section");
    dialog[0].m_bPageBreak = 1;
    // With 0 the list of groups keeps its length, and the break columns and the page break flag
    // are taken over from the dialog.
    EXPECT_EQ(Bands().EditLadderGroups(dialog, 0, 0), 1);
    EXPECT_EQ(group(0).m_nBreakTagCount, 2);
    EXPECT_EQ(group(0).m_bPageBreak, 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(group(0).m_nBreakTagCount, 1);
}

TEST_F(BandsTest, LabelGridOnTheRecordingDevice)
{
    Open("forms/sticker.txt");
    engine.m_doc.paper.m_clrPaper = kColorNotSet;
    engine.m_doc.underlay.m_strTemplateFile.clear();
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // Drops whatever attaching has recorded, so that the checks see the grid's calls alone.
    gdi.clear();
    Bands().DrawLabelGrid(&dc);
    const QStringList calls = gdi.calls();
    // 3 x 8 labels: every label but the first is a rounded rectangle.
    EXPECT_EQ(gdi.callsStartingWith(QStringLiteral("RoundRect(")).size(), 23);
    EXPECT_TRUE(calls.join(u'\n').contains(QStringLiteral("color=0x888888")));
    EXPECT_TRUE(gdi.callsStartingWith(QStringLiteral("RoundRect(")).first().endsWith(
        QStringLiteral(",20,20)")));
    // The fixture stores its height positive, as older files do: the second
    // row still lies below the first (top 13 mm down, rows of 37 mm).
    EXPECT_TRUE(gdi.callsStartingWith(QStringLiteral("RoundRect(")).first().startsWith(
        QStringLiteral("RoundRect(80,-500,")))
        << qPrintable(gdi.callsStartingWith(QStringLiteral("RoundRect(")).first());
    // A white page: white pens on light grey; a page colour: outlines only.
    EXPECT_TRUE(calls.join(u'\n').contains(QStringLiteral("color=0xffffff")));
    engine.m_doc.paper.m_clrPaper = 0x00FFEE;
    gdi.clear();
    Bands().DrawLabelGrid(&dc);
    const QString outlined = gdi.calls().join(u'\n');
    EXPECT_TRUE(outlined.contains(QStringLiteral("color=0x88aa88")));
    EXPECT_TRUE(outlined.contains(QStringLiteral("SelectStockObject(5)")));
}

TEST_F(BandsTest, LayoutFromTheWizard)
{
    Open("forms/ladderbands.txt");
    NewFormRecord record;
    record.stickerColumns = 2;
    record.stickerRows = 5;
    record.stickerWidth = 9000;
    record.stickerHeight = -5000;
    Bands().SetLayoutFromWizard(record, 1);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 1);
    EXPECT_EQ(engine.m_doc.layout.m_nStickerCols, 2);
    EXPECT_EQ(engine.m_doc.layout.m_nStickerHeight, -5000);
    record.crossBoundary = 300;
    Bands().SetLayoutFromWizard(record, 4);
    // The boundary of 300 is not taken over as it stands; the stored width is 2500.
    EXPECT_EQ(engine.m_doc.layout.m_nCrossWidth, 2500);
    Bands().SetLayoutFromWizard(record, 3);
    // Passing 3 does not give sheet type 3: the layout has type 4 afterwards.
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 4);
}

TEST_F(BandsTest, ScreenRectByDisplayType)
{
    Open("forms/editcore.txt");
    LayoutBands::ScreenOffsets offsets;
    offsets.tableEnd = -300;
    offsets.tableStart = 200;
    RECT r{0, 0, 10, -10};
    // The rectangle is changed in place and never reset, so the shifts add up: 0 without a table,
    // then -300 for type 1, then -300 + 200 = -100 for type 2.
    Bands().ToScreenRect(&r, 0, 0, 0, offsets);
    EXPECT_EQ(r.top, 0);
    engine.m_doc.m_bHasTable = 1;
    Bands().ToScreenRect(&r, 1, 0, 0, offsets);
    EXPECT_EQ(r.top, -300);
    Bands().ToScreenRect(&r, 2, 0, 0, offsets);
    EXPECT_EQ(r.top, -100);
}

} // namespace

namespace {

TEST_F(BandsTest, RepaintingAnObjectRepaintsTheLadderBoundaries)
{
    // Five layout boundaries and a header and footer for the one group.
    OpenLadder("forms/laddergroups.txt");
    ASSERT_EQ(engine.m_doc.layout.m_ladderGroups.size(), 1u);
    // Opening the form may already have caused repaints, so the count starts fresh just before the
    // call under test.
    host.objectRepaints = 0;
    Editor().InvalidateObject(At(kDetailLine));
    // The object itself, the five layout boundaries, and the header and footer of the single
    // group.
    EXPECT_EQ(host.objectRepaints, 1 + 5 + 2);
    // Other layouts have no boundaries to repaint.
    Open("forms/sticker.txt");
    host.objectRepaints = 0;
    Editor().InvalidateObject(At(0));
    EXPECT_EQ(host.objectRepaints, 1);
}

} // namespace

namespace {

// A new grid origin moves every object by dy: the ladder's boundaries
// 211-215 and each group's header and footer go with them (0.01 mm), the
// report-footer height stays, and the step's one Undo restores them.
TEST_F(BandsTest, GridOriginShiftMovesTheBoundariesAndGroupsInTheOpenStep)
{
    struct Case {
        const char *form;
        int dy;
        bool moves;
    };
    // Both directions on a ladder, then two cases that must change nothing: a zero shift and a
    // layout without a ladder.
    const Case cases[] = {
        {"forms/laddergroups.txt", -50, true},
        {"forms/laddergroups.txt", 37, true},
        {"forms/laddergroups.txt", 0, false},
        {"forms/sticker.txt", -50, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " dy " << c.dy);
        // Drops the LayoutBands of the previous case, so that the next call of Bands() builds one
        // for the form opened here.
        m_bands.reset();
        OpenLadder(c.form);
        const std::array<int, 9> before = values();
        std::vector<std::pair<int, int>> groups;
        // Copied as plain numbers, since the groups themselves change with the shift.
        for (const auto &g : engine.m_doc.layout.m_ladderGroups)
            groups.emplace_back(g->m_nHeaderBottom, g->m_nFooterTop);
        const size_t entries = engine.m_doc.m_undoHistory.entries.size();
        UndoRoundTrip trip(engine);
        {
            // ShiftLadderBoundaries runs inside a step its caller has opened. The inner scope
            // closes that step before the round trip is checked.
            UndoStep step(engine.m_doc.m_undoHistory);
            Bands().ShiftLadderBoundaries(c.dy);
        }
        if (!c.moves) {
            EXPECT_EQ(values(), before);
            EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
            // Nothing was recorded, so there is no step for trip to undo.
            continue;
        }
        for (size_t place = 0; place < before.size(); ++place) {
            const bool boundary = place >= kReportHeaderEdge && place <= kFooterTop;
            // dy is in 0.1 mm and the values are in 0.01 mm: a dy of -50 moves a boundary by -500,
            // and 37 moves it by 370. Entries outside the boundary range, such as the report
            // footer height, keep their value.
            EXPECT_EQ(values()[place], before[place] + (boundary ? 10 * c.dy : 0)) << place;
        }
        ASSERT_EQ(engine.m_doc.layout.m_ladderGroups.size(), groups.size());
        for (size_t k = 0; k < groups.size(); ++k) {
            EXPECT_EQ(group(int(k)).m_nHeaderBottom, groups[k].first + 10 * c.dy);
            EXPECT_EQ(group(int(k)).m_nFooterTop, groups[k].second + 10 * c.dy);
        }
        // The groups stand where the moved boundaries put them.
        const std::vector<std::pair<int, int>> shifted = [&] {
            std::vector<std::pair<int, int>> out;
            for (const auto &g : engine.m_doc.layout.m_ladderGroups)
                out.emplace_back(g->m_nHeaderBottom, g->m_nFooterTop);
            return out;
        }();
        engine.m_doc.LayoutLadderGroups();
        for (size_t k = 0; k < groups.size(); ++k) {
            EXPECT_EQ(group(int(k)).m_nHeaderBottom, shifted[k].first);
            EXPECT_EQ(group(int(k)).m_nFooterTop, shifted[k].second);
        }
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(values(), before);
    }
}

} // namespace
