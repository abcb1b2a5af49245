/*
 * Checks how a data file is rearranged before its records are handed on: sorted by keys, turned
 * from lines into columns, packed so that several records share one line, or unpacked into one
 * line per group. The fixture writes the text, lets a CTestDataDlg read it and returns the records
 * the engine received, so the cases see the rebuilt lines after they were split into fields again.
 * The reshaping is chosen in the engine's settings, which have to be filled before records() is
 * called. The last group of cases tests the encoding that keeps a rebuilt line readable.
 */
#include "engine/data/datafilereader.h"
#include "qtprinters.h"

#include "recordingdataengine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString operator""_t(const char16_t *text, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(size));
}

class ReshapeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingDataEngine engine;
    // Error text of the latest records() call, kept because that call returns the records.
    QString errors;

    ReshapeTest() { engine.settings.textDataType = 3; }

    // The records the reshaped file handed to the feeder, fields joined by "|".
    QStringList records(const QString &text)
    {
        const QString path = dir.filePath(u"data.csv"_t);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        // The file object is still in scope during the read, so it must be closed for the whole
        // text to be on disk.
        file.close();
        CTestDataDlg reader(engine);
        EXPECT_EQ(reader.ReadDataFile(0, path), 1);
        errors = reader.errorText();
        QStringList out;
        // Recorded calls are not cleared here, so a second call in the same test would return the
        // earlier records too.
        for (const QString &call : engine.callsOf(u"PutDistributedRecord"_t))
            out.append(call.mid(2));  // "0 " of the data set
        return out;
    }

    // Each key is three numbers: the column from 1, then 1 for numeric or 0 for text, then 1 for
    // descending or 0 for ascending. The copy has no bounds check, so the list must not be longer
    // than `sortKeys`.
    void sortBy(std::initializer_list<int> triples)
    {
        std::copy(triples.begin(), triples.end(), engine.settings.sortKeys.begin());
    }

    // Mode 1 packs and mode 2 unpacks. Columns count from 1, the group includes both `start` and
    // `end`, and a 0 in `breaks` is an unused place.
    void group(int mode, int start, int end, int reps, std::array<int, 4> breaks = {})
    {
        engine.settings.reshapeMode = mode;
        engine.settings.groupStart = start;
        engine.settings.groupEnd = end;
        engine.settings.maxRepetitions = reps;
        engine.settings.reshapeBreaks = breaks;
    }
};

// ---- sorting ----------------------------------------------------------------

TEST_F(ReshapeTest, NumericSortIsStable)
{
    // As text `10` would come before `9`. The two lines with 10 keep their order from the file.
    sortBy({1, 1, 0});
    EXPECT_EQ(records(u"10,first\n9,x\n10,second\n"_t),
              (QStringList{u"9|x"_t, u"10|first"_t, u"10|second"_t}));
}

TEST_F(ReshapeTest, DescendingTextKeyThenSecondKey)
{
    // Column 2 as text, descending, puts `b` first; column 1 as a number, ascending, then orders
    // the two `a` lines. The blank line is dropped and not counted.
    sortBy({2, 0, 1, 1, 1, 0});
    EXPECT_EQ(records(u"3,a\n1,b\n2,a\n\n"_t), (QStringList{u"1|b"_t, u"2|a"_t, u"3|a"_t}));
    EXPECT_EQ(errors, u"ﾃﾞｰﾀ行数 = 3\n"_t);
}

TEST_F(ReshapeTest, HeadingLinesAreNotSortedAndComeFirst)
{
    // Without this the title line would be sorted among the data.
    engine.settings.headingLineCount = 1;
    sortBy({1, 1, 0});
    EXPECT_EQ(records(u"No,Name\n2,b\n1,a\n"_t),
              (QStringList{u"No|Name"_t, u"1|a"_t, u"2|b"_t}));
    EXPECT_EQ(engine.state.headingTitles, (QStringList{u"No"_t, u"Name"_t}));
}

TEST_F(ReshapeTest, SettingCommandsRunWhileSortingAndTakeNoNumber)
{
    // The command stands between two data lines, yet it is carried out and leaves no record
    // behind.
    sortBy({1, 1, 0});
    EXPECT_EQ(records(u"2,b\n[@SelectExpression],x\n1,a\n"_t),
              (QStringList{u"1|a"_t, u"2|b"_t}));
    EXPECT_EQ(engine.state.selectionExpression, u"x"_t);
    EXPECT_EQ(errors, u"ﾃﾞｰﾀ行数 = 2\n"_t);
}

TEST_F(ReshapeTest, KeyKindOtherThanTextOrNumberIsIgnored)
{
    // Kind 7 is skipped and the next key decides. Had column 1 been used, `a` would have come
    // first.
    sortBy({1, 7, 0, 2, 1, 0});
    EXPECT_EQ(records(u"a,2\nb,1\n"_t), (QStringList{u"b|1"_t, u"a|2"_t}));
}

// ---- swapping ---------------------------------------------------------------

TEST_F(ReshapeTest, SwapTurnsThreeLinesOfTwoIntoTwoOfThree)
{
    // The line `c` is one field short, so the second rebuilt line ends with an empty field to keep
    // its width at three.
    engine.settings.axisSwap = true;
    EXPECT_EQ(records(u"a,1\nb,2\nc\n"_t), (QStringList{u"a|b|c"_t, u"1|2|"_t}));
}

TEST_F(ReshapeTest, SwappedValuesAreQuotedAgain)
{
    // The rebuilt line is split again later, so `x,y` needs its quotes back or the line would have
    // three fields.
    engine.settings.axisSwap = true;
    EXPECT_EQ(records(u"\"x,y\",1\nz,2\n"_t), (QStringList{u"x,y|z"_t, u"1|2"_t}));
}

TEST_F(ReshapeTest, RebuiltLineOverOneHundredThousandIsReadWhole)
{
    engine.settings.axisSwap = true;
    QString text;
    const QString value(49, u'v');
    // 3000 values of 50 characters each; the last digit varies, and for the final value 2999 it is
    // 9.
    for (int i = 0; i < 3000; ++i)
        text += value + QString::number(i % 10) + u'\n';
    const QStringList result = records(text);
    ASSERT_EQ(result.size(), 1);
    const QStringList fields = result[0].split(u'|');
    ASSERT_EQ(fields.size(), 3000);  // 150000 characters in one rebuilt line
    EXPECT_EQ(fields.last(), value + u'9');
}

// ---- packing ----------------------------------------------------------------

TEST_F(ReshapeTest, PackingByBreakColumnFillsEmptyGroups)
{
    // Column 1 is the break, so a change from A to B starts a new line. A fills three groups of
    // two values; B has one group, and its four missing values stay empty so that `tb` keeps its
    // column.
    group(1, 2, 3, 3, {1, 0, 0, 0});
    EXPECT_EQ(records(u"A,1,2,ta\nA,3,4,ta\nA,5,6,ta\nB,7,8,tb\n"_t),
              (QStringList{u"A|1|2|3|4|5|6|ta"_t, u"B|7|8|||||tb"_t}));
}

TEST_F(ReshapeTest, PackingWithoutBreaksStartsAgainWhenFull)
{
    // With no break column a line ends when its 2 places are full, so five records give three
    // lines. The fields outside the group come from the first record on every line, which is why
    // `h1` and `t1` repeat.
    group(1, 2, 2, 2);
    EXPECT_EQ(records(u"h1,a,t1\nh2,b,t2\nh3,c,t3\nh4,d,t4\nh5,e,t5\n"_t),
              (QStringList{u"h1|a|b|t1"_t, u"h1|c|d|t1"_t, u"h1|e||t1"_t}));
}

TEST_F(ReshapeTest, PackedTitleLineNumbersTheRepetitions)
{
    // Of the two heading lines only the last is the title line and gets numbered repetitions;
    // `Report` passes unchanged.
    engine.settings.headingLineCount = 2;
    group(1, 2, 3, 3);
    EXPECT_EQ(records(u"Report\nNo,title,qty,Note\n1,a,5,n\n"_t),
              (QStringList{u"Report"_t,
                           u"No|title|qty|title-2|qty-2|title-3|qty-3|Note"_t,
                           u"1|a|5|||||n"_t}));
}

TEST_F(ReshapeTest, PackingGroupAtTheFirstColumn)
{
    // The group starts at column 1, so nothing stands before it and the line opens with a value.
    group(1, 1, 1, 3);
    EXPECT_EQ(records(u"a\nb\n"_t), (QStringList{u"a|b|"_t}));
}

// ---- unpacking --------------------------------------------------------------

TEST_F(ReshapeTest, UnpackingGivesOneLinePerUsedGroup)
{
    // In the file the last group of the second line is an empty field and two backslashes. Both
    // count as unused, so that group gives no line.
    group(2, 3, 4, 2);
    EXPECT_EQ(records(u"h1,h2,a,b,c,d,t\nk1,k2,e,f,,\\\\,t2\n"_t),
              (QStringList{u"h1|h2|a|b|t"_t, u"h1|h2|c|d|t"_t, u"k1|k2|e|f|t2"_t}));
}

TEST_F(ReshapeTest, UnpackingTitleLineKeepsOneRepetition)
{
    // The title line keeps the names of the first group, `x` and `y`, and is not repeated for the
    // second.
    engine.settings.headingLineCount = 1;
    group(2, 2, 3, 2);
    EXPECT_EQ(records(u"No,x,y,x2,y2,Note\n1,a,b,c,d,n\n"_t),
              (QStringList{u"No|x|y|Note"_t, u"1|a|b|n"_t, u"1|c|d|n"_t}));
}

TEST_F(ReshapeTest, ShortLineLowersTheRepetitionsForTheRestOfTheFile)
{
    // The first line has room for 2 groups, not 3. The lower count stays for the next line, where
    // `e` is therefore a field after the groups and is repeated in both records.
    group(2, 2, 2, 3);
    EXPECT_EQ(records(u"k,a,b\nm,c,d,e\n"_t),
              (QStringList{u"k|a"_t, u"k|b"_t, u"m|c|e"_t, u"m|d|e"_t}));
}

TEST_F(ReshapeTest, InvalidGroupSettingsReadThePlainFile)
{
    // The group would end before it starts, so no reshaping takes place and the line comes through
    // as it is.
    group(1, 3, 2, 2);
    EXPECT_EQ(records(u"a,b,c\n"_t), QStringList{u"a|b|c"_t});
}

// ---- encoding fields of rebuilt lines ---------------------------------------

struct FieldCase {
    const char *name;
    // 0 adds no separator, 1 puts it before the value and 2 after it.
    int position;
    bool tsv;
    bool doubledQuotes;
    QString value;
    QString expected;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FormatFields, EncodeForTheDialect)
{
    RecordingDataEngine engine;
    // Set before the reader is built, as in the fixture.
    engine.settings.doubledQuotes = GetParam().doubledQuotes;
    CTestDataDlg reader(engine);
    EXPECT_EQ(reader.FormatField(GetParam().position, GetParam().tsv, GetParam().value),
              GetParam().expected);
}

// With commas a value holding a comma or a quote is wrapped in quotes, and an inner quote is
// doubled only when `doubledQuotes` is on. With tabs nothing is wrapped, but the doubling still
// applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFields,
    ::testing::Values(FieldCase{"alone", 0, false, false, u"a"_t, u"a"_t},
                      FieldCase{"separatorFirst", 1, false, false, u"a"_t, u",a"_t},
                      FieldCase{"separatorAfter", 2, true, false, u"a"_t, u"a\t"_t},
                      FieldCase{"commaWrapped", 0, false, false, u"a,b"_t, u"\"a,b\""_t},
                      FieldCase{"quoteWrapped", 1, false, false, u"a\"b"_t, u",\"a\"b\""_t},
                      FieldCase{"quoteDoubled", 0, false, true, u"a\"b"_t, u"\"a\"\"b\""_t},
                      FieldCase{"tabNeverWrapped", 0, true, true, u"a,\"b"_t, u"a,\"\"b"_t}),
    [](const auto &info) { return info.param.name; });

} // namespace
