/*
 * Feeds small data texts to a CTestDataDlg and checks what reaches a RecordingDataEngine, which
 * keeps setter calls as strings in `calls` and other results in `state`. A bracketed command line
 * either changes a setting at once or selects how the lines after it are handled, so many cases
 * mix commands and data lines to show where one mode ends and the next begins. Settings, refusals
 * and bound targets are put on the engine before the read, because they steer it. The engine
 * outlives a single reader, so state and recorded calls carry over from one read to the next
 * within a test. Failures on single lines go into a numbered error list while the read itself
 * still succeeds.
 */
#include "engine/data/datafilereader.h"
#include "qtprinters.h"

#include "recordingdataengine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Lets tests write `u"..."_t` for a QString. The length comes from the literal and not from a
// terminator, and the cast works because QChar and char16_t have the same size and layout.
QString operator""_t(const char16_t *text, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(size));
}

// Writes the text as UTF-8 into a fresh folder and reads it as data set
// `dataSet`; the engine reads UTF-8 (form key 3) unless a test says otherwise.
class DataFileTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so files left by one test are not seen by another;
    // the folder is removed with the fixture.
    QTemporaryDir dir;
    RecordingDataEngine engine;

    // Tests of code detection set this to 0 in their own bodies, before they read.
    DataFileTest() { engine.settings.textDataType = 3; }

    // Returns the full path of the written file. The QFile is destroyed on return, which flushes
    // and closes it before a reader opens the path. A second call with the same name replaces the
    // content.
    QString write(const QString &text, const QString &name = u"data.csv"_t)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, since gtest's fatal checks can only be used in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    // Reads with a new reader; the reader's error text is returned.
    QString read(const QString &text, int dataSet = 0, const QString &name = u"data.csv"_t)
    {
        // Only the reader is new here. What an earlier read left in the engine is still there,
        // which SelectExpressionWithoutExpressionClearsTheFilter depends on.
        CTestDataDlg reader(engine);
        // Bad lines do not lower the result: 1 means the file was read, and the returned text
        // tells which of its lines failed.
        EXPECT_EQ(reader.ReadDataFile(dataSet, write(text, name)), 1) << qPrintable(
            reader.lastError());
        return reader.errorText();
    }
};

// ---- the error list ---------------------------------------------------------

TEST_F(DataFileTest, UnknownCommandIsListedAndItsDataLinesIgnored)
{
    // `[@Foo]` is the third line and the only one listed. The two lines under it make no call and
    // no error, but they still count towards the total of 5.
    const QString errors = read(u"[@TextData]\nName,Taro\n[@Foo]\nx,y\nz,w\n"_t);
    EXPECT_EQ(errors, u"003 行   コマンドエラー \nﾃﾞｰﾀ行数 = 5\n"_t);
    EXPECT_EQ(engine.calls, QStringList{u"SetTextDataByTag Name Taro"_t});
}

TEST_F(DataFileTest, SettingCommandsTakeNoLineNumber)
{
    // Numbers count data lines and mode commands, not lines of the file. `[@TextData]` is 1 and
    // `A` is 2; Margin and User take none, so `B` is 3 although it stands on the fifth line. The
    // two settings also leave the TextData mode in force, or `B` would not fail as a tag without a
    // text.
    const QString errors = read(u"[@TextData]\nA\n[@Margin],1,2\n[@User=me]\nB\n"_t);
    EXPECT_EQ(errors, u"002 行   Tagﾃｷｽﾄﾃﾞｰﾀ設定 データ数が少ない\n"
                      u"003 行   Tagﾃｷｽﾄﾃﾞｰﾀ設定 データ数が少ない\n"
                      u"ﾃﾞｰﾀ行数 = 3\n"_t);
    EXPECT_EQ(engine.callsOf(u"SetDataMargin"_t), QStringList{u"1 2"_t});
    EXPECT_EQ(engine.state.userName, u"me"_t);
}

TEST_F(DataFileTest, ErrorListStopsAfter101Lines)
{
    QString text = u"[@TagData]\n"_t;
    for (int i = 0; i < 150; ++i)
        text += u"only-one-field\n"_t;
    CTestDataDlg reader(engine);
    ASSERT_EQ(reader.ReadDataFile(0, write(text)), 1);
    const QStringList lines = reader.errorText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[0], u"002 行   TagDataﾃﾞｰﾀ設定 データ数が少ない"_t);
    EXPECT_EQ(lines[100], u"102 行   TagDataﾃﾞｰﾀ設定 データ数が少ない"_t);
    // The total goes on counting after the list is full: 1 command and 150 data lines.
    EXPECT_EQ(lines[101], u"ﾃﾞｰﾀ行数 = 151"_t);
    EXPECT_EQ(reader.errorCount(), CTestDataDlg::kMaxErrorLines);
}

struct ErrorLineCase {
    const char *name;
    DataLineKind kind;
    DataLineResult code;
    QString expected;
};

// gtest finds this overload through the argument's namespace and shows the case name in a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ErrorLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ErrorLines : public ::testing::TestWithParam<ErrorLineCase> {};

TEST_P(ErrorLines, AreFormattedByCodeAndKind)
{
    RecordingDataEngine engine;
    CTestDataDlg reader(engine);
    reader.AddErrorLine(7, GetParam().kind, GetParam().code);
    EXPECT_EQ(reader.errorText(), GetParam().expected);
}

// The kind gives the label and the code gives the ending. StampData has no label, so its entry
// shows only the blanks around the empty place.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorLines,
    ::testing::Values(
        ErrorLineCase{"unknown", DataLineKind::UnknownCommand, DataLineResult::UnknownCommand,
                      u"007 行   コマンドエラー \n"_t},
        ErrorLineCase{"tooFew", DataLineKind::TableFont, DataLineResult::TooFewFields,
                      u"007 行   ﾃｰﾌﾞﾙの指定ｶﾗﾑﾌｫﾝﾄ変更 データ数が少ない\n"_t},
        ErrorLineCase{"refused", DataLineKind::DistributeHeader, DataLineResult::Refused,
                      u"007 行   Distribute設定 ｴﾗｰ\n"_t},
        ErrorLineCase{"tooLong", DataLineKind::BarcodeData, DataLineResult::TooLong,
                      u"007 行   ﾊﾞｰｺｰﾄﾞのﾃﾞｰﾀ設定 データ長が長いｴﾗｰ\n"_t},
        ErrorLineCase{"gridTitle", DataLineKind::GridTitle, DataLineResult::GridTitleRefused,
                      u"007 行   ｸﾞﾘｯﾄﾞのﾀｲﾄﾙ文字変更 ｴﾗｰ\n"_t},
        ErrorLineCase{"noLabel", DataLineKind::StampData, DataLineResult::Refused,
                      u"007 行    ｴﾗｰ\n"_t}),
    [](const auto &info) { return info.param.name; });

// ---- commands and modes -----------------------------------------------------

TEST_F(DataFileTest, TextDataSetsTextsByTagAndSkipsEmptyLines)
{
    // The blank line makes neither a call nor an error, and the quotes keep `a,b` together as one
    // field.
    read(u"[@TextData]\nName,山田\n\nNote,\"a,b\"\n"_t);
    EXPECT_EQ(engine.calls,
              (QStringList{u"SetTextDataByTag Name 山田"_t, u"SetTextDataByTag Note a,b"_t}));
}

TEST_F(DataFileTest, OneLineCommandFallsBackToTheBaseMode)
{
    // TableFont uses up one data line, `2,5`. The next line is then handled in the mode the file
    // began with, as a distributed record of data set 0.
    read(u"[@TableFont]\n2,5\nx,y\n"_t);
    EXPECT_EQ(engine.calls,
              (QStringList{u"SetTableColumnFont 2 5"_t, u"PutDistributedRecord 0 x|y"_t}));
}

TEST_F(DataFileTest, DistributeWithBreakColumnParsesTheHeader)
{
    // The recorded header call shows the titles, then four break columns, then four slide columns,
    // with -1 for an unused place. Only the first line after the command is parsed as a header;
    // the one after it is already a record.
    read(u"[@Distribute],Break=2\nName,Price,Code\n山田,100,A1\n"_t);
    EXPECT_EQ(engine.calls,
              (QStringList{u"ParseDistributeHeader Name|Price|Code 2,-1,-1,-1 -1,-1,-1,-1"_t,
                           u"PutDistributedRecord 0 山田|100|A1"_t}));
}

TEST_F(DataFileTest, DistributeSlideTakesFurtherColumnsFromFields)
{
    // The comma splits the command itself, so `Slide 1` holds just the first column and 3 and 4
    // arrive as separate fields. They fill the slide places in order, leaving the fourth at -1.
    read(u"[@Distribute],Slide 1,3,4\nA,B\n"_t);
    EXPECT_EQ(engine.callsOf(u"ParseDistributeHeader"_t),
              QStringList{u"A|B -1,-1,-1,-1 1,3,4,-1"_t});
}

TEST_F(DataFileTest, RefusedHeaderIsListedAndDataStillRead)
{
    // Makes the engine turn the header call down. The reader must still move on to records
    // afterwards, otherwise the line `1` would be tried as another header.
    engine.refuse.insert(u"ParseDistributeHeader"_t);
    // "[@Distribute]" is a setting command and takes no number.
    const QString errors = read(u"[@Distribute]\nNope\n1\n"_t);
    EXPECT_EQ(errors, u"001 行   Distribute設定 ｴﾗｰ\nﾃﾞｰﾀ行数 = 2\n"_t);
    EXPECT_EQ(engine.callsOf(u"PutDistributedRecord"_t), QStringList{u"0 1"_t});
}

TEST_F(DataFileTest, DocumentTypePairWithPdfLink)
{
    // Blanks around the equals sign are dropped. The word before the slash sets the main device
    // and the one after it the second device.
    read(u"[@DocumentType  =  PDF/HTML],PdfLink=1\n"_t);
    const DataRunState &s = engine.state;
    EXPECT_EQ(s.deviceName.value, u"_タヴリン_PDF"_t);
    EXPECT_EQ(s.secondDeviceName.value, u"_タヴリン_HTML"_t);
    EXPECT_EQ(s.linkMode.value, 1);
    // `madeByData` marks a choice that came from the data file; the three values set by this one
    // command each need the mark.
    EXPECT_TRUE(s.deviceName.madeByData && s.secondDeviceName.madeByData
                && s.linkMode.madeByData);
}

struct DocumentTypeCase {
    const char *name;
    QString line;
    QString device;
    QString second;
    int link;
};

void PrintTo(const DocumentTypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DocumentTypes : public ::testing::TestWithParam<DocumentTypeCase> {};

TEST_P(DocumentTypes, SetTheDevices)
{
    RecordingDataEngine engine;
    CTestDataDlg reader(engine);
    // Handed over directly, so the case needs no file and no mode.
    reader.ProcessSettingCommand(1, 0, GetParam().line);
    EXPECT_EQ(engine.state.deviceName.value, GetParam().device);
    EXPECT_EQ(engine.state.secondDeviceName.value, GetParam().second);
    EXPECT_EQ(engine.state.linkMode.value, GetParam().link);
}

// The link number has to suit the pair: HTML/EXCEL accepts 2 and ignores 1, which PDF/HTML
// accepts, yet the devices are set in either case. An unknown word or a missing equals sign leaves
// the device names empty.
INSTANTIATE_TEST_SUITE_P(
    Words, DocumentTypes,
    ::testing::Values(
        DocumentTypeCase{"excelLowerCase", u"[@DocumentType=excel]"_t, u"_タヴリン_EXCEL"_t, {}, 0},
        DocumentTypeCase{"htmlExcelLink", u"[@DocumentType = HTML/EXCEL],PdfLink=2"_t,
                         u"_タヴリン_HTML"_t, u"_タヴリン_EXCEL"_t, 2},
        DocumentTypeCase{"wrongLinkForPair", u"[@DocumentType = HTML/EXCEL],PdfLink=1"_t,
                         u"_タヴリン_HTML"_t, u"_タヴリン_EXCEL"_t, 0},
        DocumentTypeCase{"otherWord", u"[@DocumentType = WORD]"_t, {}, {}, 0},
        DocumentTypeCase{"noEquals", u"[@DocumentType PDF]"_t, {}, {}, 0}),
    [](const auto &info) { return info.param.name; });

TEST_F(DataFileTest, OutputChoicesFromDataAreMarked)
{
    // The device is named three times, by DeviceName, by UsersPrinter and by the line under
    // SelectPrinter. The last one wins, with its trailing blanks cut off.
    read(u"[@DeviceName= Printer A],/tmp/out.pdf\n[@User=u],UsersPrinter\n"
         u"[@HideTemplate],PdfToOutput\n[@DocumentPath=/x/y.pdf]\n[@SelectPrinter]\n"
         u"Printer B  \n"_t);
    const DataRunState &s = engine.state;
    EXPECT_EQ(s.deviceName.value, u"Printer B"_t);
    EXPECT_TRUE(s.deviceName.madeByData);
    EXPECT_EQ(s.documentPath.value, u"/x/y.pdf"_t);
    EXPECT_TRUE(s.documentPath.madeByData);
    EXPECT_EQ(s.hideTemplate.value, 2);
    EXPECT_TRUE(s.hideTemplate.madeByData);
    // These choices go to the state alone, so not one setter call is recorded.
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(DataFileTest, UsersPrinterBecomesTheDevice)
{
    // The blanks around the user name are trimmed, and the word `UsersPrinter` itself is stored as
    // the device name.
    read(u"[@User= 佐藤 ],UsersPrinter\n"_t);
    EXPECT_EQ(engine.state.userName, u"佐藤"_t);
    EXPECT_EQ(engine.state.deviceName.value, u"UsersPrinter"_t);
    EXPECT_TRUE(engine.state.deviceName.madeByData);
}

struct PermissionCase {
    const char *name;
    QString words;
    int expected;
};

void PrintTo(const PermissionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Permissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(Permissions, GiveTheirBits)
{
    RecordingDataEngine engine;
    CTestDataDlg reader(engine);
    // The words are put at the end of the command line, so a case may hold several, parted by `|`
    // or a blank, or none.
    EXPECT_EQ(reader.ProcessSettingCommand(1, 0, u"[@Security],UserPasswd=u1,Permission="_t
                                                     + GetParam().words),
              CTestDataDlg::kSettingCommandDone);
    EXPECT_EQ(engine.state.security.value.permissions, GetParam().expected);
    EXPECT_TRUE(engine.state.security.madeByData);
}

// Each word adds its bits. ENABLE_PRINT gives 4 and ENABLE_COPY 16, so both give 20, while
// ENABLE_READ adds nothing. ENABLE_EDIT_AL begins with the whole of ENABLE_EDIT, so the longer
// word must not be taken for the shorter; together they give 40. A Permission field without words
// gives 60, the sum of 20 and 40.
INSTANTIATE_TEST_SUITE_P(
    Words, Permissions,
    ::testing::Values(PermissionCase{"printOrCopy", u"ENABLE_PRINT|ENABLE_COPY"_t, 20},
                      PermissionCase{"readThenPrint", u"ENABLE_READ ENABLE_PRINT"_t, 4},
                      PermissionCase{"readAlone", u"ENABLE_READ"_t, 0},
                      PermissionCase{"editAllBeforeEdit", u"ENABLE_EDIT_AL|ENABLE_EDIT"_t, 40},
                      PermissionCase{"noWords", u""_t, 60},
                      PermissionCase{"anyCase", u"enable_print|Enable_Copy"_t, 20}),
    [](const auto &info) { return info.param.name; });

TEST_F(DataFileTest, UnknownPermissionWordFailsSecurityAndChangesNothing)
{
    // ENABLE_ALL is not a known word, and it makes the whole command fail, not just the Permission
    // field. The error carries number 001 while the total stays 0, because a setting command is
    // not counted.
    const QString errors = read(u"[@Security],UserPasswd=secret1,OwnerPasswd=secret2,"
                                u"Permission=ENABLE_PRINT|ENABLE_ALL\n"_t);
    EXPECT_EQ(errors, u"001 行    ｴﾗｰ\nﾃﾞｰﾀ行数 = 0\n"_t);
    EXPECT_FALSE(engine.state.security.madeByData);
    EXPECT_EQ(engine.state.security.value.permissions, PdfSecurityChoice::kNoPermissionGiven);
    // The passwords stand before the bad word in the line, so this shows that nothing is stored
    // until the whole command has been accepted.
    EXPECT_TRUE(engine.state.security.value.userPassword.isEmpty());
    // Both passwords contain `secret`, so one check proves that neither is repeated in the error
    // list.
    EXPECT_FALSE(errors.contains(u"secret"_t));
}

TEST_F(DataFileTest, SecurityFieldNamesAreReadInAnyCase)
{
    // Field names and permission words match in any case, while the values keep theirs. The term
    // stays text and is not turned into a number.
    read(u"[@Security],userpasswd=abc,OWNERPASSWD=xyz,permission=enable_print,term=7\n"_t);
    const PdfSecurityChoice &s = engine.state.security.value;
    EXPECT_TRUE(engine.state.security.madeByData);
    EXPECT_EQ(s.userPassword, u"abc"_t);
    EXPECT_EQ(s.ownerPassword, u"xyz"_t);
    EXPECT_EQ(s.permissions, 4);
    EXPECT_EQ(s.term, u"7"_t);
}

TEST_F(DataFileTest, SecurityPasswordsAndTerm)
{
    // A password starts after leading blanks and ends at the next blank, so ` abc def` gives
    // `abc`. A name with nothing after the equals sign gives an empty password, and with no
    // Permission field the value stays at kNoPermissionGiven.
    read(u"[@Security], UserPasswd= abc def,OwnerPasswd=,Term=30\n"_t);
    const PdfSecurityChoice &s = engine.state.security.value;
    EXPECT_EQ(s.userPassword, u"abc"_t);
    EXPECT_TRUE(s.ownerPassword.isEmpty());
    EXPECT_EQ(s.term, u"30"_t);
    EXPECT_EQ(s.permissions, PdfSecurityChoice::kNoPermissionGiven);
}

TEST_F(DataFileTest, SelectExpressionWithoutExpressionClearsTheFilter)
{
    // The bracket in `[Price]` opens a field and not the line, so it is not taken for a command.
    read(u"[@SelectExpression],[Price] > 100\n"_t);
    EXPECT_EQ(engine.state.selectionExpression, u"[Price] > 100"_t);
    // The first read left its filter in the engine, so the empty value can only come from this
    // command.
    read(u"[@SelectExpression]\n"_t);
    EXPECT_TRUE(engine.state.selectionExpression.isEmpty());
}

struct StickerCase {
    const char *name;
    QString line;
    bool columnFirst;
    int expected;  // start index; -7 when the position is ignored
};

void PrintTo(const StickerCase &c, std::ostream *os)
{
    *os << c.name;
}

class StickerStart : public ::testing::TestWithParam<StickerCase> {};

TEST_P(StickerStart, AcceptsCellsOfTheSheetOnly)
{
    RecordingDataEngine engine;
    // A sheet of 3 columns and 4 rows, so valid indexes run from 0 to 11.
    engine.settings.stickerColumns = 3;
    engine.settings.stickerRows = 4;
    engine.settings.stickerColumnFirst = GetParam().columnFirst;
    // A value no valid position can give, which tells an ignored command from one that set index
    // 0.
    engine.state.stickerStartIndex = -7;
    CTestDataDlg reader(engine);
    reader.ProcessSettingCommand(1, 0, GetParam().line);
    EXPECT_EQ(engine.state.stickerStartIndex, GetParam().expected);
}

// Positions are column then row, both from 1. For `2,3` counting along the rows, 2 full rows of 3
// plus 1 gives 7; counting down the columns, 1 full column of 4 plus 2 gives 6. The last cell is 3
// * 3 + 2 = 11. A position off the sheet or without a row changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Positions, StickerStart,
    ::testing::Values(StickerCase{"first", u"[@SeelSkiPos],1,1"_t, false, 0},
                      StickerCase{"rowFirst", u"[@SeelSkiPos],2,3"_t, false, 7},
                      StickerCase{"columnFirst", u"[@SeelSkiPos],2,3"_t, true, 6},
                      StickerCase{"last", u"[@SeelSkiPos],3,4"_t, false, 11},
                      StickerCase{"columnZero", u"[@SeelSkiPos],0,1"_t, false, -7},
                      StickerCase{"rowZero", u"[@SeelSkiPos],1,0"_t, false, -7},
                      StickerCase{"columnPast", u"[@SeelSkiPos],4,1"_t, false, -7},
                      StickerCase{"rowPast", u"[@SeelSkiPos],1,5"_t, false, -7},
                      StickerCase{"tooFewFields", u"[@SeelSkiPos],1"_t, false, -7}),
    [](const auto &info) { return info.param.name; });

TEST_F(DataFileTest, TsvPathAndSeparatorCommand)
{
    // The .tsv name makes the tab the separator at the start, so `1,2` stays one field. After the
    // Sepalater command the comma separates, and the tab in `3\t4` becomes part of the value.
    read(u"[@TextData]\nA\t1,2\n[@Sepalater Comma]\nB,3\t4\n"_t, 0, u"data.tsv"_t);
    EXPECT_EQ(engine.calls,
              (QStringList{u"SetTextDataByTag A 1,2"_t, u"SetTextDataByTag B 3\t4"_t}));
    EXPECT_FALSE(engine.state.tabSeparated);
}

TEST_F(DataFileTest, TableAndTagCommandsReachTheirSetters)
{
    // TextDataSerial counts its lines from 0 by itself, while TextDataAt takes the index from the
    // line. EraseTblVertLine, BREAK and Slide act as soon as they are read and need no data line.
    read(u"[@TagData]\nT1,v1\n[@TextDataSerial]\nfirst\nsecond\n[@TextDataAt]\n5,five\n"
         u"[@RestoreTableData]\n1,2,cell\n[@TableTextColor]\n3,ff0000\n"
         u"[@TblColmJyoin]\n1,2,300,00ff00,0000ff\n[@HideTableCell]\n2,75,,69\n"
         u"[@TableLineStyle]\n9\n[@EraseTblVertLine]\n[@BREAK]\n[@Slide]\n"
         u"[@StartingPage]\n12\n[@PathWord]\nword\n[@DefaultSource]\n4\n"_t);
    // Colours are written red first but stored with red in the lowest byte, so `ff0000` is
    // recorded as ff and `0000ff` as ff0000. The 300 for the joined columns is kept in one byte:
    // 300 - 256 = 44. Of the fields `75,,69` for the hidden cell, 69 is what arrives. PathWord and
    // DefaultSource make no call.
    EXPECT_EQ(engine.calls,
              (QStringList{u"SetTagData T1 v1"_t, u"SetTextDataAt 0 first"_t,
                           u"SetTextDataAt 1 second"_t, u"SetTextDataAt 5 five"_t,
                           u"SetTableCellText 1 2 cell"_t, u"SetTableColumnTextColor 3 ff"_t,
                           u"JoinTableColumns 1 2 44 ff00 ff0000"_t, u"HideTableCell 2 69"_t,
                           u"SetTableLineStyle 9"_t, u"EraseTableVertLine"_t,
                           u"InsertPageBreak"_t, u"AdvanceRecord"_t, u"SetStartingPage 12"_t}));
    EXPECT_EQ(engine.state.defaultPaperSource, 4);
}

TEST_F(DataFileTest, GridAndChartCommands)
{
    const QString errors = read(u"[@GridData]\n[@GridData],G1\n1,2\n[@GridTytl]\n0,Title\n"
                                u"3,4\n[@GraphData],C1,Vartical,AxisSets\nx,1,2\n"_t);
    EXPECT_EQ(errors, u"001 行   ｸﾞﾘｯﾄﾞのﾃﾞｰﾀ設定 データ数が少ない\nﾃﾞｰﾀ行数 = 8\n"_t);
    // In the chart call the 1 after the tag comes from `Vartical` and the 2 from `AxisSets`.
    EXPECT_EQ(engine.calls,
              (QStringList{u"PutGridRecordByTag G1 1|2"_t, u"SetGridTitleByTag G1 0 Title"_t,
                           u"PutGridRecordByTag G1 3|4"_t,
                           u"SetGraphDataFromCommand C1 1 0 0 2 x|1|2"_t}));
}

TEST_F(DataFileTest, RefusedGridTitleHasItsOwnCode)
{
    // The title line itself, number 3, is listed when the grid refuses it, not the GridTytl
    // command above it.
    engine.refuse.insert(u"SetGridTitleByTag"_t);
    const QString errors = read(u"[@GridData],G\n[@GridTytl]\n9,T\n"_t);
    EXPECT_EQ(errors, u"003 行   ｸﾞﾘｯﾄﾞのﾀｲﾄﾙ文字変更 ｴﾗｰ\nﾃﾞｰﾀ行数 = 3\n"_t);
}

TEST_F(DataFileTest, LongNamesAreListed)
{
    const QString longName(101, u'n');
    const QString errors = read(u"[@BarcodeData]\nB1,"_t + longName + u"\n[@GridData],"_t
                                + longName + u"\n"_t);
    EXPECT_EQ(errors, u"002 行   ﾊﾞｰｺｰﾄﾞのﾃﾞｰﾀ設定 データ長が長いｴﾗｰ\n"
                      u"003 行   ｸﾞﾘｯﾄﾞのﾃﾞｰﾀ設定 データ長が長いｴﾗｰ\nﾃﾞｰﾀ行数 = 3\n"_t);
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(DataFileTest, BitmapNamesStayInsideTheImageFolder)
{
    QDir(dir.path()).mkdir(u"images"_t);
    // Has to be set before the read, as names are checked against this folder. The file itself
    // need not exist: `logo.png` was never written and is still accepted.
    engine.folders.folder = dir.filePath(u"images"_t);
    const QString errors = read(u"[@BitmapData]\nLogo,logo.png\n[@BitmapData]\n"
                                u"Logo,../../etc/passwd\n"_t);
    // The name that climbs out of the folder is listed with its own line and never reaches the
    // setter.
    EXPECT_EQ(errors, u"004 行   ﾋﾞｯﾄﾏｯﾌﾟのﾌｧｲﾙ名設定 ｴﾗｰ\nﾃﾞｰﾀ行数 = 4\n"_t);
    EXPECT_EQ(engine.calls, QStringList{u"SetBitmapDataByTag Logo logo.png"_t});
}

TEST_F(DataFileTest, ChainIgnoresLinesUntilTheNextCommand)
{
    // `x,y` would become a distributed record if Chain did not switch the reading of data lines
    // off.
    read(u"[@Chain]\nx,y\n[@TagData]\na,b\n"_t);
    EXPECT_EQ(engine.calls, QStringList{u"SetTagData a b"_t});
}

TEST_F(DataFileTest, OpenBracketWithoutCloseIsData)
{
    // Without a closing bracket the line stays in the TagData mode and is split at the comma, so
    // the tag is `[@odd`.
    read(u"[@TagData]\n[@odd,value\n"_t);
    EXPECT_EQ(engine.calls, QStringList{u"SetTagData [@odd value"_t});
}

TEST_F(DataFileTest, BlankLineIsOneEmptyFieldWhenAsked)
{
    // Must be set before the read. The blank line then makes a record with one empty field,
    // recorded as the data set number and nothing after it.
    engine.settings.skipSpace = 1;
    read(u"a\n\nb\n"_t);
    EXPECT_EQ(engine.callsOf(u"PutDistributedRecord"_t),
              (QStringList{u"0 a"_t, u"0 "_t, u"0 b"_t}));
}

// ---- heading, sample and column kinds ---------------------------------------

TEST_F(DataFileTest, HeadingTitlesSampleAndColumnKinds)
{
    // One heading line. The titles give each column a hint, and the values below then settle its
    // kind, so the two arrays can differ: the date column has hint 3 but kind 2.
    engine.settings.headingLineCount = 1;
    read(u"番号,品名,受注日,金額\n0012,りんご,20240105,1200\n0013,みかん,20240106,abc\n"_t);
    const DataRunState &s = engine.state;
    EXPECT_EQ(s.headingTitles, (QStringList{u"番号"_t, u"品名"_t, u"受注日"_t, u"金額"_t}));
    // Taken from the first line after the headings; the second data line does not replace it.
    EXPECT_EQ(s.sampleRecord,
              (QStringList{u"0012"_t, u"りんご"_t, u"20240105"_t, u"1200"_t}));
    EXPECT_EQ(s.columnHints[0], 2);
    EXPECT_EQ(s.columnHints[2], 3);
    EXPECT_EQ(s.columnHints[3], 0);
    EXPECT_EQ(s.columnKinds[0], 2);  // digits starting with 00
    EXPECT_EQ(s.columnKinds[1], 3);
    EXPECT_EQ(s.columnKinds[2], 2);  // digits under a date title
    EXPECT_EQ(s.columnKinds[3], 3);  // text once stays text
}

TEST_F(DataFileTest, WithoutHeadingsTheFirstLineIsTheSample)
{
    // The header of Distribute is not a sample, so the sample is `x,1`. Plain digits without a
    // leading 00 or a telling title give kind 1.
    read(u"[@Distribute]\nA,B\nx,1\ny,2\n"_t);
    EXPECT_EQ(engine.state.sampleRecord, (QStringList{u"x"_t, u"1"_t}));
    EXPECT_EQ(engine.state.columnKinds[1], 1);
}

// ---- data sets and files ----------------------------------------------------

TEST_F(DataFileTest, GridBoundSetPassesItsTitleLine)
{
    SubDataTarget grid;
    grid.tag = u"G"_t;
    grid.firstLineTitles = true;
    // Counted from 0, so the `k` column is left out of both the titles and the record.
    grid.firstDataColumn = 1;
    grid.dataName = u"Sales"_t;
    engine.subTargets.insert(2, grid);
    engine.settings.additionalCsvCount = 1;
    CTestDataDlg reader(engine);
    // The number between the @ signs is replaced by the set's data name in the stored path, while
    // the file on disk keeps its name.
    const QString path = write(u"k,T1,T2\nk,1,2\n"_t, u"form_@3@.CSV"_t);
    ASSERT_EQ(reader.ReadDataFile(2, path), 1);
    EXPECT_EQ(engine.calls,
              (QStringList{u"SetGridTitlesByTag G T1|T2"_t, u"PutGridRecordByTag G 1|2"_t}));
    EXPECT_EQ(engine.state.dataSetPaths[2], dir.filePath(u"form_@Sales@.CSV"_t));
    // The flag must be off again after the read, or later data would still be treated as bound to
    // the grid.
    EXPECT_FALSE(engine.state.gridBoundReading);
}

TEST_F(DataFileTest, ChartBoundSetSkipsItsFirstLine)
{
    // The chart kind is set explicitly; the grid test leaves it alone because a target is a grid
    // unless told otherwise.
    SubDataTarget chart;
    chart.kind = SubDataTarget::Kind::Chart;
    chart.tag = u"C"_t;
    chart.skipFirstLine = true;
    chart.vertical = true;
    engine.subTargets.insert(1, chart);
    // `head` is passed over and makes no call, and the 1 after the tag comes from `vertical`.
    read(u"head\nx,1\n"_t, 1);
    EXPECT_EQ(engine.calls, QStringList{u"SetGraphDataFromCommand C 1 0 0 0 x|1"_t});
}

TEST_F(DataFileTest, ControlFormKeepsItsLines)
{
    // One line is skipped at the top. The Margin command is not kept with the data lines, and the
    // kept lines lose their CR LF.
    engine.settings.controlFormType = 1;
    engine.settings.controlFormSkipCount = 1;
    read(u"head\r\nA,1\r\n[@Margin],1,1\r\nB,2\r\n"_t);
    EXPECT_EQ(engine.state.controlFormLines, (QStringList{u"A,1"_t, u"B,2"_t}));
    EXPECT_TRUE(engine.state.controlFormLoaded);
    // Loaded once, the data is not read again.
    CTestDataDlg reader(engine);
    // The file does not exist, so a result of 1 shows that the loaded flag in the engine ended the
    // read before the file was opened.
    EXPECT_EQ(reader.ReadDataFile(0, dir.filePath(u"missing.csv"_t)), 1);
}

TEST_F(DataFileTest, ShiftJisFileIsDetected)
{
    // Turns on detection of the code from the bytes, so the file is written as raw bytes and not
    // through write().
    engine.settings.textDataType = 0;
    const QString path = dir.filePath(u"sjis.csv"_t);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "[@TextData]", CR LF, "名前,山田" in code page 932.
    file.write("[@TextData]\r\n\x96\xbc\x91\x4f,\x8e\x52\x93\x63\r\n");
    // The QFile is still in scope when the reader opens the path, so its buffer must be written
    // out first.
    file.close();
    CTestDataDlg reader(engine);
    ASSERT_EQ(reader.ReadDataFile(0, path), 1);
    EXPECT_EQ(engine.calls, QStringList{u"SetTextDataByTag 名前 山田"_t});
    // The detected code is kept for the data set, with 1 for Shift-JIS.
    EXPECT_EQ(engine.state.dataSetCodes[0], 1);
    EXPECT_EQ(engine.state.mainDataPath, path);
}

// A byte that is not the file's code is replaced and told with its line; the
// lines after it are read as usual.
TEST_F(DataFileTest, BadBytesAreToldByLineAndTheDataGoesOn)
{
    engine.settings.textDataType = 0;
    const QString path = dir.filePath(u"bad.csv"_t);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "[@TextData]", "名前,山\xFF", "住所,東京" in code page 932 with CR LF.
    file.write("[@TextData]\r\n\x96\xbc\x91\x4f,\x8e\x52\xff\r\n"
               "\x8f\x5a\x8f\x8a,\x93\x8c\x8b\x9e\r\n");
    file.close();
    CTestDataDlg reader(engine);
    ASSERT_EQ(reader.ReadDataFile(0, path), 1) << qPrintable(reader.lastError());
    // Only the bad byte becomes U+FFFD. The line break after it survives, so the next line keeps
    // its own tag and text.
    EXPECT_EQ(engine.calls, (QStringList{u"SetTextDataByTag 名前 山\uFFFD"_t,
                                          u"SetTextDataByTag 住所 東京"_t}));
    // No code reads the block whole: the CR LF file is taken as Shift-JIS.
    ASSERT_EQ(reader.textWarnings().size(), 2) << qPrintable(reader.textWarnings().join(u'\n'));
    EXPECT_TRUE(reader.textWarnings()[0].endsWith(u"read as Shift-JIS"_t));
    EXPECT_TRUE(reader.textWarnings()[1].startsWith(u"Line 2 of "_t))
        << qPrintable(reader.textWarnings()[1]);
}

TEST_F(DataFileTest, MissingFileAndBadDataSetFailWithAReason)
{
    CTestDataDlg reader(engine);
    EXPECT_EQ(reader.ReadDataFile(0, dir.filePath(u"missing.csv"_t)), 0);
    EXPECT_FALSE(reader.lastError().isEmpty());
    // The file is valid here, so it is the data set number 100 that makes the read fail.
    EXPECT_EQ(reader.ReadDataFile(100, write(u"a\n"_t)), 0);
    // The reason is a single line without a break at its end.
    EXPECT_FALSE(reader.lastError().contains(u'\n'));
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(DataFileTest, QvfFileSaveCsvAndDbCsv)
{
    CTestDataDlg reader(engine);
    // QvfFile builds the distribute lists from the form at once, and the lines under DbCsv go to
    // their own setter and not to PutDistributedRecord.
    ASSERT_EQ(reader.ReadDataFile(0, write(u"[@QvfFile=a.qvf],SaveCsv\n[@DbCsv]\n1,2\n"_t)), 1);
    EXPECT_FALSE(reader.saveCsv());
    EXPECT_EQ(engine.calls,
              (QStringList{u"BuildDistributeListsFromForm"_t, u"PutDbCsvRecord 1|2"_t}));
}

TEST(ProcessDataText, StartsInDistributorModeWithAHeader)
{
    RecordingDataEngine engine;
    CTestDataDlg reader(engine);
    // Takes the text without a file. With no distribute header `a,b` makes no call, and the last
    // line counts even without a line end.
    reader.ProcessDataText(u"a,b\r\n[@TagData]\r\nt,v"_t);
    EXPECT_EQ(engine.calls, QStringList{u"SetTagData t v"_t});
    engine.calls.clear();
    engine.settings.hasDistributeHeader = true;
    // The first text ended in the TagData mode. That `a,b` is now a distributed record shows that
    // each call starts its mode afresh.
    reader.ProcessDataText(u"a,b\r\n"_t);
    EXPECT_EQ(engine.calls, QStringList{u"PutDistributedRecord 0 a|b"_t});
}

} // namespace
