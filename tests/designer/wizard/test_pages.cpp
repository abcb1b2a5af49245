// The logic of the wizard's pages without widgets: the name check, the data
// readers, the paper page, the cross-tabulation guess, the label split and
// the form-type questions.

#include "designer/wizard/newname.h"
#include "designer/wizard/typequestions.h"
#include "wizardfixture.h"

#include <gtest/gtest.h>

namespace {

using wizard::Page;
using wizardtest::Fixture;
using wizardtest::FlowFixture;

// --- Step0: the name -----------------------------------------------------------

TEST(WizardName, NamesAreCheckedWholeAgainstTheFolderIgnoringCase)
{
    // `present` is a file put into the folder and `typed` the name entered. The result is -1 when
    // the name is taken, 0 when it is free and 1 when the folder cannot be used.
    struct Row {
        const char *present;
        const char *typed;
        int expected;
    };
    const Row rows[] = {
        {"Abc.QVF", "abc", -1},
        {"my.form.qvf", "my.form", -1},
        {"my.qvf", "my.form", 0},      // a full stop does not cut the name
        {"abc.qvf", "abc.qvf", -1},    // a typed extension is not doubled
        {"abc.qvf.qvf", "abc.qvf", 0},
        {"abc.csv", "abc", 0},
        {"xyz.qvf", "abc", 0},
    };
    // A new fixture for each row gives a new folder; files left by earlier rows could otherwise
    // match a later name.
    for (const Row &row : rows) {
        FlowFixture f;
        f.Touch(QString::fromUtf8(row.present));
        EXPECT_EQ(wizard::CheckNewName(f.folder.path(), QString::fromUtf8(row.typed)),
                  row.expected)
            << row.present << " / " << row.typed;
    }
    // An empty path and a folder that does not exist must not be reported as "name is free", which
    // an empty directory listing would suggest.
    EXPECT_EQ(wizard::CheckNewName(QString(), QStringLiteral("abc")), 1);
    EXPECT_EQ(wizard::CheckNewName(QStringLiteral("/no/such/folder"), QStringLiteral("abc")), 1);
}

TEST(WizardName, LeavingTheFirstPageChecksTheNameInOrder)
{
    struct Row {
        const char *typed;
        const char *present;
        const char *message;  // empty: accepted
        const char *fileName;
    };
    // The rows follow the order of the checks: empty name, forbidden characters, existing file.
    // Among the accepted names a trailing space is kept, an inner full stop does not count as an
    // extension, and a typed extension in capitals comes out in small letters.
    const Row rows[] = {
        {"", "", "ファイル名を入力してください。", ""},
        {"a:b", "", "ファイル名には次の文字は使えません。\n"
                    "           \\ / : , ; * ? \" < > | ", ""},
        {"abc", "ABC.qvf", "そのファイルはすでに存在します。別のファイル名を指定してください。", ""},
        {"my.form", "my.form.qvf",
         "そのファイルはすでに存在します。別のファイル名を指定してください。", ""},
        {"abc ", "", "", "abc .qvf"},
        {"a.b", "", "", "a.b.qvf"},
        {"abc.qvf", "", "", "abc.qvf"},
        {"Abc.QVF", "", "", "Abc.qvf"},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        // An empty `present` means that no file is made, so the folder holds nothing to clash
        // with.
        if (*row.present)
            f.Touch(QString::fromUtf8(row.present));
        f.flow.Start();
        f.flow.step0.nameText = QString::fromUtf8(row.typed);
        f.flow.Next();
        SCOPED_TRACE(row.typed);
        if (*row.message) {
            EXPECT_EQ(f.LastMessage(), QString::fromUtf8(row.message));
            EXPECT_EQ(f.messages.back().focus, 1062);
            // A refused name must keep the wizard on the first page, besides showing the message.
            EXPECT_EQ(f.flow.current(), Page::Step0);
        } else {
            EXPECT_TRUE(f.messages.empty());
            EXPECT_EQ(f.flow.current(), Page::Step1);
            // Two values are kept apart: `fileName` gets the completed name for the later pages,
            // while `nameText` stays as typed, so coming back does not show an added extension.
            EXPECT_EQ(f.flow.step0.fileName, QString::fromUtf8(row.fileName));
            EXPECT_EQ(f.flow.step0.nameText, QString::fromUtf8(row.typed));  // the edit keeps it
        }
    }
}

// --- Step1: the title line -----------------------------------------------------

TEST(WizardData, TitleLineIsDetected)
{
    struct Row {
        const char *file;
        int title;
    };
    // 1 means that the first line holds captions and 0 that there is no title line. An empty file
    // counts as having none.
    const Row rows[] = {
        {"titled.csv", 1},  // captions over a text key and numbers
        {"titled.tsv", 1},
        {"numbers.csv", 0},
        {"months4.csv", 0},  // captions that begin with digits look like numbers
        {"empty.csv", 0},
    };
    // -1 stands for "no value", so a fixture file that cannot be read is not mistaken for one
    // without a title line. The missing file below is expected to give exactly that empty
    // optional.
    for (const Row &row : rows)
        EXPECT_EQ(wizard::DetectTitleLine(Fixture(row.file)).value_or(-1), row.title) << row.file;
    EXPECT_FALSE(wizard::DetectTitleLine(Fixture("missing.csv")));
}

TEST(WizardData, ChosenFileSetsTheTitleLineAndNotPreparedEmptiesIt)
{
    FlowFixture f;
    f.flow.Start();
    f.flow.Next();
    // Sets the choice and then calls the handler by hand, as a click would. The controls open up,
    // but the open button has to wait until a file is chosen.
    f.flow.step1.dataPrepared = 1;
    f.flow.step1.EnableCsvControls(true);
    EXPECT_TRUE(f.flow.step1.csvControlsEnabled);
    EXPECT_FALSE(f.flow.step1.openButtonEnabled);
    f.flow.step1.ChooseFile(Fixture("numbers.csv"));
    EXPECT_EQ(f.flow.titleLineNumber, 0);
    EXPECT_EQ(f.flow.step1.titleLineText, QStringLiteral("0"));
    EXPECT_TRUE(f.flow.step1.openButtonEnabled);
    EXPECT_EQ(f.flow.step1.FileToOpen(), Fixture("numbers.csv"));
    // Choosing a second file replaces the guess from the first. It also leaves "1" in the edit, so
    // the reset to "0" further down can be seen.
    f.flow.step1.ChooseFile(Fixture("titled.csv"));
    EXPECT_EQ(f.flow.step1.titleLineText, QStringLiteral("1"));
    f.flow.step1.dataPrepared = 0;
    f.flow.step1.EnableCsvControls(false);
    // Saying that no data is prepared clears the path held by the flow, not just the page's
    // controls, so later pages cannot go on using the old file.
    EXPECT_EQ(f.flow.dataFilePath, QString());
    EXPECT_EQ(f.flow.step1.titleLineText, QStringLiteral("0"));
    EXPECT_FALSE(f.flow.step1.openButtonEnabled);
    EXPECT_EQ(f.flow.step1.FileToOpen(), QString());
}

TEST(WizardData, TypedTitleLineIsChecked)
{
    struct Row {
        const char *typed;
        const char *message;  // empty: accepted
    };
    // The file has two lines, so 2 is the last line accepted and 3 lies past the end. An empty
    // entry passes. A minus sign is refused as not being a digit, and a number too long for an
    // integer is treated as a line without data.
    const Row rows[] = {
        {"3", "指定した行にデータがありません。"},
        {"2", ""},
        {"0", ""},
        {"", ""},
        {"1a", "数字を入力してください"},
        {"-1", "数字を入力してください"},
        {"99999999999999999999999", "指定した行にデータがありません。"},
    };
    for (const Row &row : rows) {
        FlowFixture f(Fixture("twolines.csv"));
        f.flow.step1.titleLineText = QStringLiteral("1");
        // Entering the edit remembers its text, here "1", which a refused entry falls back to. It
        // must therefore come after the valid text is set and before the new one is typed.
        f.flow.step1.TitleLineFocusIn();
        f.flow.step1.titleLineText = QString::fromUtf8(row.typed);
        const bool accepted = f.flow.step1.CheckTitleLine();
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(accepted, *row.message == 0);
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(row.message));
        // An accepted entry stays as typed, even when empty; a refused one is replaced by the text
        // from before the edit was entered.
        EXPECT_EQ(f.flow.step1.titleLineText,
                  accepted ? QString::fromUtf8(row.typed) : QStringLiteral("1"));
    }
}

TEST(WizardData, SampleLinesStartAtTheTitleLine)
{
    // Reads at most two lines, the title line and the one after it. The number counts from one, so
    // 3 starts at the third line of the file.
    EXPECT_EQ(wizard::ReadSampleLines(Fixture("titled.csv"), 1),
              (QStringList{QStringLiteral("商品名,コード,単価,数量"),
                           QStringLiteral("りんご,A01,100,3")}));
    EXPECT_EQ(wizard::ReadSampleLines(Fixture("titled.csv"), 3),
              (QStringList{QStringLiteral("みかん,B02,80,5"),
                           QStringLiteral("ぶどう,C03,300,1")}));
    // The title line is the last line here, so the result has a single entry. Callers cannot rely
    // on a data line being there.
    EXPECT_EQ(wizard::ReadSampleLines(Fixture("twolines.csv"), 2).size(), 1);
    EXPECT_TRUE(wizard::ReadSampleLines(Fixture("missing.csv"), 1).isEmpty());
}

// --- Step3: paper and layout defaults ---------------------------------------------

TEST(WizardPaper, LandscapeA4SwapsTheSides)
{
    FlowFixture f;
    wizard::Step3Logic &p = f.flow.step3;
    p.SetOrientation(1);
    EXPECT_EQ(p.width, 2970);
    EXPECT_EQ(p.height, 2100);
    QString name;
    int s1 = 0, s2 = 0, o = 0;
    // The sides are handed over already exchanged, together with orientation 1, so the first size
    // is the width of the turned sheet.
    p.GetPaper(name, s1, s2, o);
    EXPECT_EQ(name, QStringLiteral("A4"));
    EXPECT_EQ(s1, 2970);
    EXPECT_EQ(s2, 2100);
    EXPECT_EQ(o, 1);
}

// The paper page with a user paper of 827 × 1169 hundredths of an inch.
wizard::Step3Logic &UserPaperInInches(FlowFixture &f)
{
    f.ToPaperPage();
    wizard::Step3Logic &p = f.flow.step3;
    p.SelectPaper(QStringLiteral("ユーザー"));
    // User paper opens the two size edits and closes the landscape choice. The sides themselves
    // then say how the sheet lies.
    EXPECT_TRUE(p.sizeEditable);
    EXPECT_FALSE(p.landscapeEnabled);
    // The unit is changed before the sides are entered, so that 827 and 1169 are taken as inch
    // values and not converted from millimetres.
    p.SetUnit(1);
    p.width = 827;
    p.height = 1169;
    // The reference points into the caller's fixture and is valid as long as that fixture lives.
    return p;
}

TEST(WizardPaper, InchValuesAreConvertedOnceOnNext)
{
    FlowFixture f;
    wizard::Step3Logic &p = UserPaperInInches(f);
    // The refused form type keeps the wizard on this page after the sides were converted. That
    // makes a second Next possible, which would convert them again if the unit had not changed
    // too.
    p.SetFormType(wizard::kCross);  // refused afterwards: no data file
    f.flow.Next();
    EXPECT_EQ(f.LastMessage(), QStringLiteral("CSVファイルが選択されていません。"));
    // One hundredth of an inch is 2.54 tenths of a millimetre: 827 × 2.54 = 2100.58 becomes 2101,
    // and 1169 × 2.54 = 2969.26 becomes 2969.
    EXPECT_EQ(p.width, 2101);
    EXPECT_EQ(p.height, 2969);
    // The unit has to go back to millimetres along with the values; this is what keeps the next
    // call from multiplying them once more.
    EXPECT_EQ(p.unit, 0);
    f.flow.Next();
    EXPECT_EQ(p.width, 2101);
    EXPECT_EQ(p.height, 2969);
    p.SetFormType(wizard::kSummary);
    f.flow.Next();
    EXPECT_EQ(f.flow.current(), Page::Step6);
    // The flow's own copy of the paper size is checked after leaving the page, since the pages
    // that follow work from the flow.
    EXPECT_EQ(f.flow.paperWidth, 2101);
    EXPECT_EQ(f.flow.paperHeight, 2969);
}

TEST(WizardPaper, BackConvertsInchValuesToo)
{
    FlowFixture f;
    wizard::Step3Logic &p = UserPaperInInches(f);
    // Leaving backwards has to convert as well, or the page would keep inch values that the rest
    // of the wizard takes for tenths of a millimetre.
    f.flow.Back();
    EXPECT_EQ(f.flow.current(), Page::Step1);
    EXPECT_EQ(p.width, 2101);
    EXPECT_EQ(p.height, 2969);
    EXPECT_EQ(p.unit, 0);
    p.SetUnit(0);  // a repeated click on millimetres converts nothing
    EXPECT_EQ(p.width, 2101);
}

TEST(WizardPaper, NamedPapersTakeTheirSizes)
{
    FlowFixture f;
    wizard::Step3Logic &p = f.flow.step3;
    p.SetOrientation(1);
    p.SelectPaper(QStringLiteral("連続紙 15x11 ｲﾝﾁ"));
    // 15 inches are 3810 and 11 inches 2794 tenths of a millimetre. The sheet is wider than high
    // by itself, so selecting it also takes back the landscape setting made above.
    EXPECT_EQ(p.width, 3810);
    EXPECT_EQ(p.height, 2794);
    EXPECT_EQ(p.orientation, 0);
    EXPECT_FALSE(p.sizeEditable);
    EXPECT_EQ(wizard::Step3Logic::PaperNames().size(), 14);
    EXPECT_EQ(wizard::Step3Logic::PaperNames().first(), QStringLiteral("ユーザー"));
    // A named paper chosen while inches are in use gets its sides in inches: 2100 / 2.54 = 826.8
    // becomes 827, and 2970 / 2.54 = 1169.3 becomes 1169.
    p.SetUnit(1);
    p.SelectPaper(QStringLiteral("A4"));
    EXPECT_EQ(p.width, 827);
    EXPECT_EQ(p.height, 1169);
}

TEST(WizardPaper, UserPaperSidesAreChecked)
{
    struct Row {
        int width, height, orientation;
        const char *message;
        int focus;
    };
    // Both ends of the range are tried: 0 and 32768 fail, 1 and 32767 pass. The comparison of the
    // sides applies to landscape alone, so the last row, far wider than high, is accepted as
    // portrait.
    const Row rows[] = {
        {2100, 0, 0, "用紙の高さは1～32767の値を入力してください", 209},
        {2100, 32768, 0, "用紙の高さは1～32767の値を入力してください", 209},
        {0, 2970, 0, "用紙の幅は1～32767の値を入力してください", 208},
        {32768, 2970, 0, "用紙の幅は1～32767の値を入力してください", 208},
        {2100, 2970, 1,
         "用紙ｻｲｽﾞが「ﾕｰｻﾞｰ」で横向きの時は　高さより幅を大きくしてください", 0},
        {2970, 2100, 1, "", 0},
        {32767, 1, 0, "", 0},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        wizard::Step3Logic &p = f.flow.step3;
        p.SelectPaper(QStringLiteral("ユーザー"));
        p.width = row.width;
        p.height = row.height;
        // Written to the field and not through `SetOrientation`, which may exchange the sides;
        // they have to stay as the row gives them.
        p.orientation = row.orientation;
        const wizard::Move move = p.OnKillActive();
        SCOPED_TRACE(row.message);
        EXPECT_EQ(move, *row.message ? wizard::Move::Stay : wizard::Move::Go);
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(row.message));
        // The focus is compared only when a message is expected, because `back()` on an empty list
        // is undefined.
        if (*row.message) {
            EXPECT_EQ(f.messages.back().focus, row.focus);
        }
    }
}

TEST(WizardPaper, LayoutDefaultsByFormType)
{
    struct Row {
        const char *name;
        int type;
        int height;
        int check;  // 0 sticker, 1 ladder, 2 none
        std::vector<int> values;
    };
    // Sticker sizes start from the sheet in ten times finer units, less 1000: 2100 gives 20000 and
    // 2970 gives 28700. Two labels each way halve both. Heights are negative because they run
    // downwards.
    const std::vector<Row> rows = {
        {"single sheet", wizard::kSingleSheet, 2970, 0, {1, 1, 20000, -28700}},
        {"label A4", wizard::kLabelSheet, 2970, 0, {2, 2, 10000, -14350}},
        {"ladder A4", wizard::kLadder, 2970, 1, {0, 20000, -3960, -5940, -9900, -19800, -21780, 0}},
        {"ladder H 2100", wizard::kLadder, 2100, 1,
         {0, 20000, -2800, -4200, -7000, -14000, -15399, 0}},
        {"summary", wizard::kSummary, 2970, 2, {}},
        {"cross", wizard::kCross, 2970, 2, {}},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        wizard::Step3Logic &p = f.flow.step3;
        p.formType = row.type;
        p.height = row.height;
        p.StoreLayoutDefaults();
        const NewFormRecord &r = f.flow.record;
        SCOPED_TRACE(row.name);
        if (row.check == 0) {
            EXPECT_EQ((std::vector<int>{r.stickerColumns, r.stickerRows, r.stickerWidth,
                                        r.stickerHeight}),
                      row.values);
        } else if (row.check == 1) {
            EXPECT_EQ((std::vector<int>{r.ladderPaperLeft, r.ladderPaperRight,
                                        r.ladderReportHeader, r.ladderDetail, r.ladderLowerData,
                                        r.ladderDetailLowerLimit, r.ladderFooter,
                                        r.ladderPage2Start}),
                      row.values);
        } else {
            // For these two form types the record must stay unmarked, so that code reading it does
            // not take unset sticker or ladder values for real ones.
            EXPECT_FALSE(r.stickerSet);
            EXPECT_FALSE(r.ladderSet);
        }
    }
}

TEST(WizardPaper, ConvenienceButtonsFollowTheFormTypeAndTitledData)
{
    struct Row {
        int type;
        bool titled;
        // The four buttons in the order summary table, single sheet, label sheet, ladder. The
        // cross-tabulation has none, so its row is all false.
        std::array<bool, 4> enabled;
        bool note;
    };
    // With titled data, exactly the button of the chosen type is enabled. Without it the label
    // button still works, but the note appears; the summary button is switched off.
    const Row rows[] = {
        {wizard::kSummary, true, {true, false, false, false}, false},
        {wizard::kSingleSheet, true, {false, true, false, false}, false},
        {wizard::kLabelSheet, true, {false, false, true, false}, false},
        {wizard::kLadder, true, {false, false, false, true}, false},
        {wizard::kCross, true, {false, false, false, false}, false},
        {wizard::kLabelSheet, false, {false, false, true, false}, true},
        {wizard::kSummary, false, {false, false, false, false}, true},
    };
    for (const Row &row : rows) {
        // An empty path builds the flow without a data file, which is how the untitled rows are
        // made.
        FlowFixture f(row.titled ? Fixture("titled.csv") : QString());
        f.flow.step3.SetFormType(row.type);
        EXPECT_EQ(f.flow.step3.convenienceEnabled, row.enabled) << row.type;
        EXPECT_EQ(f.flow.step3.noteShown, row.note) << row.type;
    }
}

// --- Step5: the cross-tabulation guess ----------------------------------------------

TEST(WizardCross, SettingsAreGuessedFromTheData)
{
    // `total` is the index of a total column counted from zero, so 0 is a real column and -1 means
    // that none was found.
    struct Row {
        const char *file;
        int fixed, title, detail, items, total;
    };
    // The empty file shows the fallback: no fixed columns, title in row 1, detail in row 2 and one
    // data item.
    const Row rows[] = {
        {"months4.csv", 2, 1, 2, 3, -1},
        {"months2.csv", 2, 1, 2, 1, -1},
        {"empty.csv", 0, 1, 2, 1, -1},
        {"total.csv", 2, 1, 2, 3, 0},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        f.flow.step5.ChooseFile(Fixture(row.file));
        const wizard::Step5Logic &p = f.flow.step5;
        EXPECT_EQ((std::vector<int>{p.fixedColumnCount, p.titleRow, p.detailRow,
                                    p.dataItemCount, p.totalColumn}),
                  (std::vector<int>{row.fixed, row.title, row.detail, row.items, row.total}))
            << row.file;
    }
}

TEST(WizardCross, MissingFileKeepsTheGridAndSettings)
{
    FlowFixture f;
    // A good file comes first so that there is something to keep. The missing file must give a
    // message and leave both the guessed settings and the loaded grid unchanged.
    f.flow.step5.ChooseFile(Fixture("months4.csv"));
    f.flow.step5.ChooseFile(Fixture("missing.csv"));
    EXPECT_EQ(f.LastMessage(), QStringLiteral("該当のファイルはありません"));
    EXPECT_EQ(f.flow.step5.dataItemCount, 3);
    EXPECT_EQ(f.flow.step5.preview.lines.size(), 4u);
    EXPECT_EQ(f.flow.step5.preview.widest, 14);
}

TEST(WizardCross, SettingsAreValidated)
{
    struct Row {
        const char *path;
        int title, detail, items, fixed;
        const char *message;
    };
    // The rows also fix the order of the checks. Detail row 1001 breaks the distance rule too, but
    // the limit of 1000 is reported; 30 items and 1 fixed column exceed the sum of 30 as well, yet
    // the item limit speaks first.
    const Row rows[] = {
        {"", 1, 2, 1, 1, "ファイルが選択されていません。"},
        {"x.csv", 1, 1001, 1, 1, "明細行位置は 1000 以下に設定してください"},
        {"x.csv", 3, 2, 1, 1, "明細行位置はタイトル行位置より下側に設定してください"},
        {"x.csv", 1, 7, 1, 1, "明細行位置　－　タイトル行位置は 5 以下にしてください"},
        {"x.csv", 1, 2, 30, 1, "ﾃﾞｰﾀｱｲﾃﾑ数は 29 以下にしてください"},
        {"x.csv", 1, 2, 1, 30, "固定列数は 29 以下にしてください"},
        {"x.csv", 1, 2, 11, 20, "固定列数＋ﾃﾞｰﾀｱｲﾃﾑ数 は 30 以下にしてください"},
        {"x.csv", 2, 2, 1, 1, ""},  // equal rows pass
        {"x.csv", 1, 6, 10, 20, ""},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        wizard::Step5Logic &p = f.flow.step5;
        // The fields are filled directly. Going through `ChooseFile` would start the guess and
        // overwrite the settings under test.
        p.dataFilePath = QString::fromUtf8(row.path);
        p.titleRow = row.title;
        p.detailRow = row.detail;
        p.dataItemCount = row.items;
        p.fixedColumnCount = row.fixed;
        EXPECT_EQ(p.ValidateSettings(), *row.message == 0) << row.message;
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(row.message));
    }
}

TEST(WizardCross, PreviewLinesAreSplitAndBounded)
{
    using wizard::SplitPreviewLine;
    // An empty line has no fields at all, while a comma at the end of a line adds an empty last
    // field.
    EXPECT_EQ(SplitPreviewLine(QString(), 10), QStringList());
    EXPECT_EQ(SplitPreviewLine(QStringLiteral("a,b,"), 10),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    // A comma inside quotes belongs to the field, and the two characters backslash and n become a
    // line break.
    EXPECT_EQ(SplitPreviewLine(QStringLiteral("\"x,y\",\"l1\\nl2\",z"), 10),
              (QStringList{QStringLiteral("x,y"), QStringLiteral("l1\nl2"), QStringLiteral("z")}));
    // The second argument limits the number of fields. Apart from that, a single field is cut at
    // 10000 characters, so one huge line cannot fill the preview.
    EXPECT_EQ(SplitPreviewLine(QStringLiteral("a,b,c"), 2).size(), 2);
    EXPECT_EQ(SplitPreviewLine(QString(20000, u'x'), 2).first().size(), 10000);

    // 300 fields a line and 250 lines: 256 fields and 200 lines kept.
    FlowFixture f;
    QString text;
    for (int r = 0; r < 250; ++r) {
        QStringList fields;
        for (int c = 0; c < 300; ++c)
            fields << QString::number(c);
        text += fields.join(u',') + u'\n';
    }
    QFile file(f.folder.filePath(QStringLiteral("wide.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out what is still buffered; without it `Load` could read a shortened file.
    file.close();
    wizard::CsvPreview preview;
    ASSERT_TRUE(preview.Load(file.fileName()));
    EXPECT_EQ(preview.lines.size(), 200u);
    EXPECT_EQ(preview.widest, 256);
    EXPECT_EQ(preview.lines.front().size(), 256);
    // The stored field count follows the cut line, 256 and not 300, so an index below it stays
    // inside the line.
    EXPECT_EQ(preview.fieldCounts.front(), 256);
}

// --- Step6 and Step9 -------------------------------------------------------------

TEST(WizardSummary, SummaryShowsNamePaperAndType)
{
    FlowFixture f;
    f.flow.step0.fileName = QStringLiteral("abc.qvf");
    f.flow.step3.SetOrientation(1);
    // The texts are built at this moment from the name and paper pages, so it has to run after
    // those are set.
    f.flow.step6.FillSummary();
    const wizard::Step6Logic &s = f.flow.step6;
    EXPECT_EQ((QStringList{s.fileName, s.paperName, s.orientation, s.formType, s.width, s.height}),
              (QStringList{QStringLiteral("abc.qvf"), QStringLiteral("A4"), QStringLiteral("横"),
                           QStringLiteral("集計表タイプ"), QStringLiteral("2970 (0.1㍉)"),
                           QStringLiteral("2100 (0.1㍉)")}));
    // Each of the form types 0 to 4 needs a text of its own, or the summary would show a blank
    // line.
    for (int type = 0; type <= 4; ++type)
        EXPECT_FALSE(wizard::Step6Logic::FormTypeText(type).isEmpty());
}

TEST(WizardLabel, LabelLayoutSplitsThePaper)
{
    struct Row {
        int columns, rows;
        int width, height;
    };
    // The usable area of 20000 by 28700 is divided by the counts. 20000 / 3 = 6666 is cut to a
    // multiple of ten, 6660, while 28700 / 7 = 4100 comes out even.
    const Row rows[] = {{3, 7, 6660, -4100}, {1, 1, 20000, -28700}, {2, 2, 10000, -14350}};
    for (const Row &row : rows) {
        FlowFixture f;
        f.flow.formType = wizard::kLabelSheet;
        f.flow.step9.columns = row.columns;
        f.flow.step9.rows = row.rows;
        f.flow.step9.startX = 150;
        f.flow.step9.StoreLabelLayout();
        const NewFormRecord &r = f.flow.record;
        EXPECT_EQ((std::vector<int>{r.stickerColumns, r.stickerRows, r.stickerWidth,
                                    r.stickerHeight, r.stickerStartX}),
                  (std::vector<int>{row.columns, row.rows, row.width, row.height, 150}));
    }
    FlowFixture other;
    // For another form type the call must do nothing, so the page cannot overwrite a record that
    // is not about labels.
    other.flow.formType = wizard::kSummary;
    other.flow.step9.StoreLabelLayout();
    EXPECT_FALSE(other.flow.record.stickerSet);
}

TEST(WizardLabel, CountsAreCheckedAndSpinsClamped)
{
    struct Row {
        int columns, rows;
        const char *message;
        int focus;
    };
    // The values just outside 1 to 20 on both sides. Each count has its own message and its own
    // focus number, so the user is led to the edit at fault.
    const Row rows[] = {
        {0, 2, "列数は1以上20以下に設定してください。", 1039},
        {21, 2, "列数は1以上20以下に設定してください。", 1039},
        {2, 0, "行数は1以上20以下に設定してください。", 1108},
        {2, 21, "行数は1以上20以下に設定してください。", 1108},
    };
    for (const Row &row : rows) {
        FlowFixture f;
        f.flow.step9.columns = row.columns;
        f.flow.step9.rows = row.rows;
        EXPECT_EQ(f.flow.step9.OnWizardNext(), wizard::Move::Stay);
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(row.message));
        EXPECT_EQ(f.messages.back().focus, row.focus);
    }
    // The step works in reverse: -1 raises the value and 1 lowers it. At 20 and at 1 the value
    // stays where it is.
    EXPECT_EQ(wizard::Step9Logic::Spin(20, -1), 20);
    EXPECT_EQ(wizard::Step9Logic::Spin(1, 1), 1);
    EXPECT_EQ(wizard::Step9Logic::Spin(5, -1), 6);
}

TEST(WizardLabel, UntitledDataGoesToTheSummary)
{
    FlowFixture f(Fixture("numbers.csv"));
    f.flow.titleLineNumber = 0;
    f.flow.Start();
    f.flow.Next();  // preset: the paper page
    f.flow.step3.SetFormType(wizard::kLabelSheet);
    // `value()` throws if there is no page to jump to, so a missing jump fails the test here and
    // not at a later comparison.
    f.flow.JumpTo(f.flow.step3.ConvenienceJump().value());
    EXPECT_EQ(f.flow.current(), Page::Step9);
    f.flow.Next();
    // Without a title line there are no captions to place on a label, so the label page leads
    // straight to the summary.
    EXPECT_EQ(f.flow.current(), Page::Step6);
}

TEST(WizardLabel, PreviewCellsLieInsideTheOutline)
{
    FlowFixture f;
    f.flow.step3.orientation = 1;
    const wizard::CellRect outline = f.flow.step9.PreviewOutline(200, 150);
    EXPECT_EQ(outline, (wizard::CellRect{5, 50, 195, 100}));
    // Inside the border, 180 by 40 points remain, both edges counted. Two columns of 90 give 11 to
    // 100 and 101 to 190; two rows of 20 give 56 to 75 and 76 to 95. Neighbouring cells touch
    // without sharing a point.
    const auto cells = wizard::Step9Logic::ComputeCells(outline, 2, 2);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (wizard::CellRect{11, 56, 100, 75}));
    EXPECT_EQ(cells[3], (wizard::CellRect{101, 76, 190, 95}));
    // A count of zero or less gives no cells, which also avoids dividing by zero while a count is
    // being typed.
    EXPECT_TRUE(wizard::Step9Logic::ComputeCells(outline, 0, 2).empty());
    EXPECT_TRUE(wizard::Step9Logic::ComputeCells(outline, -1, 2).empty());
}

// --- The form-type questions ----------------------------------------------------------

TEST(WizardTypeQuestions, AnswersFollowThePathClicked)
{
    using Q = wizard::TypeQuestions;
    // `clicks` are the radio buttons in the order pressed. An `answer` of -1 means that the path
    // has not reached a form type yet.
    struct Row {
        const char *name;
        std::vector<int> clicks;
        int answer;
        bool secondShown, thirdShown;
    };
    // A question appears only when the answer before it calls for it. In the second row, a new
    // answer to the first question, given after the path was complete, hides the other two again
    // and replaces the result.
    const std::vector<Row> rows = {
        {"one row a page", {Q::kFirstOne}, 1, false, false},
        {"one row after others", {Q::kFirstMany, Q::kSecondOneLine, Q::kThirdBlank, Q::kFirstOne},
         1, false, false},
        {"several lines", {Q::kFirstMany, Q::kSecondLines}, 2, true, false},
        {"one line blank paper", {Q::kFirstMany, Q::kSecondOneLine, Q::kThirdBlank}, 0, true, true},
        {"one line ruled paper", {Q::kFirstMany, Q::kSecondOneLine, Q::kThirdRuled}, 2, true, true},
        {"unfinished", {Q::kFirstMany}, -1, true, false},
        {"unfinished third", {Q::kFirstMany, Q::kSecondOneLine}, -1, true, true},
        {"nothing", {}, -1, false, false},
    };
    for (const Row &row : rows) {
        Q q;
        for (int radio : row.clicks)
            q.Click(radio);
        EXPECT_EQ(q.ClickResult(), row.answer) << row.name;
        EXPECT_EQ(q.secondShown, row.secondShown) << row.name;
        EXPECT_EQ(q.thirdShown, row.thirdShown) << row.name;
    }
    Q q;
    for (int radio : {Q::kFirstMany, Q::kSecondOneLine, Q::kThirdBlank})
        q.Click(radio);
    // Clicked after a complete path, so that both later answers hold a value that has to go back
    // to -1. Otherwise they would come up preselected when the questions are shown again.
    q.Click(Q::kFirstOne);  // the other answers are reset
    EXPECT_EQ(q.second, -1);
    EXPECT_EQ(q.third, -1);
    EXPECT_EQ(Q::ResultBitmap(q.resultKind), 447);
}

} // namespace
