// The layout dialogs' write-back: each OK is one undo step with the kinds
// and marker the undo command reads, and undoing it gives the form text back.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/layoutsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"

#include <functional>
#include <string>

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;
using namespace layoutsettings;

// The kinds of the newest step, oldest first.
std::vector<int> KindsOfLastStep(const UndoHistory &history)
{
    std::vector<int> kinds;
    // Entries are picked by step number in the order they were recorded, so a dialog's marker,
    // written at the end, comes out last.
    const int step = history.LastStep();
    for (const UNDOINDEX &entry : history.entries)
        if (entry.step == step)
            kinds.push_back(entry.kind);
    return kinds;
}

// One dialog OK with what it must leave behind. The kinds list is compared in full, so an extra, a
// missing or a reordered entry fails the row.
struct LayoutRow {
    const char *name;
    const char *form;
    std::function<int(FormEditor &, FormDocument &)> apply;  // the dialog's OK
    int result;
    std::vector<int> kinds;                  // the step's entries, oldest first
    std::function<bool(const FormDocument &)> after;
};

class LayoutSettingsTest : public EditCoreTest,
                           public ::testing::WithParamInterface<LayoutRow> {};

// The recorded kinds and the new values are read before Check, because Check undoes the step and
// would take both away.
TEST_P(LayoutSettingsTest, OneStepThatUndoes)
{
    const LayoutRow &row = GetParam();
    Open(row.form);
    UndoRoundTrip roundTrip(engine);
    EXPECT_EQ(row.apply(Editor(), engine.m_doc), row.result);
    EXPECT_EQ(KindsOfLastStep(engine.m_doc.m_undoHistory), row.kinds);
    EXPECT_TRUE(row.after(engine.m_doc));
    EXPECT_TRUE(roundTrip.Check());
}

// Starts from the form's present values, so that just the fields the callback touches differ. That
// is why changing the order alone gives a single 13 entry before the marker.
StickerSheetValues Sheet(const FormDocument &doc,
                         const std::function<void(StickerSheetValues &)> &edit)
{
    StickerSheetValues v = CurrentStickerSheet(doc);
    edit(v);
    return v;
}

// Shared between the apply and after callbacks of the ladder area rows: the first passes its
// address to the dialog's write-back, the second reads what was stored there.
int g_footerFlag = 0;

// The form's groups as the group dialog hands them back, edited.
std::vector<CRaderGroup> EditedGroups(const FormDocument &doc,
                                      const std::function<void(std::vector<CRaderGroup> &)> &edit)
{
    // The form holds its groups through pointers, so each is copied by value. Edits then stay out
    // of the document until ApplyLadderGroups compares and records them.
    std::vector<CRaderGroup> groups;
    for (const auto &group : doc.layout.m_ladderGroups)
        groups.push_back(*group);
    edit(groups);
    return groups;
}

// Result and kinds belong together. The sticker sheet, ladder area and ladder group rows end in a
// marker, 103, 104 or 105; the display area, the other settings and the logo record their values
// without one.
const LayoutRow kRows[] = {
    {"StickerDirectionOnly", "forms/sticker.txt",
     [](FormEditor &e, FormDocument &d) { return ApplyStickerSheet(e, d, Sheet(d, [](auto &v) { v.order = 0; })); }, 1,
     {13, 103},
     [](const FormDocument &d) { return d.layout.m_nStickerOrder == 0; }},
    {"StickerAllSeven", "forms/sticker.txt",
     [](FormEditor &e, FormDocument &d) {
         // Seven sheet values change and the two coordinates of the display area's start follow,
         // which makes nine entries of kind 13 before the marker.
         return ApplyStickerSheet(e, d, {-200, -300, 2, 5, 9000, -5000, 0});
     },
     // The display area's start moves with the label's (10 mm left, 16 mm up).
     1, {13, 13, 13, 13, 13, 13, 13, 13, 13, 103},
     [](const FormDocument &d) {
         // At ten units to the millimetre the display area's start moves by 100 to the left and
         // 160 up, from (100, -420) to (0, -260).
         return d.layout.m_nStickerCols == 2 && d.layout.m_nStickerRows == 5
             && d.layout.m_nStickerStartX == -200 && d.layout.m_nStickerHeight == -5000
             && d.paper.m_nLabelLeft == 0 && d.paper.m_nLabelTop == -260;
     }},
    {"DisplayAreaOnTheViewsRecorder", "forms/sticker.txt",
     [](FormEditor &e, FormDocument &d) {
         DisplayAreaValues v = CurrentDisplayArea(d);
         // Two values changed, two entries: the rest of the display area is handed back as it was
         // and leaves no record.
         v.width = 3000;
         v.shape = 3;
         return ApplyDisplayArea(e, d, v);
     },
     1, {27, 27},
     [](const FormDocument &d) {
         return d.paper.m_nLabelWidth == 3000 && d.paper.m_nLabelShape == 3;
     }},
    {"LadderBoundaryAndFill", "forms/ladder.txt",
     [](FormEditor &e, FormDocument &d) {
         LadderAreaValues v;
         // Nine boundaries and three fill settings are handed over, but the step holds two value
         // entries, so settings equal to the form's are not recorded.
         v.values = {0, 21000, -3000, -6500, -26000, -25000, -27000, -4000, 1500};
         v.colour = 0x00FF00;
         v.stripe = 1;
         v.stripeStart = 1;
         return ApplyLadderArea(e, d, v, &g_footerFlag);
     },
     1, {13, 13, 104},
     [](const FormDocument &d) {
         return d.layout.m_nLadderValues[3] == -6500 && d.layout.m_clrLadderStripe == 0x00FF00
             && g_footerFlag == 0;
     }},
    {"LadderReportFooterSetsTheFlag", "forms/ladder.txt",
     [](FormEditor &e, FormDocument &d) {
         // Cleared first, so that the 1 read afterwards comes from this call.
         g_footerFlag = 0;
         LadderAreaValues v;
         // The last value is below zero here and 1500 in the row above. This row answers 2 instead
         // of 1, records a 42 entry and sets the flag.
         v.values = {0, 21000, -3000, -6000, -26000, -25000, -27000, -4000, -1500};
         v.colour = 0xFF00FF;
         v.stripe = 1;
         v.stripeStart = 1;
         return ApplyLadderArea(e, d, v, &g_footerFlag);
     },
     2, {13, 42, 104},
     [](const FormDocument &d) { return d.layout.m_nLadderValues[8] == -1500 && g_footerFlag == 1; }},
    {"OtherSettingsFourFlags", "forms/normal.txt",
     [](FormEditor &e, FormDocument &d) {
         OtherSettings v = CurrentOtherSettings(d);
         v.wideLines = !v.wideLines;
         v.fontHeightMatch = !v.fontHeightMatch;
         v.ladderFineHeights = !v.ladderFineHeights;
         v.barcodeRectFit = !v.barcodeRectFit;
         const OtherSettingsResult r = ApplyOtherSettings(e, d, v);
         // Packs three results into one number. Here it is 1 + 10 + 100 * (-1 + 1) = 11: changed,
         // font height changed, and -1 for a macro switch that was not touched. Switching the
         // macro on would add 200, switching it off 100.
         return int(r.changed) + 10 * int(r.fontHeightChanged) + 100 * (r.macroSwitched + 1);
     },
     11, {37, 37, 37, 37},
     [](const FormDocument &d) {
         // The fixture has every switch on.
         return d.options.m_bFontSizeOriented == 0 && d.options.m_bZipBarcodeRectFit == 0
             && d.options.m_bDrawLineNew == 0 && d.options.m_bLadderHeightError == 0;
     }},
    {"Logo", "forms/normal.txt",
     [](FormEditor &e, FormDocument &d) { return ApplyLogoSettings(e, d, 2, QStringLiteral("見本")); }, 1, {36, 36},
     [](const FormDocument &d) {
         return d.underlay.m_nOemLogoMode == 2 && d.underlay.m_strOemLogo == u"見本";
     }},
    {"LadderGroupTagsAndFlags", "forms/ladder.txt",
     [](FormEditor &e, FormDocument &d) {
         // Edits in two groups still make one 19 entry: the groups are recorded together and not
         // field by field.
         const auto groups = EditedGroups(d, [](auto &g) {
             g[1].m_strBreakTags[0] = QStringLiteral("Dept");
             g[1].m_nBreakTagCount = 1;
             g[0].m_bHeaderEachPage = 1;
         });
         return ApplyLadderGroups(e, d, groups, 0, 0, false);
     },
     1, {19, 105},
     [](const FormDocument &d) {
         return d.layout.m_ladderGroups[1]->m_strBreakTags[0] == u"Dept"
             && d.layout.m_ladderGroups[0]->m_bHeaderEachPage == 1;
     }},
    {"LadderGroupAppended", "forms/ladder.txt",
     [](FormEditor &e, FormDocument &d) {
         // The form starts with two groups, so the new one becomes the third. Adding a group
         // passes 1 and 2 where a plain edit passes 0 and 0, and it records two 13 entries besides
         // the groups.
         const auto groups = EditedGroups(d, [](auto &g) { g.push_back(CRaderGroup{}); });
         return ApplyLadderGroups(e, d, groups, 1, 2, false);
     },
     1, {19, 13, 13, 105},
     [](const FormDocument &d) { return d.layout.m_ladderGroups.size() == 3; }},
};

INSTANTIATE_TEST_SUITE_P(Rows, LayoutSettingsTest, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.name); });

// Feeds each dialog the values it would open with. The step number is checked as well as the
// entries, since a step opened for nothing would change the number without adding an entry.
TEST_F(EditCoreTest, LayoutDialogsWithoutAChangeRecordNothing)
{
    Open("forms/sticker.txt");
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    const int step = engine.m_doc.m_undoHistory.step;
    FormEditor &e = Editor();
    FormDocument &d = engine.m_doc;
    EXPECT_EQ(ApplyStickerSheet(e, d, CurrentStickerSheet(d)), 0);
    EXPECT_EQ(ApplyDisplayArea(e, d, CurrentDisplayArea(d)), 0);
    EXPECT_FALSE(ApplyOtherSettings(e, d, CurrentOtherSettings(d)).changed);
    EXPECT_EQ(ApplyLogoSettings(e, d, d.underlay.m_nOemLogoMode, d.underlay.m_strOemLogo), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

TEST_F(EditCoreTest, LadderGroupsResetTheDataBreaksInTheirStep)
{
    Open("forms/ladder.txt");
    DataSettings &data = engine.m_doc.data;
    // Written straight into the document before the round trip starts, so these values belong to
    // the state that Undo must give back.
    data.m_nDistBreak[0] = 2;
    data.m_nDbSlide[3] = 5;
    UndoRoundTrip roundTrip(engine);
    const auto groups = EditedGroups(engine.m_doc, [](auto &g) { g[0].m_bPageBreak = 0; });
    // The last argument asks for the data breaks to be reset. The two values set above go to -1,
    // and each gives one 21 entry between the groups' 19 and the marker, so a single Undo brings
    // back groups and breaks.
    ASSERT_EQ(ApplyLadderGroups(Editor(), engine.m_doc, groups, 0, 0, true), 1);
    EXPECT_EQ(KindsOfLastStep(engine.m_doc.m_undoHistory), (std::vector<int>{19, 21, 21, 105}));
    EXPECT_EQ(data.m_nDistBreak[0], -1);
    EXPECT_EQ(data.m_nDbSlide[3], -1);
    EXPECT_TRUE(roundTrip.Check());
    EXPECT_EQ(data.m_nDistBreak[0], 2);
    EXPECT_EQ(data.m_nDbSlide[3], 5);

    // A refused insertion records nothing and keeps the breaks.
    auto &v = engine.m_doc.layout.m_nLadderValues;
    // The detail runs from v[3] down to v[5]. The limit of 32 mm is 3200 units, so a height of
    // 3199 is one unit short and the new group is refused.
    v[5] = v[3] - 3199;  // less than 32 mm of detail
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    const auto more = EditedGroups(engine.m_doc, [](auto &g) { g.push_back(CRaderGroup{}); });
    // The reset is requested here too, but the refusal comes before it: the break is still 2
    // afterwards.
    EXPECT_EQ(ApplyLadderGroups(Editor(), engine.m_doc, more, 1, 2, true), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(data.m_nDistBreak[0], 2);
}

// The macro switch counts as a change, yet Undo cannot take it back. The result tells the
// direction, 1 for on and 0 for off, and the entry count stays the same.
TEST_F(EditCoreTest, MacroSwitchAloneIsStoredWithoutAnUndoStep)
{
    Open("forms/normal.txt");
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    engine.m_doc.options.m_bMacroRecursion = 0;
    OtherSettings v = CurrentOtherSettings(engine.m_doc);
    v.macroRecursion = 1;
    const OtherSettingsResult r = ApplyOtherSettings(Editor(), engine.m_doc, v);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(r.fontHeightChanged);
    EXPECT_EQ(r.macroSwitched, 1);
    EXPECT_EQ(engine.m_doc.options.m_bMacroRecursion, 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    // The other settings in v still equal the form's, so the second call differs from it in the
    // macro switch alone.
    v.macroRecursion = 0;
    EXPECT_EQ(ApplyOtherSettings(Editor(), engine.m_doc, v).macroSwitched, 0);
}

TEST_F(EditCoreTest, StickerUndoAsksTheSheetQuestionFirst)
{
    Open("forms/sticker.txt");
    const StickerSheetValues before = CurrentStickerSheet(engine.m_doc);
    ASSERT_EQ(ApplyStickerSheet(Editor(), engine.m_doc, {-200, -300, 2, 5, 9000, -5000, 0}), 1);
    // Keeps each question and gives a fixed answer, No until the test changes it.
    struct Asker : UndoAsker {
        bool ConfirmUndo(const QString &question) override
        {
            asked << question;
            return answer;
        }
        QStringList asked;
        bool answer = false;
    } asker;
    // No keeps everything; yes gives back all seven values and the display
    // area's start.
    EXPECT_EQ(Editor().UndoLastStep(&asker), 0);
    EXPECT_NE(CurrentStickerSheet(engine.m_doc), before);
    asker.answer = true;
    // Nine values come back, seven of the sheet and two of the display area's start. The step also
    // holds its marker, which is not counted.
    EXPECT_EQ(Editor().UndoLastStep(&asker), 9);
    EXPECT_EQ(CurrentStickerSheet(engine.m_doc), before);
    // One question for each attempt, not one for each value.
    ASSERT_EQ(asker.asked.size(), 2);
    EXPECT_EQ(asker.asked[0], QStringLiteral("シールタイプ設定でセットしたデータをUNDOで戻してよいですか？"));
}

} // namespace
