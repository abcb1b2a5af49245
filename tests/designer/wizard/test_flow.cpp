// The wizard's page flow without widgets: the sequences a user walks through,
// the pages Back removes again, the early ends and what Finish hands over.

#include "wizardfixture.h"

#include <gtest/gtest.h>

namespace {

using wizard::Page;
using wizardtest::Fixture;
using wizardtest::FlowFixture;

// Gives the comparisons a vector to match sequence(). The call's parentheses also keep the commas
// of the braced list from splitting the arguments of EXPECT_EQ.
std::vector<Page> Seq(std::initializer_list<Page> pages)
{
    return std::vector<Page>(pages);
}

// Back takes the page it leaves out of the sequence. If it stayed there, the second Next would
// append Step1 again and the sequence would hold it twice.
TEST(WizardFlow, NextBackNextAppendsTheDataPageOnce)
{
    FlowFixture f;
    f.flow.Start();
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step1);
    f.flow.Back();
    EXPECT_EQ(f.flow.current(), Page::Step0);
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0}));
    f.flow.Next();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1}));
    EXPECT_EQ(f.flow.current(), Page::Step1);
}

// The way back is checked page by page: each Back drops the last entry, from four pages down to
// Step0 alone, and arriving there does not end the flow.
TEST(WizardFlow, BlankSummaryTableGoesThroughPaperToSummaryAndBackAgain)
{
    FlowFixture f;
    f.ToPaperPage();
    EXPECT_EQ(f.flow.current(), Page::Step3);
    f.flow.Next();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3, Page::Step6}));
    EXPECT_EQ(f.flow.current(), Page::Step6);
    // The summary is the last page, so Finish takes the place of Next.
    EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kFinish);
    f.flow.Back();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3}));
    f.flow.Back();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1}));
    f.flow.Back();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0}));
    EXPECT_TRUE(f.flow.running());
}

TEST(WizardFlow, LabelSheetWithTitledDataGoesThroughLabelGroupingAndSummary)
{
    FlowFixture f;
    f.ToPaperPage(Fixture("titled.csv"));
    EXPECT_EQ(f.flow.titleLineNumber, 1);
    f.flow.step3.SetFormType(wizard::kLabelSheet);
    // The flags stand for the four convenience buttons in order; a label sheet enables the third
    // one alone.
    EXPECT_EQ(f.flow.step3.convenienceEnabled, (std::array<bool, 4>{false, false, true, false}));
    // The jump is optional, so it is asserted before it is dereferenced. It also has to come
    // before JumpTo, which is given the page it returns.
    const std::optional<Page> jump = f.flow.step3.ConvenienceJump();
    ASSERT_TRUE(jump);
    f.flow.JumpTo(*jump);
    EXPECT_EQ(f.flow.current(), Page::Step9);
    EXPECT_EQ(f.flow.sampleLines.size(), 2);
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step7);
    // With titled data the label page leads to the grouping page Step7 before the summary. The
    // label sheet test without data goes from Step9 straight to Step6.
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step6);
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3, Page::Step9,
                                      Page::Step7, Page::Step6}));
    f.flow.Back();  // flag E: Step7 trims Step6
    f.flow.Back();  // flag D: Step9 trims Step7
    EXPECT_EQ(f.flow.current(), Page::Step9);
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3, Page::Step9}));
    f.flow.Back();  // flag C: Step3 trims Step9
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3}));
}

// A data file given beforehand sets presetFlag, and Step1 then drops out of both routes: the
// layout route already ends with Finish on Step2, and the blank route goes from Step0 to Step3.
TEST(WizardFlow, PresetDataWithLayoutThenBlankSkipsTheDataPage)
{
    FlowFixture f(Fixture("titled.csv"));
    f.flow.Start();
    EXPECT_EQ(f.flow.presetFlag, 1);
    f.flow.step0.creationMode = wizard::kModeLayout;
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step2);
    EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kFinish);
    f.flow.Back();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0}));
    // The mode is changed after Back has trimmed Step2, so the next Next builds the route from the
    // new choice with nothing left over from the old one.
    f.flow.step0.creationMode = wizard::kModeBlank;
    f.flow.Next();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step3}));
}

// For both copy modes the first Next appends two pages at once, the mode's own page and then the
// data page. Finish is therefore offered on Step1, and the page between still shows Next.
TEST(WizardFlow, CopyModesEndOnTheDataPageWithFinish)
{
    struct Row {
        int mode;
        Page middle;
    };
    for (const Row row : {Row{wizard::kModeLayout, Page::Step2},
                          Row{wizard::kModeTemplate, Page::Step4}}) {
        FlowFixture f;
        f.flow.Start();
        f.flow.step0.creationMode = row.mode;
        f.flow.Next();
        EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, row.middle, Page::Step1}));
        EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kNext);
        // Set in both runs, though only the layout run may hand a layout name over; the template
        // run must leave layoutName empty.
        f.flow.step2.layoutIndex = 3;
        f.flow.Next();
        EXPECT_EQ(f.flow.current(), Page::Step1);
        EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kFinish);
        f.flow.Finish();
        EXPECT_EQ(f.flow.result(), NewFormRecord::kFinished);
        EXPECT_EQ(f.flow.record.creationMode, row.mode);
        EXPECT_EQ(f.flow.record.layoutName,
                  row.mode == wizard::kModeLayout ? QStringLiteral("T_ItiranA4L") : QString());
        EXPECT_EQ(f.flow.record.templateName, QString());  // Step4 with nothing chosen
        EXPECT_EQ(f.flow.record.tableRequest, 0);
    }
}

// Special files skip the paper and summary pages. Three of the rows finish on the first Next. An
// Excel template without preset data still needs the data page, so it finishes on the second Next.
TEST(WizardFlow, SpecialFilesEndOnLeavingTheFirstPage)
{
    struct Row {
        int kind;
        bool preset;
        bool endsAtOnce;
    };
    for (const Row row : {Row{wizard::kSwitchForm, false, true},
                          Row{wizard::kMultiPageForm, false, true},
                          Row{wizard::kExcelTemplate, false, false},
                          Row{wizard::kExcelTemplate, true, true}}) {
        FlowFixture f(row.preset ? Fixture("titled.csv") : QString());
        f.flow.Start();
        f.flow.step0.SetFileKind(1);
        f.flow.step0.specialKind = row.kind;
        f.flow.Next();
        // Names the kind in any failure below. Both Excel rows share one kind, so the trace does
        // not tell them apart.
        SCOPED_TRACE(row.kind);
        if (row.endsAtOnce) {
            EXPECT_EQ(f.flow.result(), NewFormRecord::kFinished);
            EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0}));
        } else {
            EXPECT_EQ(f.flow.current(), Page::Step1);
            EXPECT_EQ(f.flow.step1.look, wizard::Step1Logic::Look::ExcelTemplate);
            f.flow.Next();
            EXPECT_EQ(f.flow.result(), NewFormRecord::kFinished);
        }
        EXPECT_EQ(f.flow.record.creationMode, wizard::kModeSpecial);
        EXPECT_EQ(f.flow.record.specialKind, row.kind);
        EXPECT_EQ(f.flow.record.fileName, QStringLiteral("abc.qvf"));
    }
}

TEST(WizardFlow, LabelSheetIsHandedOverAsSingleSheetWithoutTable)
{
    FlowFixture f;
    f.ToPaperPage();
    f.flow.step3.SetFormType(wizard::kLabelSheet);
    // value() throws when there is no jump, which fails the test here instead of going on with a
    // wrong page.
    f.flow.JumpTo(f.flow.step3.ConvenienceJump().value());  // 1115 works without titles
    EXPECT_EQ(f.flow.current(), Page::Step9);
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step6);
    f.flow.Finish();
    EXPECT_EQ(f.flow.result(), NewFormRecord::kFinished);
    // The record differs from the choice on the page: kLabelSheet is handed over as kSingleSheet,
    // and the sticker fields are what still mark it as labels.
    EXPECT_EQ(f.flow.record.formType, wizard::kSingleSheet);
    EXPECT_EQ(f.flow.record.tableRequest, 0);
    EXPECT_EQ(f.flow.record.crossTableRequest, 0);
    EXPECT_TRUE(f.flow.record.stickerSet);
    EXPECT_EQ(f.flow.record.stickerColumns, 2);
}

TEST(WizardFlow, CrossTabulationFinishSetsOnlyTheCrossTableRequest)
{
    FlowFixture f;
    f.ToPaperPage(Fixture("months4.csv"));
    f.flow.step3.SetFormType(wizard::kCross);
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step5);
    // The count of 3 is worked out when Step5 is entered, with no input from the test, and Finish
    // passes it on as crossDataItemCount beside the 2 fixed columns.
    EXPECT_EQ(f.flow.step5.dataItemCount, 3);
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step6);
    f.flow.Finish();
    EXPECT_EQ(f.flow.result(), NewFormRecord::kFinished);
    // The two requests exclude each other: a cross table sets crossTableRequest to 1 and leaves
    // tableRequest at 0, the reverse of the summary table.
    EXPECT_EQ(f.flow.record.tableRequest, 0);
    EXPECT_EQ(f.flow.record.crossTableRequest, 1);
    EXPECT_EQ(f.flow.record.crossFixedColumnCount, 2);
    EXPECT_EQ(f.flow.record.crossDataItemCount, 3);
    EXPECT_EQ(f.flow.record.dataFilePath, Fixture("months4.csv"));
}

// Step9 is reached through the convenience jump alone; plain Next leaves it out. The sticker split
// is in the record as soon as the paper page is left, before Finish.
TEST(WizardFlow, LabelSheetByNextGoesStraightToTheSummary)
{
    FlowFixture f;
    f.ToPaperPage();
    f.flow.step3.SetFormType(wizard::kLabelSheet);
    f.flow.Next();
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3, Page::Step6}));
    EXPECT_EQ(f.flow.record.stickerColumns, 2);  // the page's default split
}

// No form type is chosen here, so the paper page's starting choice decides the request.
TEST(WizardFlow, SummaryTableFinishSetsTheTableRequest)
{
    FlowFixture f;
    f.ToPaperPage();
    f.flow.Next();
    f.flow.Finish();
    EXPECT_EQ(f.flow.record.tableRequest, 1);
    EXPECT_EQ(f.flow.record.crossTableRequest, 0);
    EXPECT_EQ(f.flow.record.titleLineNumber, 0);  // no data: "0" from the data page
}

// Calls AddNextPages directly, without walking the pages. Mode 2 depends on the step and, at step
// 2, on the form type: step 2 with type 3 appends Step9, while type 7 appends nothing. The rows
// for modes 1 and 3 use various steps and get the same kind of answer, their own page plus Step1,
// or their own page alone with preset data.
TEST(WizardFlow, AppendedPagesFollowTheTable)
{
    struct Row {
        const char *name;
        int mode;
        int preset;
        int step;
        int formType;
        std::vector<Page> appended;
    };
    const std::vector<Row> rows = {
        {"blank step 0", 2, 0, 0, 0, {Page::Step1}},
        {"blank step 1", 2, 0, 1, 0, {Page::Step3}},
        {"blank step 2 summary", 2, 0, 2, 0, {Page::Step8}},
        {"blank step 2 single", 2, 0, 2, 1, {Page::Step7}},
        {"blank step 2 ladder", 2, 0, 2, 2, {Page::Step8}},
        {"blank step 2 label", 2, 0, 2, 3, {Page::Step9}},
        {"blank step 2 cross", 2, 0, 2, 4, {Page::Step5}},
        {"blank step 2 other type", 2, 0, 2, 7, {}},
        {"blank step 3 label", 2, 0, 3, 3, {Page::Step7}},
        {"blank step 3 summary", 2, 0, 3, 0, {}},
        {"blank step 4", 2, 0, 4, 0, {Page::Step6}},
        {"layout", 1, 0, 3, 0, {Page::Step2, Page::Step1}},
        {"template", 3, 0, 2, 0, {Page::Step4, Page::Step1}},
        {"preset blank step 0", 2, 1, 0, 0, {Page::Step3}},
        {"preset blank step 1", 2, 1, 1, 0, {}},
        {"preset layout", 1, 1, 4, 0, {Page::Step2}},
        {"preset template", 3, 1, 0, 0, {Page::Step4}},
        {"special", 4, 0, 0, 0, {}},
        {"other mode", 7, 0, 0, 0, {}},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        // The preset flag and form type must be in place before the call, because the appended
        // pages depend on them.
        f.flow.presetFlag = row.preset;
        f.flow.step3.formType = row.formType;
        f.flow.AddNextPages(row.mode, row.step);
        // The sequence holds Step0 from the beginning, even though Start is not called here.
        std::vector<Page> expected{Page::Step0};
        expected.insert(expected.end(), row.appended.begin(), row.appended.end());
        EXPECT_EQ(f.flow.sequence(), expected) << row.name;
    }
}

// The three calls build Step0, Step1, Step3, Step6. Position 6 then uses up flag E alone and
// removes Step6. One call handles one flag, so C is still pending afterwards for its own position.
TEST(WizardFlow, TrimmingTakesTheFirstPendingFlagOfItsPosition)
{
    FlowFixture f;
    f.flow.Start();
    f.flow.AddNextPages(2, 0);
    f.flow.AddNextPages(2, 1);
    f.flow.AddNextPages(2, 4);
    f.flow.backFlags = {0, 0, 1, 0, 1};  // C and E pending
    f.flow.TrimPages(6);                 // E matches, C stays
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3}));
    EXPECT_EQ(f.flow.backFlags, (std::array<int, 5>{0, 0, 1, 0, 0}));
    f.flow.backFlags = {1, 0, 0, 0, 0};
    f.flow.TrimPages(2);  // position 2 only clears flag A
    EXPECT_EQ(f.flow.sequence(), Seq({Page::Step0, Page::Step1, Page::Step3}));
    EXPECT_EQ(f.flow.backFlags[0], 0);
}

TEST(WizardFlow, EachPageShowsItsButtons)
{
    FlowFixture f;
    f.flow.Start();
    EXPECT_EQ(f.flow.buttons(), wizard::kNext);
    f.flow.Next();
    EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kNext);
    f.flow.Next();
    EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kNext);
    f.flow.step3.SetFormType(wizard::kLadder);
    // The returned page is not used. The call has already appended Step8, so the Next below moves
    // onto it.
    f.flow.step3.ConvenienceJump();  // no titled data: appends the area page anyway
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step8);
    EXPECT_EQ(f.flow.buttons(), wizard::kBack | wizard::kNext);
    // Set on leaving the paper page, without waiting for Finish.
    EXPECT_TRUE(f.flow.record.ladderSet);
}

// No chooseWorkFolder is set here, so after the message the flow has no way to get a folder and
// ends with -1, the same result as a cancelled choice.
TEST(WizardFlow, MissingWorkFolderEndsTheWizardCancelled)
{
    FlowFixture f;
    f.flow.workFolder.clear();
    f.flow.Start();
    f.flow.Next();
    EXPECT_EQ(f.flow.result(), -1);
    EXPECT_EQ(f.LastMessage(),
              QStringLiteral("PRTファイルを保存するホームディレクトリが設定されていません。\n"
                             "ホームディレクトリを設定してください。"));
}

// Without a work folder the message is said, then the folder is chosen on
// the spot: the wizard goes on with the name typed, stays on the name when
// the chosen folder has a form of it, and ends cancelled only when the user
// cancels the choice.
TEST(WizardFlow, MissingWorkFolderIsChosenAndTheNameKept)
{
    struct Row {
        const char *name;
        bool choose;        // false: the folder choice is cancelled
        bool formThere;     // the chosen folder already has "abc.qvf"
        int result;         // 0 running, -1 cancelled
        Page page;          // where the flow is afterwards (running)
        int messages;
    };
    // In the second row the chosen folder is accepted and only then found to hold the name. That
    // gives two messages, the missing folder and the taken name, and the flow stays on Step0.
    const Row rows[] = {
        {"chosen", true, false, 0, Page::Step1, 1},
        {"chosen, the name taken there", true, true, 0, Page::Step0, 2},
        {"cancelled", false, false, -1, Page::Step0, 1},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        // Upper case on purpose: the typed name is "abc", so the clash is found only if the
        // comparison ignores case. The file has to exist before Next runs the check.
        if (row.formThere)
            f.Touch(QStringLiteral("ABC.qvf"));
        const QString chosen = f.folder.path();
        f.flow.workFolder.clear();
        int asked = 0;
        // An empty string stands for a cancelled choice. The counter shows that the folder is
        // asked for once, even when the name is then refused.
        f.flow.chooseWorkFolder = [&] {
            ++asked;
            return row.choose ? chosen : QString();
        };
        f.flow.Start();
        f.flow.Next();
        EXPECT_EQ(asked, 1) << row.name;
        EXPECT_EQ(f.flow.result(), row.result) << row.name;
        // Asserted, not just expected, because front() on an empty list would be undefined.
        ASSERT_EQ(int(f.messages.size()), row.messages) << row.name;
        EXPECT_EQ(f.messages.front().text,
                  QStringLiteral("PRTファイルを保存するホームディレクトリが設定されていません。\n"
                                 "ホームディレクトリを設定してください。"))
            << row.name;
        // A cancelled flow has no page or folder left to compare.
        if (row.result != 0)
            continue;
        EXPECT_EQ(f.flow.current(), row.page) << row.name;
        EXPECT_EQ(f.flow.workFolder, chosen) << row.name;
        EXPECT_EQ(f.flow.step0.nameText, QStringLiteral("abc")) << row.name;
        // The typed text stays "abc" in both cases; the file name with its extension is checked
        // only where the flow has moved on.
        if (row.page == Page::Step1)
            EXPECT_EQ(f.flow.step0.fileName, QStringLiteral("abc.qvf")) << row.name;
        else
            EXPECT_EQ(f.LastMessage(),
                      QStringLiteral("そのファイルはすでに存在します。別のファイル名を指定してください。"))
                << row.name;
    }
}

} // namespace
