// The text, static text, ruled-line, decoration, mixed-selection and stamp
// pages without widgets: their values, rules and leave checks.

#include "designer/props/formatlists.h"
#include "designer/props/mixedtextpages.h"
#include "designer/props/stamppage.h"
#include "designer/props/strsenpage.h"
#include "designer/props/textpages.h"
#include "designer/props/txtdecpage.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// ------------------------------------------------------------ decoration page

TxtDecPageLogic fieldPage()
{
    // Layout, alignment and both spacings start away from 0, so a rule that resets them leaves a
    // visible trace. With zeros here the rotation and even-spacing tests would pass even if
    // nothing was reset.
    TxtDecPageLogic page;
    page.pageMode = 1;
    page.layout = 1;
    page.hAlign = 1;
    page.vAlign = 1;
    page.charSpaceText = QStringLiteral("3");
    page.lineSpaceText = QStringLiteral("2");
    page.rotationText = QStringLiteral("0");
    page.shrink = 0;
    page.convert = 0;
    page.rounding = 0;
    page.decimalsText = QStringLiteral("0");
    page.kinsoku = 0;
    // The manual offsets are derived from this height: 35 / 3 gives 11 and 35 / 6 gives 5 in whole
    // numbers.
    page.fontHeight = 35;
    // Comes after the fields are filled, so the page starts out from these values and not from its
    // defaults.
    page.Activate();
    return page;
}

TEST(TxtDecPage, RotationMakesOneUnspacedLeftLine)
{
    TxtDecPageLogic page = fieldPage();
    // Even spacing is switched on, counted and off again, then vertical and turned are set, so the
    // angle typed last has earlier choices to override.
    page.SetEvenOn(true);
    page.SetEvenCount(QStringLiteral("4"));
    page.SetEvenOn(false);
    page.SetVertical(true);
    page.SetTurned90(true);
    // A non-zero angle wins over the rest: layout and alignment fall to 0, the direction code to
    // 0, and the matching controls are locked.
    page.SetRotationText(QStringLiteral("45"));
    EXPECT_EQ(page.layout, 0);
    EXPECT_EQ(page.hAlign, 0);
    EXPECT_EQ(page.vAlign, 0);
    EXPECT_EQ(page.EvenSpacingText(), QString());
    EXPECT_EQ(page.DirectionCode(), 0);
    const TxtDecEnables e = page.Enables();
    EXPECT_FALSE(e.layouts);
    EXPECT_FALSE(e.alignments);
    EXPECT_FALSE(e.evenCheck);
    EXPECT_FALSE(e.spacing);
    EXPECT_FALSE(e.vertical);
    QString prompt;
    // Leave parses the texts into numbers, so rotation and the two spacings can be read only after
    // it has returned None.
    ASSERT_EQ(page.Leave(&prompt), PageFocus::None) << prompt.toStdString();
    EXPECT_EQ(page.rotation * 10, 450) << "the object keeps tenths of a degree";
    EXPECT_EQ(page.charSpace, 0);
    EXPECT_EQ(page.lineSpace, 0);
    // The spacing went from 3 to 0 because of the rotation, not by typing, and still has to count
    // as changed.
    EXPECT_TRUE(page.charSpaceChanged);
    EXPECT_TRUE(page.directionChanged);
}

// focus is the field Leave sends the user back to, None meaning the page may be left. rangeMessage
// tells whether the prompt is exactly the range text.
struct RotationRow {
    const char *name;
    const char *text;
    PageFocus focus;
    bool rangeMessage;
};

class RotationLimits : public ::testing::TestWithParam<RotationRow> {};

TEST_P(RotationLimits, LeaveChecksTheAngle)
{
    const RotationRow &row = GetParam();
    TxtDecPageLogic page = fieldPage();
    page.SetRotationText(QString::fromUtf8(row.text));
    QString prompt;
    EXPECT_EQ(page.Leave(&prompt), row.focus);
    // Compared as a truth value, so the row also fails if the range text appears where it should
    // not. A text such as 4x is refused, but not with the range message.
    EXPECT_EQ(prompt == QStringLiteral("回転角度は-180度～180度の間に設定してください。"),
              row.rangeMessage);
}

// Both ends of the range belong to it: 180 and -180 pass, 181 and -181 do not. The lambda turns
// the row names into test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, RotationLimits,
    ::testing::Values(RotationRow{"Plus180", "180", PageFocus::None, false},
                      RotationRow{"Minus180", "-180", PageFocus::None, false},
                      RotationRow{"Plus181", "181", PageFocus::Rotation, true},
                      RotationRow{"Minus181", "-181", PageFocus::Rotation, true},
                      RotationRow{"NotANumber", "4x", PageFocus::Rotation, false}),
    [](const auto &info) { return std::string(info.param.name); });

// text is the form in which the sheet receives even spacing: empty for off, -1 for on without a
// count, otherwise the count itself.
struct EvenRow {
    const char *name;
    bool on;
    const char *count;
    const char *text;
};

class EvenSpacing : public ::testing::TestWithParam<EvenRow> {};

TEST_P(EvenSpacing, SheetTextFromBoxAndCount)
{
    const EvenRow &row = GetParam();
    TxtDecPageLogic page = fieldPage();
    // The count is typed after the box is ticked and skipped when it stays off. The row Off still
    // expects evenChanged, so clearing a box that was already clear counts as a change.
    page.SetEvenOn(row.on);
    if (row.on)
        page.SetEvenCount(QString::fromUtf8(row.count));
    EXPECT_EQ(page.EvenSpacingText(), QString::fromUtf8(row.text));
    EXPECT_TRUE(page.evenChanged);
}

// A count of 0 is emptied, so it gives the same -1 as a box ticked with no count.
INSTANTIATE_TEST_SUITE_P(Rows, EvenSpacing,
                         ::testing::Values(EvenRow{"OnWithoutCount", true, "", "-1"},
                                           EvenRow{"OnWithFive", true, "5", "5"},
                                           EvenRow{"ZeroIsEmptied", true, "0", "-1"},
                                           EvenRow{"Off", false, "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TxtDecPage, EvenCountForcesOneLineWithoutShrinkOrVertical)
{
    TxtDecPageLogic page = fieldPage();
    // Shrink and vertical are set first so that turning even spacing on has something to undo.
    page.SetShrink(true);
    page.SetVertical(true);
    page.SetEvenOn(true);
    page.SetEvenCount(QStringLiteral("5"));
    EXPECT_EQ(page.layout, 0);
    EXPECT_EQ(page.shrink, 0);
    EXPECT_EQ(page.DirectionCode(), 0);
    // The fixture's spacing of 3 is replaced: a fixed count leaves no room for a separate
    // character spacing.
    EXPECT_EQ(page.charSpaceText, QStringLiteral("0"));
    EXPECT_FALSE(page.Enables().rotation);
    EXPECT_FALSE(page.Enables().layouts);
    // The exclusion works both ways. Even spacing forces layout 0, and choosing another layout
    // drops even spacing and locks its box.
    page.ChooseLayout(2);
    EXPECT_EQ(page.EvenSpacingText(), QString()) << "a layout turns even spacing off";
    EXPECT_TRUE(page.Enables().kinsoku);
    EXPECT_FALSE(page.Enables().evenCheck);
}

// The code is built from decimal places: vertical adds 1, turned 10 and address 100, so vertical
// and turned give 11, vertical and address 101.
struct DirectionRow {
    const char *name;
    bool vertical;
    bool turned;
    bool address;
    int code;
};

class Direction : public ::testing::TestWithParam<DirectionRow> {};

TEST_P(Direction, CodeFromThreeBoxes)
{
    const DirectionRow &row = GetParam();
    TxtDecPageLogic page = fieldPage();
    page.SetVertical(row.vertical);
    page.SetTurned90(row.turned);
    page.SetAddress(row.address);
    EXPECT_EQ(page.DirectionCode(), row.code);
    bool vertical = false;
    bool turned = false;
    bool address = false;
    // Splits the code and joins it again, which shows that a saved code reloads into boxes that
    // produce the same code.
    SplitDirectionCode(row.code, &vertical, &turned, &address);
    EXPECT_EQ(DirectionCodeOf(vertical, turned, address), row.code) << "loads back";
}

// Without vertical the other two boxes count for nothing: turned and address together still give
// 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, Direction,
    ::testing::Values(DirectionRow{"Horizontal", false, false, false, 0},
                      DirectionRow{"Vertical", true, false, false, 1},
                      DirectionRow{"Turned90", true, true, false, 11},
                      DirectionRow{"Address", true, false, true, 101},
                      DirectionRow{"OptionsNeedVertical", false, true, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TxtDecPage, TurnedAndAddressExcludeEachOther)
{
    TxtDecPageLogic page = fieldPage();
    page.SetVertical(true);
    // Address is ticked first and turned second, so the later tick has to clear the earlier one.
    // Code 11 and not 111 shows that they never add up.
    page.SetAddress(true);
    page.SetTurned90(true);
    EXPECT_FALSE(page.address);
    EXPECT_EQ(page.DirectionCode(), 11);
    EXPECT_FALSE(page.Enables().rotation) << "vertical text cannot be rotated";
}

// The code packs two values: two decimals with mode 2 give 2 * 10 + 2 = 22, three with mode 1 give
// 31. Mode 0 gives 0 whatever the decimals say.
struct RoundingRow {
    const char *name;
    int mode;
    const char *decimals;
    int code;
};

class Rounding : public ::testing::TestWithParam<RoundingRow> {};

TEST_P(Rounding, CodeIsDecimalsTimesTenPlusMode)
{
    const RoundingRow &row = GetParam();
    TxtDecPageLogic page = fieldPage();
    // Rounding goes with conversion 1, so this has to come first; choosing conversion 2 resets the
    // rounding, as a later test shows.
    page.ChooseConvert(1);
    page.ChooseRounding(row.mode);
    page.decimalsText = QString::fromUtf8(row.decimals);
    EXPECT_EQ(page.RoundingCode(), row.code);
    EXPECT_EQ(page.Enables().decimals, row.mode != 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, Rounding,
                         ::testing::Values(RoundingRow{"HalfUpTwo", 2, "2", 22},
                                           RoundingRow{"CutThree", 1, "3", 31},
                                           RoundingRow{"NoneIgnoresDecimals", 0, "4", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TxtDecPage, KinsokuStoresItsCheckState)
{
    TxtDecPageLogic page = fieldPage();
    page.ChooseLayout(3);
    page.ClickKinsoku(true);
    EXPECT_EQ(page.kinsoku, 1);
    page.ClickKinsoku(false);
    EXPECT_EQ(page.kinsoku, 0) << "unchecking stores 0";
    // Ticked again before the layout changes, so that the 0 checked below comes from the layout
    // rule and not from the last click.
    page.ClickKinsoku(true);
    page.ChooseLayout(1);
    EXPECT_EQ(page.kinsoku, 0);
    EXPECT_FALSE(page.Enables().kinsoku);
}

TEST(TxtDecPage, StaticNeverShowsTextChangeRoundingOrShrink)
{
    TxtDecPageLogic page;
    page.pageMode = 0;
    // Visibility follows pageMode alone here; no values are loaded and Activate is not called.
    const TxtDecVisibility v = page.Visible();
    EXPECT_FALSE(v.textChange);
    EXPECT_FALSE(v.shrink);
    EXPECT_FALSE(v.references);
    EXPECT_FALSE(v.diagonal);
    EXPECT_FALSE(v.kinsoku);
    // Mode 2 lies between the two others: it shows shrink, which the static page hides, but not
    // kinsoku.
    page.pageMode = 2;
    EXPECT_TRUE(page.Visible().shrink);
    EXPECT_FALSE(page.Visible().kinsoku);
}

TEST(TxtDecPage, ConvertChoicesResetTheirNeighbours)
{
    TxtDecPageLogic page = fieldPage();
    page.ChooseConvert(1);
    page.numberFormat = QStringLiteral(",");
    page.ChooseRounding(2);
    page.decimalsText = QStringLiteral("2");
    // Moving from the number conversion to the date conversion must empty the number format and
    // the rounding, or values from the previous choice would be saved with the new one.
    page.ChooseConvert(2);
    EXPECT_TRUE(page.numberFormat.isEmpty());
    EXPECT_EQ(page.RoundingCode(), 0);
    // -1 stands for not applicable while conversion 2 is chosen, and the control is locked with
    // it. Returning to conversion 0 makes it an ordinary 0 again.
    EXPECT_EQ(page.diagonal, -1);
    EXPECT_FALSE(page.Enables().diagonal);
    EXPECT_TRUE(page.Enables().dateFormat);
    page.ChooseConvert(0);
    EXPECT_EQ(page.diagonal, 0);
    EXPECT_FALSE(page.Enables().numberFormat);
}

TEST(TxtDecPage, OffsetsAutomaticOrAThirdAndSixthOfTheFont)
{
    TxtDecPageLogic page = fieldPage();
    // A default block loads as automatic.
    page.LoadOffsets(TextOffsetBlock{});
    EXPECT_TRUE(page.offsetAuto);
    EXPECT_FALSE(page.Enables().offsets);
    // The four values are the update mark, the manual mark, x and y. Automatic offsets are written
    // as -9999 in both directions, so 0 remains usable as a real offset.
    EXPECT_EQ(page.Offsets(), (TextOffsetBlock{0, 0, -9999, -9999}));
    // Going manual proposes values from the font height of 35, a third for x and a sixth for y.
    page.SetOffsetAuto(false);
    EXPECT_EQ(page.offsetXText, QStringLiteral("11"));
    EXPECT_EQ(page.offsetYText, QStringLiteral("5"));
    EXPECT_EQ(page.Offsets(), (TextOffsetBlock{0, 1, 11, 5}));
    // One above what the field takes, so Leave must refuse and name the x field.
    page.offsetXText = QStringLiteral("101");
    QString prompt;
    EXPECT_EQ(page.Leave(&prompt), PageFocus::OffsetX);
}

TEST(TxtDecPage, SeveralObjectsLockBackgroundAndNeedUpdateForOffsets)
{
    TxtDecPageLogic page;
    page.pageMode = 2;
    // With several objects, offsets stay locked until the update box is ticked, so differing
    // offsets are not overwritten by accident.
    page.multiSelection = true;
    EXPECT_FALSE(page.Enables().background);
    EXPECT_FALSE(page.Enables().offsetAuto);
    EXPECT_TRUE(page.Visible().update);
    page.SetUpdateOffsets(true);
    EXPECT_TRUE(page.Enables().offsetAuto);
    // -1 is even spacing without a count. Loading it must lock layouts and rotation just as
    // ticking the box does.
    page.LoadEvenSpacing(QStringLiteral("-1"));
    EXPECT_FALSE(page.Enables().layouts);
    EXPECT_FALSE(page.Enables().rotation);
}

TEST(TxtDecPage, SpacingOutsideItsRangeIsRefused)
{
    TxtDecPageLogic page = fieldPage();
    page.charSpaceText = QStringLiteral("100");
    QString prompt;
    EXPECT_EQ(page.Leave(&prompt), PageFocus::CharSpace);
    EXPECT_FALSE(prompt.isEmpty());
    // -10 is still accepted, which is why the refusal moves on to the line spacing: the fields are
    // checked in order, and -11 is the first bad one.
    page.charSpaceText = QStringLiteral("-10");
    page.lineSpaceText = QStringLiteral("-11");
    EXPECT_EQ(page.Leave(&prompt), PageFocus::LineSpace);
    page.lineSpaceText = QStringLiteral("2");
    // Spinning runs against the sign, so -200 raises the value: -10 + 200 = 190, held at 99.
    page.SpinCharSpace(-200);
    EXPECT_EQ(page.charSpaceText, QStringLiteral("99")) << "spinning stays in range";
}

// ------------------------------------------------------------ ruled lines

TEST(StrSenPage, NewFrameProposesWidthOneSolidBlack)
{
    StrSenPageLogic page;
    // Line kind 2 is loaded without a frame and with no colour set. Choosing a frame fills in what
    // is missing, the width and the colour, but leaves the kind alone.
    page.Load(0, 0, 2, kColorNotSet);
    EXPECT_FALSE(page.ControlsEnabled());
    EXPECT_TRUE(page.widthText.isEmpty());
    page.ChooseFrame(1);
    EXPECT_EQ(page.widthText, QStringLiteral("1"));
    EXPECT_EQ(page.lineKind, 2) << "a set line kind stays";
    EXPECT_EQ(page.colour, 0u);
    EXPECT_TRUE(page.ControlsEnabled());
    // A positive step lowers the width: 1 - 3 would be -2 and is held at 0. The step of -4 below
    // then raises it to 4.
    page.Spin(3);
    EXPECT_EQ(page.widthText, QStringLiteral("0")) << "never below 0";
    page.Spin(-4);
    QString prompt;
    ASSERT_EQ(page.Leave(&prompt), PageFocus::None);
    EXPECT_EQ(page.width, 4);
    page.ChooseFrame(0);
    // No frame is stored as width -1, because 0 is a width the user can reach.
    EXPECT_EQ(page.width, -1);
    EXPECT_TRUE(page.widthText.isEmpty());
}

TEST(StrSenPage, UnsetLineKindBecomesSolid)
{
    StrSenPageLogic page;
    // Nothing was loaded, so the line kind is still unset and becomes 0, in contrast to the loaded
    // kind 2 that stays in the test above.
    page.ChooseFrame(2);
    EXPECT_EQ(page.lineKind, 0);
    EXPECT_EQ(page.width, 1);
    // Too wide: Leave has to refuse it and point back to the width field.
    page.widthText = QStringLiteral("128");
    QString prompt;
    EXPECT_EQ(page.Leave(&prompt), PageFocus::Width);
}

// ------------------------------------------------------------ text field page

struct AccumulationRow {
    const char *name;
    int layout;
    int band;
    bool allowed;
};

class AccumulationAllowed : public ::testing::TestWithParam<AccumulationRow> {};

TEST_P(AccumulationAllowed, LadderFieldsOutsideTheDetail)
{
    const AccumulationRow &row = GetParam();
    // The rule itself is a static function of layout and band; the page merely carries its answer
    // in accumulationAllowed, which the caller has to fill in.
    EXPECT_EQ(TextPropPageLogic::AllowsAccumulation(row.layout, row.band), row.allowed);
    TextPropPageLogic page;
    page.accumulationAllowed = row.allowed;
    EXPECT_EQ(page.AccumulationEnabled(), row.allowed);
}

// Layout 2 is needed, and then every listed band except 2, the detail. The same layout with band 1
// or 501 is accepted.
INSTANTIATE_TEST_SUITE_P(Rows, AccumulationAllowed,
                         ::testing::Values(AccumulationRow{"NormalForm", 0, 0, false},
                                           AccumulationRow{"LadderDetail", 2, 2, false},
                                           AccumulationRow{"LadderHeader", 2, 1, true},
                                           AccumulationRow{"LadderGroup", 2, 501, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Stands in for the user and the tag check during Leave. It records messages and questions and
// replies with answer and tagValid, which a test may change between two calls.
struct LeaveLog {
    QStringList messages;
    QStringList questions;
    bool answer = true;
    bool tagValid = true;
    PageLeaveHooks hooks()
    {
        // The hooks come in the order tag check, message, question. They hold a pointer to this
        // log, so it must outlive them and must not be moved while they are in use.
        return PageLeaveHooks{
            [this](const QString &) { return tagValid; },
            [this](const QString &text) { messages << text; },
            [this](const QString &, const QString &text) {
                questions << text;
                return answer;
            }};
    }
};

// The lists are detail fields first, data objects second; the third stays empty. A name found in
// none of them counts as unknown.
const AccumulationSources kSources{{QStringLiteral("Price"), QStringLiteral("Qty")},
                                   {QStringLiteral("Sales")}, {}};

// kept tells whether the tag survives Leave.
struct TagRow {
    const char *name;
    const char *tags;
    bool kept;
};

class AccumulationTag : public ::testing::TestWithParam<TagRow> {};

TEST_P(AccumulationTag, MustNameADetailFieldOrADataObject)
{
    const TagRow &row = GetParam();
    TextPropPageLogic page;
    page.accumulationAllowed = true;
    page.tag = QStringLiteral("Total");
    page.accumulationTags = QString::fromUtf8(row.tags);
    page.Activate();
    LeaveLog log;
    // An unusable target does not hold the user on the page. Leave returns None, empties the tag
    // and gives one message, so the checks below look at the tag and the log instead.
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::None);
    EXPECT_EQ(page.accumulationTags.isEmpty(), !row.kept);
    EXPECT_EQ(log.messages.size(), row.kept ? 0 : 1);
}

// Price and Qty are each valid alone, but together they are refused: the text is taken as one name
// and not as a list.
INSTANTIATE_TEST_SUITE_P(
    Rows, AccumulationTag,
    ::testing::Values(TagRow{"DetailField", "Price", true}, TagRow{"DataObject", "Sales", true},
                      TagRow{"ItsOwnTag", "Total", false},
                      TagRow{"FieldOutsideDetail", "Header", false},
                      TagRow{"TwoTags", "Price,Qty", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextPage, TheEngineDecidesWhetherTheAccumulationTargetIsKnown)
{
    // Declared before the engine and so destroyed after it, which keeps the directory in place as
    // long as the engine exists.
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/bindings.txt"), 1);
    CDrawObj *text1 = engine.Editor().FindObjectByTag(QStringLiteral("Text1"));
    CDrawObj *text2 = engine.Editor().FindObjectByTag(QStringLiteral("Text2"));
    ASSERT_NE(text1, nullptr);
    ASSERT_NE(text2, nullptr);
    struct Row {
        const char *name;
        int band;
        const char *target;
        // The same target Text1 is accepted in band 2 and refused in band 1, so the band decides
        // and not the name. D2 is a data object and passes while the field is in band 1.
        bool kept;
    } rows[] = {
        {"field in band 2", 2, "Text1", true},
        {"field in band 1", 1, "Text1", false},
        {"data object", 1, "D2", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Changed on the live object, which is why the sources are collected from the engine anew
        // for each row instead of once before the loop.
        text1->m_nBand = row.band;
        TextPropPageLogic page;
        page.accumulationAllowed = true;
        page.tag = QStringLiteral("Text2");
        page.accumulationTags = QString::fromUtf8(row.target);
        page.Activate();
        LeaveLog log;
        EXPECT_EQ(page.Leave(AccumulationSourcesOf(engine, text2), log.hooks()), PageFocus::None);
        EXPECT_EQ(page.accumulationTags.isEmpty(), !row.kept);
        EXPECT_EQ(log.messages, row.kept ? QStringList()
                                         : QStringList{FormEditor::UnknownAccumulationMessage()});
    }
}

TEST(TextPage, ChangedAccumulationWithAMacroAsksFirst)
{
    TextPropPageLogic page;
    page.accumulationAllowed = true;
    page.tag = QStringLiteral("Total");
    page.displayMacro = QStringLiteral("[Price] * 2");
    page.Activate();
    // Set after Activate, which has taken the starting value; that makes this a change by the
    // user, and with a macro present it needs consent.
    page.accumulationTags = QStringLiteral("Price");
    LeaveLog log;
    log.answer = false;
    // The answer no keeps the page and returns to the accumulation field; the new tag is neither
    // accepted nor treated as confirmed.
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::Accumulation);
    ASSERT_EQ(log.questions.size(), 1);
    EXPECT_TRUE(log.questions.front().endsWith(QStringLiteral("\n実施しますか")));
    log.answer = true;
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::None);
    // The second Leave asked again and got a yes; the third finds the change already answered, so
    // the total stays at two questions.
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::None);
    EXPECT_EQ(log.questions.size(), 2) << "an answered change is not asked again";
}

TEST(TextPage, BadTagKeepsThePage)
{
    TextPropPageLogic page;
    LeaveLog log;
    // The tag check fails, and unlike a bad accumulation tag this does hold the page.
    log.tagValid = false;
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::Tag);
}

TEST(TextPage, TagListsAndInsert)
{
    TextPropPageLogic page;
    page.accumulationAllowed = true;
    EXPECT_EQ(TextPropPageLogic::TagKinds(), (QStringList{"Text", "Data"}));
    // Kind 1 is Data, so the rows come from the data objects. No row is chosen yet, and insert
    // stays locked until one is.
    page.ChooseKind(1, kSources);
    EXPECT_EQ(page.TagRows(), QStringList{QStringLiteral("Sales")});
    EXPECT_FALSE(page.InsertEnabled());
    page.ChooseTagRow(0);
    EXPECT_TRUE(page.InsertEnabled());
    page.InsertChosenTag();
    EXPECT_EQ(page.accumulationTags, QStringLiteral("Sales"));
    // A row beyond the end clears the choice instead of keeping row 0, so nothing stale can be
    // inserted.
    page.ChooseTagRow(5);
    EXPECT_FALSE(page.InsertEnabled());
}

TEST(TextPage, SeveralFieldsUntouchedBoxesGiveMinusOne)
{
    TextPropPageLogic page;
    page.multiSelection = true;
    EXPECT_FALSE(page.TagEditEnabled());
    // -1 means the user did not touch the box, so the differing values of the selected fields can
    // be left alone.
    EXPECT_EQ(page.FrameResult(), -1);
    EXPECT_EQ(page.HiddenResult(), -1);
    // A click settles this box only: hidden becomes 1 while the frame stays -1.
    page.ClickHidden(true);
    EXPECT_EQ(page.HiddenResult(), 1);
    EXPECT_EQ(page.FrameResult(), -1);
    LeaveLog log;
    // The check would fail if it were asked; leaving still succeeds because several fields have no
    // common tag to edit.
    log.tagValid = false;
    EXPECT_EQ(page.Leave(kSources, log.hooks()), PageFocus::None) << "no tag to check";
}

// ------------------------------------------------------------ static page

TEST(StaticPage, FormatFollowsTheChoice)
{
    StaticPropPageLogic page;
    page.Choose(0);
    EXPECT_FALSE(page.FormatEnabled());
    EXPECT_EQ(StaticPropPageLogic::PickerKindFor(page.dateTime), 0);
    page.Choose(2);
    EXPECT_TRUE(page.FormatEnabled());
    // The picker kind is derived from the choice, so the list offered fits it: choice 2 leads to
    // five time formats.
    const QStringList times = FormatPickerTexts(StaticPropPageLogic::PickerKindFor(2));
    EXPECT_EQ(times.size(), 5);
    EXPECT_EQ(times.front(), QStringLiteral("HH:MM:SS"));
    const QStringList dates = FormatPickerTexts(21);
    EXPECT_EQ(dates.size(), 15);
    EXPECT_EQ(dates.back(), QStringLiteral("週"));
    EXPECT_EQ(FormatPickerTexts(20).size(), 20);
    EXPECT_EQ(FormatPickerTexts(10).size(), 15);
    page.format = QStringLiteral("HH");
    // An empty pick is taken literally and overwrites HH; it is not treated as a cancelled picker.
    page.TakePickedFormat(QString());
    EXPECT_TRUE(page.format.isEmpty()) << "OK without a row empties the format";
}

// ------------------------------------------------------------ mixed sheet pages

TEST(MixedTextPage, UntouchedChangesNothing)
{
    MixedTextPageLogic page;
    page.Activate();
    QString prompt;
    EXPECT_EQ(page.Leave(&prompt), PageFocus::None);
    // Each value has its own mark for unchanged: a word for even spacing, since empty already
    // means off, 0xFF for the direction, where 0 is horizontal, and -1 for the choices.
    EXPECT_EQ(page.EvenSpacingText(), QStringLiteral("NotSelect"));
    EXPECT_EQ(page.DirectionCode(), 0xFF);
    EXPECT_EQ(page.frameAlways, -1);
    EXPECT_EQ(page.shrink, -1);
    EXPECT_EQ(page.convert, -1);
    EXPECT_EQ(page.offsets.update, 0);
}

TEST(MixedTextPage, CountBlocksShrinkAndZeroIsEmptied)
{
    MixedTextPageLogic page;
    page.Activate();
    // Shrink is chosen first, so that the count has a choice to throw back to -1.
    page.ChooseShrink(1);
    page.SetEvenCount(QStringLiteral("12"));
    page.ChooseEvenSpacing(1);
    EXPECT_FALSE(page.enables.shrinkChoices);
    EXPECT_EQ(page.shrink, -1);
    EXPECT_FALSE(page.enables.verticalChoices);
    EXPECT_EQ(page.EvenSpacingText(), QStringLiteral("12"));
    // Emptying the zero lifts the block on vertical at once, although even spacing itself stays on
    // and is now reported as -1.
    page.SetEvenCount(QStringLiteral("0"));
    EXPECT_TRUE(page.evenCountText.isEmpty());
    EXPECT_TRUE(page.enables.verticalChoices);
    EXPECT_EQ(page.EvenSpacingText(), QStringLiteral("-1"));
    // Choice 0 is an explicit off and gives an empty text, which differs from the untouched
    // NotSelect.
    page.ChooseEvenSpacing(0);
    EXPECT_EQ(page.EvenSpacingText(), QString());
    EXPECT_TRUE(page.enables.shrinkChoices);
}

TEST(MixedTextPage, LastOfRotationAndAddressWins)
{
    MixedTextPageLogic page;
    page.Activate();
    // Turned and address open up only under vertical, so this has to come first.
    page.ChooseVertical(1);
    EXPECT_TRUE(page.enables.turned90);
    page.SetTurned90(true);
    page.SetAddress(true);
    EXPECT_EQ(page.DirectionCode(), 101);
    // Each tick clears the other box: 101 becomes 11 and not 111.
    page.SetTurned90(true);
    EXPECT_EQ(page.DirectionCode(), 11);
    // Choosing horizontal drops the turn too and locks the options, so the code is 0 and not 10.
    page.ChooseVertical(0);
    EXPECT_EQ(page.DirectionCode(), 0);
    EXPECT_FALSE(page.enables.address);
}

TEST(MixedTextPage, ManualOffsetsFromTheFontHeight)
{
    MixedTextPageLogic page;
    // Set before Activate and needed for the proposals below: 35 gives 11 for x and 5 for y.
    page.fontHeight = 35;
    page.Activate();
    EXPECT_FALSE(page.enables.offsetAuto) << "アップデート starts unchecked";
    page.SetUpdate(true);
    EXPECT_TRUE(page.enables.offsetAuto);
    page.SetOffsetAuto(false);
    // The first 1 comes from the update box, the second marks manual offsets.
    EXPECT_EQ(page.offsets, (TextOffsetBlock{1, 1, 11, 5}));
    // The flag picks the direction, true being x; y keeps its proposed value.
    page.SetOffsetText(true, QStringLiteral("20"));
    EXPECT_EQ(page.offsets.x, 20);
    // Back to automatic replaces the typed 20 by -9999, but the update mark stays 1, so the change
    // to automatic is itself applied.
    page.SetOffsetAuto(true);
    EXPECT_EQ(page.offsets, (TextOffsetBlock{1, 0, -9999, -9999}));
}

TEST(MixedTextPage, TextChangeClicks)
{
    MixedTextPageLogic page;
    page.Activate();
    page.ChooseConvert(1);
    EXPECT_TRUE(page.enables.numberFormat);
    // Decimals stay locked until a rounding mode is chosen, even though the number conversion is
    // already active.
    EXPECT_FALSE(page.enables.decimals);
    page.ChooseRounding(2);
    EXPECT_TRUE(page.enables.decimals);
    page.decimalsText = QStringLiteral("2");
    EXPECT_EQ(page.Decimals(), 2);
    // Switching to the date conversion resets the rounding, and Decimals() then gives 0 although 2
    // was typed.
    page.ChooseConvert(2);
    EXPECT_EQ(page.rounding, 0);
    EXPECT_EQ(page.Decimals(), 0);
    EXPECT_TRUE(page.enables.dateReference);
    EXPECT_FALSE(page.enables.rounding);
}

TEST(CharCountPage, OnlyAPositiveCountApplies)
{
    CharCountPageLogic page;
    // 0 is the value for do nothing; an empty, zero or negative text leads to it without an error.
    EXPECT_EQ(page.CountToApply(), 0);
    page.countText = QStringLiteral("0");
    EXPECT_EQ(page.CountToApply(), 0);
    page.countText = QStringLiteral("-3");
    EXPECT_EQ(page.CountToApply(), 0);
    // Raises -3 by one, which is still below zero and so held at 0. The next step of -8 then gives
    // 8.
    page.Spin(-1);
    EXPECT_EQ(page.countText, QStringLiteral("0"));
    page.Spin(-8);
    EXPECT_EQ(page.CountToApply(), 8);
}

// ------------------------------------------------------------ stamp page

TEST(StampPage, PersonalSealHasNoDateOrTitle)
{
    StampPageLogic page;
    // Kind 0 is the personal seal, which locks the date and the title; kind 1 opens them again.
    page.ChooseSealKind(0);
    EXPECT_FALSE(page.DateAndTitleEnabled());
    page.ChooseSealKind(1);
    EXPECT_TRUE(page.DateAndTitleEnabled());
}

TEST(StampPage, TitleOfFourCharactersIsRefused)
{
    StampPageLogic page;
    page.tag = QStringLiteral("Stamp");
    // Four characters, one more than the accepted title below, so the limit is tested from both
    // sides.
    page.title = QStringLiteral("承認者欄");
    LeaveLog log;
    EXPECT_EQ(page.Leave(log.hooks()), PageFocus::Title);
    EXPECT_EQ(log.messages.size(), 1);
    page.title = QStringLiteral("承認者");
    EXPECT_EQ(page.Leave(log.hooks()), PageFocus::None);
    // With the title now valid, a failing tag check must still hold the page.
    log.tagValid = false;
    EXPECT_EQ(page.Leave(log.hooks()), PageFocus::Tag) << "the tag is checked too";
}

TEST(StampPage, OtherFontCancelledKeepsTheFace)
{
    StampPageLogic page;
    page.face = QStringLiteral("ＭＳ 明朝");
    // The repeated face is listed once, in the order of first appearance, and the entry for other
    // fonts is added at the end, even to an empty list.
    const QStringList entries = StampPageLogic::FaceEntries(
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("Arial"), QStringLiteral("ＭＳ 明朝")});
    EXPECT_EQ(entries, (QStringList{"ＭＳ 明朝", "Arial", "その他"}));
    EXPECT_EQ(StampPageLogic::FaceEntries({}), QStringList{QStringLiteral("その他")});
    // The callback stands for the font dialog. An empty result means cancelled: the function
    // returns false and the face stays as it was.
    EXPECT_FALSE(page.ChooseFaceEntry(QStringLiteral("その他"), [] { return std::nullopt; }));
    EXPECT_EQ(page.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_TRUE(page.ChooseFaceEntry(QStringLiteral("その他"),
                                     [] { return std::optional<QString>(QStringLiteral("Arial")); }));
    EXPECT_EQ(page.face, QStringLiteral("Arial"));
    // A listed face is taken directly. No dialog is needed for it, so a null callback will do.
    page.ChooseFaceEntry(QStringLiteral("ＭＳ 明朝"), nullptr);
    EXPECT_EQ(page.face, QStringLiteral("ＭＳ 明朝"));
}

} // namespace
