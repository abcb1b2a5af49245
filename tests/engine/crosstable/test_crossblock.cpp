// The "@ClossTable" block: the fixture read and written back line for line,
// and the reader's rules for lines that carry more than the settings keep.

#include "tests/engine/crosstable/crosstesting.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using crosstest::readLines;

namespace {

// The block lines of the fixture form (after its "@ClossTable" header).
QStringList fixtureBlock()
{
    // An unreadable file and a text without the header both give an empty list, which the caller
    // catches by asking for more than 20 lines.
    QFile file(crosstest::dataPath(QStringLiteral("cross.qvf")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The captions in the block are Japanese, so the bytes have to become UTF-16 before they can
    // be compared with literals such as the "%s 計" caption.
    QStringDecoder decode("Shift_JIS");
    const QString text = decode(file.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("@ClossTable\n"));
    if (at < 0)
        return {};
    // The header is eleven characters and its newline the twelfth, so the first entry is the first
    // setting line. Everything up to the end of the file is taken, so the block has to be the last
    // thing in the fixture.
    QStringList lines = text.mid(at + 12).split(u'\n');
    // The split leaves an empty entry behind the final newline. Only empty entries at the end go;
    // one inside the block would stay and make the comparison with the written text fail.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Reads the block into settings, spot-checks a few values and writes it back. The spot checks
// matter because equal text alone would also come from a reader that merely kept the raw lines.
TEST(CrossBlock, TheFixtureBlockIsWrittenBackLineForLine)
{
    const QStringList lines = fixtureBlock();
    // Stops here when the fixture could not be read, since indexing the totals and controls below
    // needs a block with content.
    ASSERT_GT(lines.size(), 20);
    const CrossSettings s = readLines(lines);
    EXPECT_FALSE(s.unsupported);
    EXPECT_EQ(s.FixedColumns, 2);
    EXPECT_EQ(s.RepeatColumns, 1);
    ASSERT_EQ(s.Syoukei.size(), 2u);
    EXPECT_EQ(s.Syoukei[0].caption, QStringLiteral(u"%s 計"));
    EXPECT_EQ(s.Syoukei[0].breakColumns[0], 1);
    ASSERT_EQ(s.Cntrol.size(), 1u);
    EXPECT_EQ(s.Cntrol[0].text, QStringLiteral("#,###"));
    // The writer ends its lines with a newline, so the split yields an empty entry, which
    // removeAll takes out because a null QString equals an empty one. What remains is compared in
    // order, so a moved line fails as well as a changed one.
    QStringList written = CrossBlockText(s).split(u'\n');
    written.removeAll(QString());
    EXPECT_EQ(written, lines);
}

// Lines whose settings the object keeps as read, or models, come back as written.
TEST(CrossBlock, EveryLineTheWriterWritesIsReadBack)
{
    // The entries stand in the order in which the writer puts them out, because the lists are
    // compared entry by entry; a new key has to be inserted at its place in that order. Vpos and
    // vpos differ only in case, and both have to come back in their own spelling.
    const QStringList lines = {
        QStringLiteral("!\"ClossNo\",1,0"),
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"round\",2,ACH"),
        QStringLiteral("!\"DRAWTYPE\",1,2"),
        QStringLiteral("!\"WIDTH\",0"),
        QStringLiteral("!\"txt\",\"a,b\",\"\",\"c\""),
        QStringLiteral("!\"len\",4,5,6"),
        QStringLiteral("!\"DefVerDot\",3"),
        QStringLiteral("!\"VDOT\",-1,2,-1"),
        QStringLiteral("!\"Tytlvpos\",1"),
        QStringLiteral("!\"TYTLCOLMVPOS\",0,1"),
        QStringLiteral("!\"Vpos\",2"),
        QStringLiteral("!\"font\",200,129,-1"),
        QStringLiteral("!\"MojiTate\",0,10,1,20"),
        QStringLiteral("!\"tytlMainappos\",1"),
        QStringLiteral("!\"tytlappos\",1,1,1"),
        QStringLiteral("!\"appos\",0,2,2"),
        QStringLiteral("!\"vpos\",2"),
        QStringLiteral("!\"SpDot\",4"),
        QStringLiteral("!\"Keisendot\",0"),
        QStringLiteral("!\"GyoSenSyu\",10,Cff00,S1"),
        QStringLiteral("!\"GYODOT\",1"),
        QStringLiteral("!\"pnt\",100,-200"),
        QStringLiteral("!\"endline\",900"),
        QStringLiteral("!\"nextpnt\",100,-100"),
        QStringLiteral("!\"nextendline\",1000"),
        QStringLiteral("!\"TytlHi\",120"),
        QStringLiteral("!\"Tytl_1_Hi\",60,-1"),
        QStringLiteral("!\"Taile_High\",-1"),
        QStringLiteral("!\"TytlKeisendot\",2"),
        QStringLiteral("!\"TytlKeisensyu\",1"),
        QStringLiteral("!\"Color\",Cff,Paabbcc,F1,T2,Y0"),
        QStringLiteral("!\"VerTxColor\",0,ff"),
        QStringLiteral("!\"VerPsColor\",2,ccddee"),
        QStringLiteral("!\"CNTROL\",2,1,21T,\"#,##0.0\""),
        QStringLiteral("!\"CNTROL\",1,9,0,\"if [2]>0\\n@~return 1\""),
        QStringLiteral("!\"TYTLCNTROL\",9,\"return 1\""),
        QStringLiteral("!\"KUGIRI\",1,2,3,ff"),
        QStringLiteral("!\"SYOUKEI\",0,\"%s 小計\",\"2A,3C\",0201,1,2,1,Tff,Pff00,F2,G1,H3,S203,D2,B1,Y9,R020302****"),
        QStringLiteral("!\"KEISKIPSAME\",1"),
        QStringLiteral("!\"OutlineType\",1"),
        QStringLiteral("!\"Marg\",0,1,0,2,3"),
        QStringLiteral("!\"SinglMarg\",1"),
        QStringLiteral("!\"PageSepaClm\",3,5,8"),
        QStringLiteral("!\"ClossInf\",1,1,2,2,-1,1,0,1,4,1"),
        QStringLiteral("!\"SumClmInf\",1,計,2,売上,4,1,ff"),
        QStringLiteral("!\"Orikaesi\",1"),
        QStringLiteral("!\"TytlZoom\",1,2,3,4"),
        QStringLiteral("!\"ClossSum2Row\",計,0,ff,,2,,3,合計,1,,ccc,,1,0"),
        QStringLiteral("!\"SlideSetColm\",2"),
    };
    const CrossSettings s = readLines(lines);
    EXPECT_FALSE(s.unsupported);
    EXPECT_EQ(s.font[0], 200);  // font numbers past a byte stay as they are
    // In the block a line break inside a quoted text is the four characters \n@~. The reader turns
    // them into one CR LF pair, and the writer has to turn that pair back for the comparison below
    // to hold.
    EXPECT_EQ(s.Cntrol[1].text, QStringLiteral("if [2]>0\r\nreturn 1"));
    EXPECT_EQ(s.Syoukei[0].nSegmentCount, 3);
    EXPECT_EQ(s.Syoukei[0].ratios[0].nRatioColumn, 3);
    // The second group of the ClossSum2Row line leaves its width empty. It is held as -1 but goes
    // back as an empty field, not as the number.
    EXPECT_EQ(s.sumRows[1].lineWidth, -1);
    QStringList written = CrossBlockText(s).split(u'\n');
    written.removeAll(QString());
    EXPECT_EQ(written, lines);
}

// One rule of the reader: the lines are read into fresh settings and `check` then looks at the
// result. The name becomes the end of the test's name, so it has to be unique in the suite and
// made of letters, digits or underscores.
struct ReadCase {
    const char *name;
    QStringList lines;
    std::function<void(const CrossSettings &)> check;
};

// Adds nothing to the base; it only ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class CrossBlockRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CrossBlockRead, FollowsTheReadersRules)
{
    // readLines starts from default settings for each case, so a value that no line of the case
    // sets is the default one.
    GetParam().check(readLines(GetParam().lines));
}

// In these cases `unsupported` is the reader's way of saying that a line held more than the
// settings keep. Such a line is not refused: whatever fits is still stored, and several cases
// check both the flag and the stored remainder.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossBlockRead,
    ::testing::Values(
        ReadCase{"PageSplitsLeaveTheRestUnset",
                 {QStringLiteral("!\"PageSepaClm\",2,4,6")},
                 [](const CrossSettings &s) {
                     // Three numbers fill the indexes 0 to 2, and index 3 keeps the -1 that stands
                     // for no split.
                     EXPECT_EQ(s.PageSepaClm[2], 6);
                     EXPECT_EQ(s.PageSepaClm[3], -1);
                     // A ClossInf line is written although none was read. Only its beginning is
                     // compared, so the numbers after the -1 are left open here.
                     EXPECT_TRUE(CrossBlockText(s).contains(
                         QStringLiteral("!\"ClossInf\",0,0,0,0,-1,")));
                 }},
        ReadCase{"TheLastTitleControlCounts",
                 {QStringLiteral("!\"TYTLCNTROL\",9,\"a\""),
                  QStringLiteral("!\"TYTLCNTROL\",8,\"b\"")},
                 [](const CrossSettings &s) {
                     // The title has room for one control, so the second line replaces both the
                     // kind and the text of the first. CNTROL lines, in contrast, are collected in
                     // a list.
                     EXPECT_EQ(s.tytlCntrolKind, 8);
                     EXPECT_EQ(s.tytlCntrolText, QStringLiteral("b"));
                 }},
        ReadCase{"KeysAreReadWithoutRegardToCase",
                 {QStringLiteral("!\"colmCnt\",2"), QStringLiteral("!\"APPOS\",1,2")},
                 [](const CrossSettings &s) {
                     // The writer spells this key "appos"; read in capitals it fills the same
                     // field and does not count as unknown.
                     EXPECT_EQ(s.appos[1], 2);
                     EXPECT_FALSE(s.unsupported);
                 }},
        ReadCase{"FewerTitlesThanColumnsAreMarked",
                 {QStringLiteral("!\"colmCnt\",3"), QStringLiteral("!\"txt\",\"x\"")},
                 [](const CrossSettings &s) {
                     // One title for three columns sets the flag. A column without a title shows
                     // its 1-based number, so index 1 holds "2".
                     EXPECT_TRUE(s.unsupported);
                     EXPECT_EQ(s.txt[1], QStringLiteral("2"));
                 }},
        ReadCase{"ANumberBeyondTheTwoSlotsIsMarked",
                 {QStringLiteral("!\"ClossNo\",2,0")},
                 [](const CrossSettings &s) { EXPECT_TRUE(s.unsupported); }},
        ReadCase{"AnUnknownKeyIsMarked",
                 {QStringLiteral("!\"NoSuchKey\",1")},
                 [](const CrossSettings &s) { EXPECT_TRUE(s.unsupported); }},
        ReadCase{"CommentLinesArePassedOver",
                 {QStringLiteral("//!\"NoSuchKey\",1"), QStringLiteral("!\"Orikaesi\",1")},
                 [](const CrossSettings &s) {
                     // The same unknown key without the slashes sets the flag in the case above,
                     // so a clear flag shows that the line was skipped before its key was looked
                     // at.
                     EXPECT_FALSE(s.unsupported);
                     EXPECT_EQ(s.Orikaesi, 1);
                 }},
        ReadCase{"TooManyControlsAreMarked",
                 [] {
                     // The lambda is called on the spot, so the list is built once when the suite
                     // is set up. It makes 31 lines for the columns 0 to 30, one more than the 30
                     // controls the settings hold.
                     QStringList lines;
                     for (int i = 0; i < 31; ++i)
                         lines << QStringLiteral("!\"CNTROL\",%1,1,0,\"#\"").arg(i % 60);
                     return lines;
                 }(),
                 [](const CrossSettings &s) {
                     // The list stops at 30 entries and the flag records that a control was left
                     // out.
                     EXPECT_TRUE(s.unsupported);
                     EXPECT_EQ(s.Cntrol.size(), 30u);
                 }},
        ReadCase{"AnOverlargeColumnLayoutIsClamped",
                 {QStringLiteral("!\"ClossInf\",1,200,99,300,0,0,-1,0,0,0")},
                 [](const CrossSettings &s) {
                     // The line asks for far more columns and title rows than the limit of 30.
                     // Both are cut down to it, and the flag tells that the numbers kept are not
                     // the ones read.
                     EXPECT_TRUE(s.unsupported);
                     EXPECT_LE(s.Columns(), 30);
                     EXPECT_LE(s.TitleRows, 30);
                 }},
        ReadCase{"ASumColumnLineWithoutColourEndsWithAComma",
                 {QStringLiteral("!\"SumClmInf\",1,計,0,,255,0,")},
                 [](const CrossSettings &s) {
                     // The empty last field reads as kNoColor.
                     EXPECT_EQ(s.SumColor, kNoColor);
                     // The newline is part of the text searched for, so the line has to end right
                     // after the comma, with no colour number behind it.
                     EXPECT_TRUE(CrossBlockText(s).contains(
                         QStringLiteral(u"!\"SumClmInf\",1,計,0,,255,0,\n")));
                 }}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// Settings that were never read from a form still have to give a block the reader takes in full,
// and a second pass through reader and writer must not change the text.
TEST(CrossBlock, ADefaultTableReadsBackCleanly)
{
    const CrossSettings s;
    const QString text = CrossBlockText(s);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    CrossSettings read;
    for (const QString &line : lines) {
        ReadCrossBlockLine(line, read, 0, 0);
        // The flag is looked at after each line, so that the failure message names the line that
        // raised it.
        EXPECT_FALSE(read.unsupported) << line.toStdString();
    }
    // Starts again from fresh settings and compares the texts, which covers each value the writer
    // puts out without listing the fields.
    const CrossSettings again = readLines(lines);
    EXPECT_EQ(CrossBlockText(again), text);
}

// An edited drawing line is written by its own rule: which entries, under
// which condition, in which format. A line read and left alone stays as read.
struct EditCase {
    const char *name;
    QStringList lines;                              // read first
    // Runs after the lines are read and changes the settings directly, as an edit in the designer
    // would.
    std::function<void(CrossSettings &)> edit;
    // The decoration bytes the fonts themselves carry. With {0, 1} a detail byte of 1 is the
    // font's own, so a table whose detail bytes are all 1 needs no line; with {} the own byte is
    // 0.
    CrossFontStyles fonts;
    const char *key;
    const char *written;                            // the key's lines, "" for none
};

class CrossBlockEdit : public ::testing::TestWithParam<EditCase>
{
};

// Checks one key three ways: the text written for it alone, its presence in the whole block, and
// that reading the written text gives the same text again.
TEST_P(CrossBlockEdit, WritesTheLineByItsRule)
{
    const EditCase &c = GetParam();
    CrossSettings s = readLines(c.lines);
    // Lines written per column, such as FontKazari, need a column count. Two fixed and one
    // repeating column make three, so FontKazari {0} with the font byte 1 becomes 0,1,1.
    s.FixedColumns = 2;
    s.RepeatColumns = 1;
    c.edit(s);
    const QString key = QString::fromLatin1(c.key);
    const QString written = CrossKeyText(s, key, c.fonts);
    EXPECT_EQ(written, QString::fromUtf8(c.written));
    // The key has to appear in the block exactly when it has a line. The search includes both
    // quotation marks, so that TytlFont is not found inside tytlFontKazari.
    EXPECT_EQ(CrossBlockText(s, c.fonts).contains(QStringLiteral("!\"%1\"").arg(key), Qt::CaseInsensitive),
              *c.written != 0);
    // What is written reads back to the same line (a key alone reads nothing).
    if (written.endsWith(u"\"\n"))
        return;
    // Builds the same edited settings a second time, so that the other settings the key's rule
    // depends on, such as a fill colour for a shading line, are in place again.
    CrossSettings again = readLines(c.lines);
    again.FixedColumns = 2;
    again.RepeatColumns = 1;
    c.edit(again);
    // Takes the edited value out again. Without this the comparison below would pass even if the
    // written line were never read.
    ResetCrossKey(again, key);
    // When the key has no line the loop reads nothing, and the reset key must then write nothing
    // either.
    for (const QString &line : written.split(u'\n', Qt::SkipEmptyParts))
        ReadCrossBlockLine(line, again, 0, 0);
    EXPECT_EQ(CrossKeyText(again, key, c.fonts), written);
}

using CS = CrossSettings;

// Entries equal to the general setting are left out: with the title font 2, the title fonts 0:2,
// 1:4 and 2:-1 leave only "1,4", because column 0 repeats the title font and column 2 is unset.
// Some bytes are signed: a merge column of 255 counts as -1, which is not above 0 and gives no
// line, and the title byte 0x81 is written as 129 - 256 = -127. The corner flags take one letter
// per bit, so 0x81, bits 0 and 7, gives AH.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossBlockEdit,
    ::testing::Values(
        EditCase{"TitleFontsLeaveOutTheTitleFont", {QStringLiteral("!\"font\",2,3,-1")},
                 [](CS &s) { s.TytlFont = {{0, 2}, {1, 4}, {2, -1}}; }, {}, "TytlFont",
                 "!\"TytlFont\",1,4\n"},
        EditCase{"TitleFontsAllTheTitleFontAreNoLine", {QStringLiteral("!\"font\",2,3,-1")},
                 [](CS &s) { s.TytlFont = {{0, 2}, {2, -1}}; }, {}, "TytlFont", ""},
        EditCase{"BodyFontsLeaveOutTheTableFont", {QStringLiteral("!\"font\",2,3,-1")},
                 [](CS &s) { s.MeiFont = {{0, 3}, {1, 2}}; }, {}, "MeiFont",
                 "!\"MeiFont\",1,2\n"},
        EditCase{"VerticalWritingKeepsEveryEntry", {},
                 [](CS &s) { s.MojiTate = {{0, 10}, {1, 1}}; }, {}, "MojiTate",
                 "!\"MojiTate\",0,10,1,1\n"},
        EditCase{"DrawModesAbove0Only", {},
                 [](CS &s) { s.DrawMode = {{0, 0}, {1, 2}, {2, -1}}; }, {}, "DrawMode",
                 "!\"DrawMode\",1,2\n"},
        EditCase{"LineRulesOf0AreNoLine", {}, [](CS &s) { s.Kinsok = {{0, 0}, {1, 0}}; }, {},
                 "Kinsok", ""},
        EditCase{"TitleShadingWithTheTitleFill", {QStringLiteral("!\"Color\",Y00ff00")},
                 [](CS &s) { s.TYTLAMI = 3; }, {}, "TYTLAMI", "!\"TYTLAMI\",3\n"},
        EditCase{"TitleShadingWithoutItsFillIsNoLine", {}, [](CS &s) { s.TYTLAMI = 3; }, {},
                 "TYTLAMI", ""},
        EditCase{"DetailShadingFollowsTheDetailFill", {QStringLiteral("!\"Color\",Y00ff00")},
                 [](CS &s) { s.AMI = 4; }, {}, "AMI", ""},
        EditCase{"BandShadingWithTheBandColour", {QStringLiteral("!\"GyoSenSyu\",10,Cff")},
                 [](CS &s) { s.BANDAMI = 2; }, {}, "BANDAMI", "!\"BANDAMI\",2\n"},
        EditCase{"AShadingLineReadWithoutItsColourStaysAsRead", {QStringLiteral("!\"AMI\",14")},
                 [](CS &) {}, {}, "AMI", "!\"AMI\",14\n"},
        EditCase{"FillColoursOfNoneLeaveTheKeyAlone", {},
                 [](CS &s) { s.VerPsColor = {{0, kNoColor}, {1, kNoColor}}; }, {}, "VerPsColor",
                 "!\"VerPsColor\"\n"},
        EditCase{"FillColoursWriteTheSetOnes", {},
                 [](CS &s) { s.VerPsColor = {{0, kNoColor}, {2, 0xff}}; }, {}, "VerPsColor",
                 "!\"VerPsColor\",2,ff\n"},
        EditCase{"EveryNthRowWritesUnsetBytesAsMinus1", {}, [](CS &s) { s.NGyoCnt = 3; }, {},
                 "NGyoCnt", "!\"NGyoCnt\",3,-1,-1\n"},
        EditCase{"EveryNthRowOf0IsNoLine", {QStringLiteral("!\"NGyoCnt\",2,1,0")},
                 [](CS &s) { s.NGyoCnt = 0; }, {}, "NGyoCnt", ""},
        EditCase{"MergeColumnOf0IsNoLine", {}, [](CS &s) { s.SinglMarg = {0, 4}; }, {},
                 "SinglMarg", ""},
        EditCase{"MergeColumnIsASignedByte", {}, [](CS &s) { s.SinglMarg = {255}; }, {},
                 "SinglMarg", ""},
        EditCase{"MergeColumnAbove0", {QStringLiteral("!\"SinglMarg\",1")},
                 [](CS &s) { s.SinglMarg = {2}; }, {}, "SinglMarg", "!\"SinglMarg\",2\n"},
        EditCase{"OnePageAreaAbove0", {QStringLiteral("!\"SamePg\",1")},
                 [](CS &s) { s.SamePg = 0; }, {}, "SamePg", ""},
        EditCase{"CornerFlagsWithoutASize", {},
                 [](CS &s) { s.roundFlags = 0x81; }, {}, "round", "!\"round\",0,AH\n"},
        EditCase{"DetailBytesOfTheBoldTableFontAreNoLine", {},
                 [](CS &s) { s.FontKazari = {1, 1}; }, {0, 1}, "FontKazari", ""},
        EditCase{"DetailBytesAreOnePerColumnMissingOnesTheFontsOwn", {},
                 [](CS &s) { s.FontKazari = {0}; }, {0, 1}, "FontKazari",
                 "!\"FontKazari\",0,1,1\n"},
        EditCase{"DetailBytesGoWithTheTitleBytes", {},
                 [](CS &s) { s.tytlFontKazari = {2}; }, {}, "FontKazari",
                 "!\"FontKazari\",0,0,0\n"},
        EditCase{"DetailBytesGoWithTitleBytesAsRead",
                 {QStringLiteral("!\"tytlFontKazari\",0,0,2")},
                 [](CS &s) { s.FontKazari = {0, 0, 0}; }, {}, "FontKazari",
                 "!\"FontKazari\",0,0,0\n"},
        EditCase{"TitleBytesAreSignExtended", {},
                 [](CS &s) { s.tytlFontKazari = {0x81, 0, 0}; }, {}, "tytlFontKazari",
                 "!\"tytlFontKazari\",-127,0,0\n"},
        EditCase{"MainTitleDecorationOf0IsNoLine", {QStringLiteral("!\"TytlMainFontKazari\",1")},
                 [](CS &s) { s.TytlMainFontKazari = 0; }, {}, "TytlMainFontKazari", ""}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// The fixture form with extreme numbers in its "ClossInf" line (the split
// title row, the total columns' widening): the run lays out and draws every
// page as the form without them does (no split row, no widening), and the
// form says it holds content this version does not read, so that saving it
// does not pass the numbers off as kept.
TEST(CrossBlock, ExtremeLayoutNumbersOfARealFormDrawAsNone)
{
    QFile fixture(crosstest::dataPath(QStringLiteral("cross.qvf")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray form = fixture.readAll();
    const QByteArray plain = "!\"ClossInf\",1,2,1,1,0,0,-1,0,0,0";
    // Replacing a text that is not there changes nothing, so a fixture with another ClossInf line
    // would be run unaltered below. This stops the test first.
    ASSERT_TRUE(form.contains(plain));
    // Opens and runs a form and records the draw calls of its pages. When the form or its data
    // does not load, the list is empty and `unsupported` keeps the value the caller gave it.
    const auto pagesOf = [](const QString &path, bool *unsupported) {
        std::vector<QStringList> pages;
        auto engine = crosstest::openFormAt(path);
        if (!engine || !engine->LoadDataFile(crosstest::dataPath(QStringLiteral("cross.csv"))))
            return pages;
        *unsupported = engine->m_doc.header.m_bUnsupportedContent != 0;
        engine->CountPages(nullptr, 1);
        // Pages are numbered from 1, and their number is known only after CountPages has run.
        for (int page = 1; page <= engine->GetPageCount(0); ++page)
            pages.push_back(crosstest::recordedPage(*engine, page));
        return pages;
    };
    // Starts as the opposite of the expected answer, so that a run which never sets it cannot
    // pass.
    bool plainUnsupported = true;
    const auto expected = pagesOf(crosstest::dataPath(QStringLiteral("cross.qvf")),
                                  &plainUnsupported);
    // Without pages to compare with, the comparison further down would say nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_FALSE(plainUnsupported);
    // The smallest 32-bit int has no positive counterpart, so negating it overflows. It stands in
    // the fifth number, then in the sixth, then in both, to show that each is handled alone and
    // together.
    const char *const lines[] = {
        "!\"ClossInf\",1,2,1,1,-2147483648,0,-1,0,0,0",
        "!\"ClossInf\",1,2,1,1,0,-2147483648,-1,0,0,0",
        "!\"ClossInf\",1,2,1,1,-2147483648,-2147483648,-1,0,0,0",
    };
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("cross.qvf"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // replace() changes the array it is called on, so it works on a copy and leaves `form`
        // whole for the next round.
        out.write(QByteArray(form).replace(plain, line));
        // Closing writes out what is still buffered, before the engine opens the same path.
        out.close();
        bool unsupported = false;
        const auto pages = pagesOf(path, &unsupported);
        EXPECT_TRUE(unsupported);
        // Has to stop the test on a difference, because the loop below uses the page index for
        // both lists.
        ASSERT_EQ(pages.size(), expected.size());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i], expected[i]) << "page " << i + 1;
    }
}
