// The logic of the file output settings, Excel options, paste cell size and
// Excel template dialogs, without widgets.

#include "engine/edit/exceltemplatesettings.h"
#include "engine/run/showctrl.h"
#include "output/excel/xlsxpackage.h"
#include "output/run/exceltemplaterun.h"
#include "platform/codepage.h"
#include "tests/output/excel/templatefixture.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"
#include "ui/excel/cnvinfologic.h"
#include "ui/excel/optionlogic.h"
#include "ui/excel/templatelogic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exceldialogs;

namespace {

// ---------------------------------------------------------------- settings

TEST(CnvInfoLogic, CellValuesInWholeMillimetres)
{
    EXCELCONVINFO conv;
    // Sizes are stored in tenths of a millimetre and shown in whole ones, with the rest cut off:
    // 505 shows as 50.
    conv.nCellStdWidth = 505;
    conv.nCellStdHeight = 50;
    CnvInfoLogic logic;
    logic.SetSettings(conv, 1, HTMLCONVINFO{}, 0, CnvInfoForm{});
    EXPECT_EQ(logic.field(CnvInfoLogic::FStdWidth), 50);
    EXPECT_EQ(logic.field(CnvInfoLogic::FMinWidth), 2);
    // The six texts are minimum width and height, standard width and height, then the X and Y
    // scale; the resolution follows on its own. An empty answer means that they were accepted.
    EXPECT_EQ(logic.Accept({"2", "1", "50", "5", "100", "100"}, "100"), QString());
    // The typed 50 is multiplied by ten. The original 505 does not come back, even though the
    // number on screen was not changed.
    EXPECT_EQ(logic.resultConv().nCellStdWidth, 500);
    EXPECT_EQ(logic.resultConv().nCellMinWidth, 20);
    // The switch given as the second argument comes back through resultSwitch(); the field of the
    // same purpose in the settings is 0 here.
    EXPECT_EQ(logic.resultConv().nExcelOutput, 0);
    EXPECT_EQ(logic.resultSwitch(), 1);
}

// One form and the settings stored for it, with the choices and controls expected once they are
// loaded. The rows are filled by position, so a new member must go into each row at the same
// place. Controls in neither list are not checked.
struct UpdateRow {
    const char *name;
    // As the rows use them, layout 0 is a normal form, 1 a sticker, 2 a ladder and 4 a cross
    // table. The flags are bits that add up: 1 for several forms and 4 for a control form give the
    // 5 of the last row.
    int layout, flags;
    bool table;
    int headerCr;
    int kind, sheet, split;  // stored before opening
    // Expected after opening.
    int kindAfter, sheetAfter, splitAfter;
    std::vector<int> disabled;
    std::vector<int> enabled;
};

// Makes a separate test of each row, so a failure carries the row's name and the other rows still
// run.
class UpdateControls : public ::testing::TestWithParam<UpdateRow> {};

TEST_P(UpdateControls, EnablesAndForces)
{
    const UpdateRow &r = GetParam();
    EXCELCONVINFO conv;
    conv.nFormKind = r.kind;
    conv.nSheetMode = r.sheet;
    conv.nSplitTableAtBreaks = r.split;
    HTMLCONVINFO html;
    // The HTML side starts on its list type, which the rows that disable HtmlList have to cope
    // with.
    html.nListType = 1;
    CnvInfoLogic logic;
    // Loading alone must apply the rules. No choice is made afterwards, so the values read below
    // are the ones forced on opening.
    logic.SetSettings(conv, 1, html, 0, CnvInfoForm{r.layout, r.flags, r.table, r.headerCr});
    EXPECT_EQ(logic.formKind(), r.kindAfter);
    EXPECT_EQ(logic.sheetMode(), r.sheetAfter);
    EXPECT_EQ(logic.splitTable(), r.splitAfter);
    for (int c : r.disabled)
        EXPECT_FALSE(logic.enabled(c)) << c;
    for (int c : r.enabled)
        EXPECT_TRUE(logic.enabled(c)) << c;
    // This control is disabled for each of the rows, so it is checked here and not listed in them.
    EXPECT_FALSE(logic.enabled(CnvInfoLogic::KindHidden));
}

using C = CnvInfoLogic;
// After the four form values come kind, sheet and split as stored, then the same three as
// expected. NormalListNoTable stores 1, 2, 0 and expects 1, 0, 0: a list without a table keeps its
// kind but falls back to sheet mode 0. In CrossNoSplit 1, 0, 0 becomes 0, 1, 0. A stored split of
// 1 lasts only in NormalListTableHeader, where a table, the list kind and sheet mode 1 come
// together. The names become test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateControls,
    ::testing::Values(
        UpdateRow{"NormalImage", 0, 0, false, 0, 0, 2, 1, 0, 2, 0,
                  {C::SplitTable}, {C::KindList, C::VertGrid, C::SheetBreaks, C::MinWidth}},
        UpdateRow{"NormalMultiForm", 0, 1, false, 0, 1, 0, 0, 0, 0, 0,
                  {C::KindList, C::HtmlList}, {C::VertGrid}},
        UpdateRow{"NormalListNoTable", 0, 0, false, 0, 1, 2, 0, 1, 0, 0,
                  {C::SheetOne, C::SheetSplit, C::SheetBreaks, C::SplitTable}, {C::KindList}},
        UpdateRow{"NormalListTableHeader", 0, 0, true, 1, 1, 1, 1, 1, 1, 1,
                  {C::SheetBreaks}, {C::SheetOne, C::SheetSplit, C::SplitTable}},
        UpdateRow{"NormalTableHeaderOneSheet", 0, 0, true, 1, 0, 0, 1, 0, 0, 0,
                  {C::SplitTable}, {C::SheetOne, C::SheetSplit, C::SheetBreaks}},
        UpdateRow{"StickerNeverList", 1, 0, false, 0, 1, 0, 0, 0, 0, 0,
                  {C::KindList, C::HtmlList, C::VertGrid}, {C::KindImage}},
        UpdateRow{"Ladder", 2, 2, false, 0, 0, 0, 0, 0, 0, 0, {C::VertGrid}, {C::KindList}},
        UpdateRow{"CrossSplit", 4, 8, false, 0, 0, 2, 0, 0, 2, 0,
                  {C::ExcelOutput, C::KindImage, C::SheetOne, C::NumberRaw, C::HtmlImage,
                   C::VertGrid, C::MinWidth, C::SpinScaleY},
                  {C::HtmlOutput}},
        UpdateRow{"CrossNoSplit", 4, 0, false, 0, 1, 0, 0, 0, 1, 0,
                  {C::VertGrid, C::KindList, C::HtmlList, C::SheetBreaks, C::SplitTable},
                  {C::SheetOne, C::SheetSplit, C::MinWidth}},
        UpdateRow{"ControlFormOnly", 0, 4, false, 0, 1, 0, 0, 0, 1, 0,
                  {C::KindList, C::HtmlList, C::SheetOne, C::SheetBreaks, C::MinWidth,
                   C::SpinStdHeight},
                  {C::ExcelOutput, C::KindImage, C::SheetSplit}},
        UpdateRow{"ControlFormMultiForm", 0, 5, false, 0, 0, 0, 0, 0, 0, 0, {C::KindList},
                  {C::MinWidth, C::SheetOne}}),
    [](const auto &info) { return std::string(info.param.name); });

// The sheet mode of a cross table is forced to 1 on loading only. A later choice of 0 stands, so
// the rule must not be applied again at each change. The list kind stays impossible: choosing 1
// leaves 0.
TEST(CnvInfoLogic, CrossTabKeepsAChosenOneSheet)
{
    CnvInfoLogic logic;
    logic.SetSettings(EXCELCONVINFO{}, 1, HTMLCONVINFO{}, 0, CnvInfoForm{4, 0, false, 0});
    EXPECT_EQ(logic.sheetMode(), 1);
    logic.ChooseSheetMode(0);
    EXPECT_EQ(logic.sheetMode(), 0);
    logic.ChooseFormKind(1);
    EXPECT_EQ(logic.formKind(), 0);
}

// Spin takes the field, its value and the step, and returns the new value. The minimum width stops
// at 1, while the standard width and the Y scale can go down to 0, a value that Accept then
// refuses.
TEST(CnvInfoLogic, SpinsKeepTheirFloor)
{
    EXPECT_EQ(CnvInfoLogic::Spin(CnvInfoLogic::FMinWidth, 1, -1), 1);
    EXPECT_EQ(CnvInfoLogic::Spin(CnvInfoLogic::FMinWidth, 1, 1), 2);
    EXPECT_EQ(CnvInfoLogic::Spin(CnvInfoLogic::FStdWidth, 0, -1), 0);
    EXPECT_EQ(CnvInfoLogic::Spin(CnvInfoLogic::FScaleY, 1, -1), 0);
}

// One set of inputs for Accept and its expected answer; an empty message means accepted. The
// fields stand in the order minimum width, minimum height, standard width, standard height, X
// scale, Y scale.
struct AcceptRow {
    std::array<QString, 6> fields;
    QString resolution;
    QString message;
};

// Only the first problem is reported. With both minimum sizes at 0 the width is named, and with
// minimum height and standard width at 0 the height is. The upper limit of 214748364 comes from
// the storage in tenths: ten times that is 2147483640, which still fits a 32-bit int, while ten
// times 214748365 does not. The resolution, unlike the sizes, may be 0.
TEST(CnvInfoLogic, OkRefusesInOrder)
{
    const QString r = QStringLiteral("100");
    const std::vector<AcceptRow> rows = {
        {{"a", "1", "1", "1", "1", "1"}, r, "整数を入力してください。"},
        {{"1", "1", "1", "1", "1", "1"}, "x", "整数を入力してください。"},
        {{"1", "1", "1", "1", "1", "1"}, "100000", "0 から 99999 までの整数を入力してください。"},
        {{"1", "1", "1", "1", "1", "1"}, "-1", "0 から 99999 までの整数を入力してください。"},
        {{"0", "0", "1", "1", "1", "1"}, r, "判定最小幅には正の整数を入力してください"},
        {{"1", "0", "0", "1", "1", "1"}, r, "判定最小高さには正の整数を入力してください"},
        {{"1", "1", "0", "1", "1", "1"}, r, "セル標準幅には正の整数を入力してください"},
        {{"1", "1", "1", "0", "1", "1"}, r, "セル標準高さには正の整数を入力してください"},
        {{"1", "1", "1", "1", "0", "1"}, r, "X軸拡大・縮小倍率には正の整数を入力してください"},
        {{"1", "1", "1", "1", "1", "0"}, r, "Y軸拡大・縮小倍率には正の整数を入力してください"},
        {{"1", "1", "999999999", "1", "1", "1"}, r,
         "1 から 214748364 までの整数を入力してください。"},
        {{"1", "1", "1", "1", "1", "1"}, "0", ""},
    };
    for (const AcceptRow &row : rows) {
        // A new object for each row, so nothing accepted earlier can influence the next answer.
        CnvInfoLogic logic;
        logic.SetSettings(EXCELCONVINFO{}, 0, HTMLCONVINFO{}, 0, CnvInfoForm{});
        EXPECT_EQ(logic.Accept(row.fields, row.resolution), row.message)
            << row.fields[0].toStdString() << " " << row.resolution.toStdString();
    }
}

// Switching CSV on selects choice 2 and enables the controls under it. Switching it off resets the
// choice to 0, so an earlier pick of 1 does not survive in the result.
TEST(CnvInfoLogic, CsvCheckPreselectsRawAndClears)
{
    CnvInfoLogic logic;
    logic.SetSettings(EXCELCONVINFO{}, 0, HTMLCONVINFO{}, 0, CnvInfoForm{});
    EXPECT_FALSE(logic.enabled(CnvInfoLogic::CsvRaw));
    logic.SetCsv(true);
    EXPECT_EQ(logic.csvChoice(), 2);
    EXPECT_TRUE(logic.enabled(CnvInfoLogic::CsvNote));
    logic.ChooseCsv(1);
    EXPECT_EQ(logic.resultCsvMode(), 1);
    logic.SetCsv(false);
    EXPECT_EQ(logic.csvChoice(), 0);
    EXPECT_EQ(logic.resultCsvMode(), 0);
}

TEST(CnvInfoLogic, OptionsKeptOnlyOnTheCopy)
{
    EXCELCONVINFO conv;
    conv.nCellStdWidth = 500;
    CnvInfoLogic logic;
    logic.SetSettings(conv, 0, HTMLCONVINFO{}, 0, CnvInfoForm{});
    EXCELCONVINFO edited = logic.options();
    edited.szHeaderLeft = QStringLiteral("左");
    edited.nCellStdWidth = 10;  // not an option field: ignored
    // Only the fields of the options dialog are taken over. The cell sizes belong to the settings
    // dialog, and a copy that went through the options must not bring back other ones.
    logic.SetOptions(edited);
    EXPECT_EQ(logic.resultConv().szHeaderLeft, QStringLiteral("左"));
    EXPECT_EQ(logic.resultConv().nCellStdWidth, 500);
}

// ---------------------------------------------------------------- options

TEST(OptionLogic, TabRoundTripKeepsHeaderAndFooter)
{
    OptionLogic logic;
    EXCELCONVINFO s;
    s.dMarginBottom = 0.6;
    logic.SetSettings(s, {}, {});
    EXPECT_EQ(OptionLogic::TabLabels().at(3), QStringLiteral("セル名登録 "));
    EXPECT_EQ(logic.marginLabel(), QStringLiteral("ヘッダーマージン"));
    const QString full(200, u'あ');
    // A section holds at most 200 characters, counted as characters and not as bytes: the 200 wide
    // ones are kept and the "x" after them is cut.
    logic.SetSection(0, full + u'x');
    // ChangeTab checks the page being left, stores it and loads the next one. An empty answer
    // means that the change took place.
    EXPECT_EQ(logic.ChangeTab(OptionLogic::Footer), QString());
    EXPECT_EQ(logic.marginLabel(), QStringLiteral("フッターマージン"));
    // The footer page edits dMarginBottom, not dFooterMargin, which stays 0 to the end of this
    // test.
    EXPECT_EQ(logic.marginText(), QStringLiteral("0.6"));
    logic.SetSection(2, QStringLiteral("フッター"));
    logic.SetMarginText(QStringLiteral("12.5"));
    QString message;
    // Accept also stores the page that is open, so the footer text and the 12.5 need no further
    // change of tab.
    EXPECT_EQ(logic.Accept(&message), OptionLogic::Accepted);
    EXPECT_EQ(logic.settings().szHeaderLeft, full);
    EXPECT_EQ(logic.settings().szFooterRight, QStringLiteral("フッター"));
    EXPECT_EQ(logic.settings().dMarginBottom, 12.5);
    EXPECT_EQ(logic.settings().dFooterMargin, 0);
}

TEST(OptionLogic, InsertCodeReplacesTheFocusedSection)
{
    OptionLogic logic;
    logic.SetSettings(EXCELCONVINFO{}, {}, {});
    logic.SetSection(1, QStringLiteral("old"));
    logic.FocusSection(1);
    // The code takes the place of the whole section and is not added to "old". Entry 0 of the list
    // therefore empties the section.
    logic.ChooseInsert(5);
    EXPECT_EQ(logic.sections()[1], QStringLiteral("&[日付] &[時刻]"));
    logic.ChooseInsert(0);
    EXPECT_EQ(logic.sections()[1], QString());
}

TEST(OptionLogic, MarginChecks)
{
    const std::vector<std::pair<QString, QString>> rows = {
        {"abc", "数字を入力してください。"},
        {"1000.5", "0 から 1000 までの数字を入力してください。"},
        {"-1", "0 から 1000 までの数字を入力してください。"},
        {"1000", ""},
    };
    for (const auto &[text, expected] : rows) {
        OptionLogic logic;
        logic.SetSettings(EXCELCONVINFO{}, {}, {});
        logic.SetMarginText(text);
        // The margin is checked when its page is left, before the next page opens. Both text that
        // is no number and numbers outside the range hold the user there; the limit of 1000 itself
        // is allowed.
        EXPECT_EQ(logic.ChangeTab(OptionLogic::Lock), expected) << text.toStdString();
    }
    OptionLogic logic;
    logic.SetSettings(EXCELCONVINFO{}, {}, {});
    logic.SetMarginText(QStringLiteral("999.5"));
    // One step up from 999.5 would be 1000.5, so the spin stops at the limit.
    logic.SpinMargin(1);
    EXPECT_EQ(logic.marginText(), QStringLiteral("1000"));
    // Fifteen significant digits are shown, the last one rounded: ...345678 ends as ...346.
    EXPECT_EQ(OptionLogic::MarginText(0.123456789012345678), QStringLiteral("0.123456789012346"));
}

TEST(OptionLogic, LockTagsInListOrder)
{
    OptionLogic logic;
    logic.SetSettings(EXCELCONVINFO{}, {"A", "B", "C"}, {"A", "B", "C", "D"});
    ASSERT_EQ(logic.ChangeTab(OptionLogic::Lock), QString());
    // AddTag works on the page that is open, so the same call fills the lock list here and the
    // cell name list after the next change of tab.
    EXPECT_EQ(logic.AddTag("A"), QString());
    EXPECT_EQ(logic.AddTag("A"), QStringLiteral("すでにそのタグは追加されています。"));
    EXPECT_EQ(logic.AddTag("B"), QString());
    EXPECT_EQ(logic.AddTag("C"), QString());
    logic.SetPassword(QStringLiteral("abc"));
    ASSERT_EQ(logic.ChangeTab(OptionLogic::CellNames), QString());
    EXPECT_EQ(logic.candidates().size(), 4);
    EXPECT_EQ(logic.AddTag("D"), QString());
    // The list holds one tag, so position 5 does not exist. The call must change nothing, and "D"
    // is still stored below.
    logic.RemoveTag(5);
    QString message;
    EXPECT_EQ(logic.Accept(&message), OptionLogic::Accepted);
    EXPECT_EQ(logic.settings().szLockTags, QStringLiteral("A B C "));
    // Splitting the stored text gives the tags back without an empty one for the blank at the end.
    EXPECT_EQ(SplitSettingTags(logic.settings().szLockTags), QStringList({"A", "B", "C"}));
    EXPECT_EQ(logic.settings().szCellNameTags, QStringLiteral("D "));
    EXPECT_EQ(logic.settings().szLockPassword, QStringLiteral("abc"));
}

TEST(OptionLogic, TagListPastItsFieldIsRefused)
{
    OptionLogic logic;
    // Both candidate lists are empty and the tags are still accepted, so AddTag does not look them
    // up there.
    logic.SetSettings(EXCELCONVINFO{}, {}, {});
    logic.ChangeTab(OptionLogic::Lock);
    // 99 tags of 9 characters and a blank fill 990 of the 1000.
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(logic.AddTag(QStringLiteral("tag%1").arg(i, 6, 10, QChar(u'0'))), QString());
    EXPECT_EQ(logic.AddTag(QStringLiteral("123456789")), QString());  // exactly 1000
    // One character and its blank would make 1002, so the tag is refused and the count stays at
    // 100.
    EXPECT_FALSE(logic.AddTag(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(logic.tags().size(), 100);
}

TEST(OptionLogic, PasswordQuestionAndWidth)
{
    // The question comes only when there are lock tags and no password. A password with full-width
    // characters is refused even without tags, while half-width katakana pass although they are
    // not ASCII.
    struct Row {
        QString password;
        QStringList tags;
        OptionLogic::Verdict verdict;
    };
    const std::vector<Row> rows = {
        {"", {}, OptionLogic::Accepted},
        {"", {"A"}, OptionLogic::Ask},
        {"abc", {"A"}, OptionLogic::Accepted},
        {QStringLiteral("ｱｲｳ"), {}, OptionLogic::Accepted},   // half-width katakana
        {QStringLiteral("ａbc"), {}, OptionLogic::Refused},   // full-width letter
        {QStringLiteral("漢字"), {}, OptionLogic::Refused},
        {QStringLiteral("アイ"), {}, OptionLogic::Refused},
    };
    for (const Row &row : rows) {
        EXCELCONVINFO s;
        s.szLockPassword = row.password;
        // Builds the stored form of the list, with a blank after each tag, as Accept writes it.
        for (const QString &t : row.tags)
            s.szLockTags += t + u' ';
        OptionLogic logic;
        logic.SetSettings(s, {}, {});
        QString message;
        EXPECT_EQ(logic.Accept(&message), row.verdict) << row.password.toStdString();
        // Ask and Refused each come with a text for the user. Accepted needs none, so the message
        // is not checked for it.
        if (row.verdict == OptionLogic::Ask) {
            EXPECT_EQ(message, OptionLogic::NoPasswordQuestion());
        }
        if (row.verdict == OptionLogic::Refused) {
            EXPECT_EQ(message, QStringLiteral("パスワードに全角文字は設定できません。"));
        }
    }
}

TEST(OptionLogic, CandidatesOfALoadedForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The form is written in Shift_JIS. Its two text items differ in name and position and in the
    // last column but one, which is 1 for "Every" and 0 for "Top".
    file.write(platform::encodeText(
        QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                       "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n"
                       "@Text\n\"Top\",100,-1400,500,-1500,0,0,0,0,0,0,0,0\n"
                       "\"Every\",100,-1600,500,-1700,0,0,0,0,0,0,1,0\n"),
        platform::TextCode::ShiftJis));
    file.close();
    CShowCtrl engine;
    // Has to be set before OpenForm, as it governs a check made while the form is opened.
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_TRUE(engine.OpenForm(nullptr, path));
    // The item with the 1 in that column can be given a cell name but cannot be locked, so it is
    // missing from the first list only.
    EXPECT_EQ(OptionLogic::LockCandidatesOf(engine.m_doc), QStringList({"Top"}));
    EXPECT_EQ(OptionLogic::CellNameCandidatesOf(engine.m_doc), QStringList({"Top", "Every"}));
    // Changing the sheet type of the loaded document is enough: the candidates are worked out from
    // the document at each call, and this type has none to lock.
    engine.m_doc.layout.m_nSheetType = 1;
    EXPECT_TRUE(OptionLogic::LockCandidatesOf(engine.m_doc).isEmpty());
}

// ---------------------------------------------------------------- paste size

TEST(PasteCellSizeLogic, DefaultsSpinsAndCheck)
{
    PasteCellSizeLogic logic;
    EXPECT_EQ(logic.width(), 8);
    EXPECT_EQ(logic.height(), 14);
    logic.SetChequerWidth();
    EXPECT_EQ(logic.width(), 2);
    logic.SpinWidth(-1);
    // The width goes from 2 to 1 with the first step, and the second step leaves it at 1.
    logic.SpinWidth(-1);
    EXPECT_EQ(logic.width(), 1);
    EXPECT_EQ(logic.Accept("x", "3"), PasteCellSizeLogic::NotPositive());
    EXPECT_EQ(logic.Accept("-1", "3"), PasteCellSizeLogic::NotPositive());
    EXPECT_EQ(logic.Accept("0", "3"), PasteCellSizeLogic::NotPositive());
    // The earlier refusals gave the same text for a word, a negative number and 0. This call
    // succeeds and puts 2 and 20 into the object, so the next two lines convert those values and
    // not the spun ones.
    EXPECT_EQ(logic.Accept("2", "20"), QString());
    EXPECT_EQ(PasteCellSizeLogic::CellWidth(logic.width()), 40);
    EXPECT_EQ(PasteCellSizeLogic::RowHeight(logic.height()), 71);
    EXPECT_EQ(PasteCellSizeLogic::RowHeight(14), 49);
}

// ---------------------------------------------------------------- template

TEST(TemplateLogic, CopyPathTable)
{
    // The copy goes into a fixed folder beside the form, with the form's name and the template's
    // extension. Only the last extension counts on either side: in.v1.qvf with t.xltm gives
    // in.v1.xltm, and a.b.xlsx gives .xlsx. A file that is no Excel template gives an empty path.
    const std::vector<std::tuple<QString, QString, QString>> rows = {
        {"/f/invoice.qvf", "book.xlsm", "/f/TestData/ExcelTemplate/invoice.xlsm"},
        {"/f/invoice.qvf", "a.b.xlsx", "/f/TestData/ExcelTemplate/invoice.xlsx"},
        {"/f/in.v1.qvf", "t.xltm", "/f/TestData/ExcelTemplate/in.v1.xltm"},
        {"/f/invoice.qvf", "notes.txt", ""},
    };
    for (const auto &[form, name, expected] : rows) {
        QString error;
        EXPECT_EQ(TemplateLogic::CopyPathFor(form, name, &error), expected) << name.toStdString();
    }
}

// Builds a small workbook with three empty sheets in memory and returns its bytes, which the
// callers save under the name they need. The sheet names hold a comma and an ampersand, so a list
// that split at commas or left the XML escape in place would show it.
QByteArray sheetsTemplate()
{
    using namespace templatefixture;
    XlsxPackage p;
    p.AddTextEntry(QStringLiteral("[Content_Types].xml"),
                   contentTypes("vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                                false, false));
    p.AddTextEntry(QStringLiteral("_rels\\.rels"),
                   QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                  "openxmlformats.org/package/2006/relationships\"><Relationship "
                                  "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                  "officeDocument/2006/relationships/officeDocument\" "
                                  "Target=\"xl/workbook.xml\"/></Relationships>"));
    p.AddTextEntry(QStringLiteral("xl/workbook.xml"),
                   QStringLiteral("<?xml version=\"1.0\"?><workbook %1 xmlns:r=\"http://schemas."
                                  "openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                                  "<sheet name=\"A,B\" sheetId=\"1\" r:id=\"rId1\"/>"
                                  "<sheet name=\"A&amp;B\" sheetId=\"2\" r:id=\"rId2\"/>"
                                  "<sheet name=\"Sheet3\" sheetId=\"3\" r:id=\"rId3\"/>"
                                  "</sheets></workbook>").arg(QLatin1String(kMainNs)));
    QString rels = QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                  "openxmlformats.org/package/2006/relationships\">");
    // The identifiers rId1 to rId3 must match those in the workbook part, as they link each sheet
    // name to its own part.
    for (int i = 1; i <= 3; ++i)
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats."
                               "org/officeDocument/2006/relationships/worksheet\" Target=\""
                               "worksheets/sheet%1.xml\"/>").arg(i);
    p.AddTextEntry(QStringLiteral("xl/_rels/workbook.xml.rels"),
                   rels + QStringLiteral("</Relationships>"));
    for (int i = 1; i <= 3; ++i)
        p.AddTextEntry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), sheet(QString()));
    return p.ZipBytes();
}

TEST(TemplateLogic, BrowseCopiesAsksAndListsSheets)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("book.v2.xlsx"));
    {
        // The block closes the file before Browse copies it, so that all of its bytes are on disk.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sheetsTemplate());
    }
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    TemplateLogic logic;
    logic.SetValues(ExcelTemplateValues{}, form);
    EXPECT_TRUE(logic.browseVisible());
    EXPECT_FALSE(logic.openEnabled());
    int asked = 0;
    // The comma expression counts the question and then answers No. There is no copy yet, so
    // nothing is asked and the No has no effect.
    EXPECT_EQ(logic.Browse(source, [&](const QString &) { return ++asked, false; }), QString());
    EXPECT_EQ(asked, 0);
    const QString copy = dir.filePath(QStringLiteral("TestData/ExcelTemplate/invoice.xlsx"));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(logic.copyPath(), copy);
    EXPECT_TRUE(logic.openEnabled());
    // The stored name is the one the user picked, while the copy on disk is named after the form.
    EXPECT_EQ(logic.values().name, QStringLiteral("book.v2.xlsx"));
    // An entry is the number of the sheet, counted from 1, and its name. The number at the front
    // is what the run later reads.
    EXPECT_EQ(logic.sheets(), QStringList({"1 : A,B", "2 : A&B", "3 : Sheet3"}));

    // A second browse asks; No leaves the copy as it was.
    {
        // The copy is given other contents, so an overwrite despite the No would be seen in the
        // bytes.
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("marker");
    }
    // Answering No gives an empty message as well: it is a decision of the user and not an error.
    EXPECT_EQ(logic.Browse(source, [&](const QString &q) {
        EXPECT_EQ(q, TemplateLogic::OverwriteQuestion());
        return ++asked, false;
    }), QString());
    EXPECT_EQ(asked, 1);
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("marker"));
    }
    // With a Yes the marker is replaced by the workbook, and its three sheets can be listed again.
    EXPECT_EQ(logic.Browse(source, [&](const QString &) { return ++asked, true; }), QString());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(logic.sheets().size(), 3);
    // Browsing fills the list but selects no sheet for the user.
    EXPECT_TRUE(logic.values().sheet.isEmpty());
}

TEST(TemplateLogic, FailedCopySaysWhereAndKeepsTheCopy)
{
    QTemporaryDir dir;
    // A file where the folder should be: the folder cannot be made.
    {
        QFile f(dir.filePath(QStringLiteral("TestData")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TemplateLogic logic;
    logic.SetValues(ExcelTemplateValues{}, dir.filePath(QStringLiteral("f.qvf")));
    // The source is missing too, but the folder is needed first, so the message names the folder.
    // It must stay on one line, and the template name must stay empty because nothing was copied.
    const QString message =
        logic.Browse(dir.filePath(QStringLiteral("missing.xlsx")), [](const QString &) {
            return true;
        });
    EXPECT_TRUE(message.contains(QStringLiteral("ExcelTemplate"))) << message.toStdString();
    EXPECT_FALSE(message.contains(u'\n'));
    EXPECT_TRUE(logic.values().name.isEmpty());

    // In this folder the target can be created, so the failure now comes from the source and the
    // message has to give its path.
    QTemporaryDir other;
    TemplateLogic second;
    second.SetValues(ExcelTemplateValues{}, other.filePath(QStringLiteral("f.qvf")));
    const QString missing = other.filePath(QStringLiteral("missing.xlsx"));
    EXPECT_TRUE(second.Browse(missing, [](const QString &) { return true; }).contains(missing));
}

// Takes a template from the dialog's logic into the document and on to the run that looks for it.
// Browse has to come before the lookup, since it makes the copy that the run finds.
TEST(TemplateLogic, StoredFourValuesAndFoundByTheRun)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::encodeText(QStringLiteral("@EditorVer\n8.0.0\n"),
                                    platform::TextCode::ShiftJis));
    file.close();
    const QString source = dir.filePath(QStringLiteral("book.xlsm"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same bytes serve as an .xlsm: here the extension matters only for the name of the
        // copy.
        f.write(sheetsTemplate());
    }
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_TRUE(engine.OpenForm(nullptr, form));
    TemplateLogic logic;
    logic.SetValues(ReadExcelTemplateValues(engine.m_doc), form);
    ASSERT_EQ(logic.Browse(source, [](const QString &) { return true; }), QString());
    logic.SetSheet(logic.sheets().at(1));
    // Longer than the document keeps: 511 of the 600 characters arrive in the stored path.
    logic.SetProductionPath(QString(600, u'p'));
    logic.SetSkipFirstLine(1);
    EXPECT_TRUE(StoreExcelTemplateValues(engine.m_doc, logic.values()));
    // The return value tells whether the document changed. Storing the same values again must give
    // false although the path was cut, or each OK would mark the form as modified.
    EXPECT_FALSE(StoreExcelTemplateValues(engine.m_doc, logic.values()));
    EXPECT_EQ(engine.m_doc.control.m_strExcelTmpName, QStringLiteral("book.xlsm"));
    EXPECT_EQ(engine.m_doc.control.m_strXslTmpOperatPath.size(), 511);
    EXPECT_EQ(engine.m_doc.control.m_strXslTmpSheetIdx, QStringLiteral("2 : A&B"));
    EXPECT_EQ(engine.m_doc.control.m_nSkipData, 1);
    // The sheet is stored as the whole list entry, and only the number at its front is used to
    // find the sheet.
    EXPECT_EQ(TemplateSheetNumber(engine.m_doc.control.m_strXslTmpSheetIdx), 2);
    QString error;
    // The run builds the file name from the form's name and the extension of the stored template
    // name: invoice and book.xlsm lead to invoice.xlsm.
    EXPECT_EQ(QFileInfo(ExcelTemplateFileOf(engine, QStringLiteral("invoice"), &error)).fileName(),
              QStringLiteral("invoice.xlsm"))
        << error.toStdString();
}

// Loads a form that already has a template. The stored sheet is the bare number 2, a shorter form
// than the entries of the sheet list, and it is kept as read.
TEST(TemplateLogic, OpeningWithATemplateHidesBrowse)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/exceltemplate.txt"), 1);
    TemplateLogic logic;
    logic.SetValues(ReadExcelTemplateValues(engine.m_doc), engine.m_doc.header.m_strFormPath);
    EXPECT_EQ(logic.values().name, QStringLiteral("請求書.xlsx"));
    EXPECT_EQ(logic.values().sheet, QStringLiteral("2"));
    EXPECT_FALSE(logic.browseVisible());
    EXPECT_TRUE(logic.openEnabled());
    EXPECT_TRUE(logic.sheets().isEmpty());  // no copy beside the fixture
    // True with an empty list: it says that filling was carried out, not that sheets were found.
    EXPECT_TRUE(logic.sheetsFilled());
}

} // namespace
