// The "@Graph" block: read and written back line for line, the writer's
// conditions and formats, and the reader's limits on outside input.

#include "charttesting.h"

#include <gtest/gtest.h>

namespace {

// The lines stand in the writer's order and format, since the round trip compares them as text:
// colours in hex, an empty field for no colour, scale values with six decimals. A change to the
// writer's order or number format has to be made here too.
const QStringList kBarBlock = {
    QStringLiteral("!\"Tag\",\"売上\""),
    QStringLiteral("!\"RECT\",200,-300,1200,-900"),
    QStringLiteral("!\"GRAPHTYPE\",0"),
    QStringLiteral("!\"MODE\",3,0,1"),
    QStringLiteral("!\"EDITPAGE\",2"),
    QStringLiteral("!\"FONT\",0,0,0"),
    QStringLiteral("!\"LINE\",1,2,ff,0,3,0"),
    QStringLiteral("!\"SUBLINE\",0,0,0,0,1,1,ffff00"),
    QStringLiteral("!\"SCALE\",0,1,ff0000,2,0"),
    QStringLiteral("!\"DATA\",4,80"),
    QStringLiteral("!\"PAST\",,0,2,1,15"),
    QStringLiteral("!\"SUBSIDI\",1,0,1,0,0,0,ff,\"系列１\",1,0,11,2,1,1,2,ff00,3,,\"系列２\",0,1,0"),
    QStringLiteral("!\"ITEM\",0,ff,\"4月\",10,,\"5月\""),
    QStringLiteral("!\"GRIDDATAINF\",\"明細\",3,1,1,0,1,2,1,0"),
    QStringLiteral("!\"CSVADDTYPE\",2,1,0,1,sub.csv"),
    QStringLiteral("!\"FROMSUBCSV\",1"),
    QStringLiteral("!\"TABLESELECT\",1,0,2,1,,2,-1,4"),
    QStringLiteral("!\"HANREI\",1"),
    QStringLiteral("!\"LRFLAMETYPE\",1"),
    QStringLiteral("!\"XSTREDIT\",1,0,2"),
    QStringLiteral("!\"XMEMORIATRIVUTE\",1,0,1,2,0,1"),
    QStringLiteral("!\"YMEMORIATRIVUTE\",0,2,1,1,1,1,1,0"),
    QStringLiteral("!\"MEMORI\",0.000000,100.000000,1.000000,0.000000,100.000000,20.000000,"
                   "-5.500000,5.500000,0.500000"),
    QStringLiteral("!\"MANAGELINE\",80.000000,20.000000,1,1,2,1,ff,1,3,ffff"),
    QStringLiteral("!\"CENTERLINE\",2,1,1,0,ff00ff,2.500000,50.000000"),
    QStringLiteral("!\"INTERSECT\",1,10.000000"),
    QStringLiteral("!\"3DTYPE\",1,20,30,40,50"),
};

} // namespace

// Reads the block, checks the values that are stored differently from how they are written, then
// writes it back. The field checks matter because a reader and a writer with the same mistake
// would still pass the text comparison.
TEST(GraphBlock, ABlockReadsAndWritesBackLineForLine)
{
    const GraphBlockReader reader = charttest::readLines(kBarBlock);
    EXPECT_TRUE(reader.error.isEmpty()) << reader.error.toStdString();
    const GRAPH_SETTING &s = reader.definition.Setting;
    EXPECT_EQ(reader.definition.Tag, QStringLiteral("売上"));
    EXPECT_EQ(s.RectSetting, (RECT{200, -300, 1200, -900}));
    // The first PAST value is empty, which is read as -1, no colour; a written 0 would be black.
    EXPECT_EQ(s.PastColor, -1);
    ASSERT_EQ(reader.definition.Series.size(), 2u);
    // An entry has eleven values, and the last one packs two flags as digits: 11 sets both
    // JoinLine and OutMarkChange, 0 sets neither.
    EXPECT_EQ(reader.definition.Series[0].JoinLine, 1);
    EXPECT_EQ(reader.definition.Series[0].OutMarkChange, 1);
    EXPECT_EQ(reader.definition.Series[1].FillColor, -1);
    EXPECT_EQ(reader.definition.Items[1].FillColor, -1);
    // Columns are stored one higher than they are written, so 2, -1 and 4 become 3, 0 and 5, and 0
    // means no column.
    EXPECT_EQ(s.TableCols, (std::array<std::int16_t, 3>{3, 0, 5}));
    EXPECT_EQ(s.YMax, 100.0);
    EXPECT_EQ(s.Y2Min, -5.5);
    EXPECT_EQ(reader.definition.GridName, QStringLiteral("明細"));
    EXPECT_EQ(reader.definition.AddCsvName, QStringLiteral("sub.csv"));
    // The writer puts the @Graph heading in front; the reader was given the lines without it.
    EXPECT_EQ(charttest::writtenLines(reader.definition), QStringList{"@Graph"} + kBarBlock);
}

TEST(GraphBlock, KindsWriteOnlyTheirKeys)
{
    struct Case {
        int kind;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {5, {"STRAPTYPE"}, {"LRFLAMETYPE", "XSTREDIT", "MEMORI", "INTERSECT", "KABUKATYP"}},
        {7, {"STRAPTYPE"}, {"YMEMORIATRIVUTE", "MANAGELINE"}},
        {11, {"KABUKATYP", "MEMORI"}, {"STRAPTYPE", "INTERSECT"}},
        {3, {"MEMORI"}, {"STRAPTYPE", "INTERSECT", "KABUKATYP", "SUBSIDI", "ITEM", "3DTYPE"}},
        {10, {"INTERSECT"}, {"KABUKATYP"}},
    };
    for (const Case &c : cases) {
        // Apart from the kind, the data set is left at its defaults, so the differences between
        // the cases come from the kind alone.
        GRAPH_DATASET data;
        data.Setting.GraphType = std::int16_t(c.kind);
        const QString text = charttest::writtenLines(data).join(u'\n');
        // Keys are searched with their quotes, because MEMORI is also part of XMEMORIATRIVUTE and
        // YMEMORIATRIVUTE and would otherwise be found there.
        for (const QString &key : c.present)
            EXPECT_TRUE(text.contains(u'"' + key + u'"')) << c.kind << ' ' << key.toStdString();
        for (const QString &key : c.absent)
            EXPECT_FALSE(text.contains(u'"' + key + u'"')) << c.kind << ' ' << key.toStdString();
    }
}

TEST(GraphBlock, TheReaderTakesItsValuesByItsRules)
{
    // Each case reads a short block of its own and tests the result with a function, since the
    // rules touch different fields; the text in what names the rule when a case fails.
    struct Case {
        QStringList lines;
        std::function<bool(const GraphBlockReader &)> check;
        const char *what;
    };
    const Case cases[] = {
        {{"!\"tag\",\"a\"", "!\"TAG\",\"b\",\"c\""},
         [](const GraphBlockReader &r) { return r.definition.Tag == "c"; },
         "keys in any case; every value sets the tag"},
        {{"!\"PAST\",0,1"},
         [](const GraphBlockReader &r) { return r.definition.Setting.PastColor == 0; },
         "black plot area stays black"},
        {{"!\"RECT\",1,2,3,4,5,6"},
         [](const GraphBlockReader &r) {
             // The fifth and sixth values overwrite left and top, while right and bottom keep 3
             // and 4.
             return r.definition.Setting.RectSetting == RECT{5, 6, 3, 4};
         },
         "RECT starts over after its fourth value"},
        {{"!\"TABLESELECT\",1,0,2,1,,2"},
         [](const GraphBlockReader &r) {
             // The only column given, 2, is stored as 3; the two missing ones stay 0, the stored
             // form of no column.
             return r.definition.Setting.TableCols == std::array<std::int16_t, 3>{3, 0, 0};
         },
         "older files: columns stop at the first missing"},
        {{"!\"SUBSIDI\",1,0,1,0,0,0,ff,\"x\",1,0"},
         [](const GraphBlockReader &r) { return r.definition.Series.empty() && r.unsupported; },
         "an entry without its eleventh value is dropped"},
        {{"!\"GRAPHTYPE\",zz"},
         [](const GraphBlockReader &r) { return r.definition.Setting.GraphType == 0; },
         "a value that is no number is 0"},
        {{"!\"NOSUCHKEY\",1"},
         [](const GraphBlockReader &r) { return r.unsupported && r.error.contains("NOSUCHKEY"); },
         "unknown keys are skipped and noted"},
        {{"!\"HANREI\",1,//,0"},
         [](const GraphBlockReader &r) { return r.definition.Setting.Hanrei == 1; },
         "a trailing // ends the values"},
        {{"!\"LINE\",1,2,ffffffff,0,3,ffffffff", "!\"SUBSIDI\",1,0,1,0,ffffffff,0,,\"x\",1,0,0"},
         [](const GraphBlockReader &r) {
             // Taken as a full 32-bit number, ffffffff would be -1, the mark for no colour, and a
             // white line would disappear. Keeping six digits gives 0xffffff.
             const GRAPH_SETTING &s = r.definition.Setting;
             return s.MainLineColor == 0xffffff && s.FrameLineColor == 0xffffff
                    && r.definition.Series.size() == 1
                    && r.definition.Series[0].LineColor == 0xffffff;
         },
         "eight f digits read as six: white"},
        {{"!\"GRAPHTYPE\",70000"},
         [](const GraphBlockReader &r) {
             // 70000 doesn't fit in 16 bits; 70000 - 65536 leaves 4464, and the reader has to keep
             // that same remainder.
             return r.definition.Setting.GraphType == std::int16_t(70000);
         },
         "values are cut to the field's width"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.check(charttest::readLines(c.lines))) << c.what;
}

TEST(GraphBlock, TheReadingOffsetMovesTheRectangleButNotTheWrittenOne)
{
    const GraphBlockReader r =
        charttest::readLines({QStringLiteral("!\"RECT\",100,-100,300,-300")}, 50, 20);
    // The first offset is added to left and right, the second is subtracted from top and bottom
    // because down is negative: 100 becomes 150 and -100 becomes -120. The size stays 200 by 200.
    EXPECT_EQ(r.definition.Setting.RectSetting, (RECT{150, -120, 350, -320}));
}

TEST(GraphBlock, OutsideInputIsHeldToTheChartsLimits)
{
    QString series = QStringLiteral("!\"SUBSIDI\"");
    // One entry more than the limit of 30. Each has all eleven values, so the last is dropped for
    // the limit and not for being incomplete.
    for (int i = 0; i < 31; ++i)
        series += QStringLiteral(",0,0,1,0,0,0,ff,\"s%1\",1,0,0").arg(i);
    QString items = QStringLiteral("!\"ITEM\"");
    // The same for items, which have three values each and a limit of 300.
    for (int i = 0; i < 301; ++i)
        items += QStringLiteral(",0,ff,\"i%1\"").arg(i);
    const GraphBlockReader r = charttest::readLines({series, items});
    EXPECT_EQ(r.definition.Series.size(), 30u);
    EXPECT_EQ(r.definition.Items.size(), 300u);
    EXPECT_TRUE(r.unsupported);
    // Two limits are exceeded in one block, and the error text must still fit on one line.
    EXPECT_FALSE(r.error.contains(u'\n'));
}

TEST(GraphBlock, AnAdditionalCsvNameThatIsNoPlainFileNameIsDropped)
{
    // Parent folders, separators of both kinds, a drive, a web address and a network path: each of
    // these could lead out of the expected folder.
    const char *unsafe[] = {"../x.csv", "a/b.csv", "c:\\x.csv", "http://h/x.csv", "..",
                            "\\\\server\\x.csv"};
    for (const char *name : unsafe) {
        const GraphBlockReader r = charttest::readLines(
            {QStringLiteral("!\"CSVADDTYPE\",2,0,0,0,%1").arg(QLatin1String(name))});
        // The name is dropped as a whole and not shortened to its last part, and unsupported tells
        // the caller that something was left out.
        EXPECT_TRUE(r.definition.AddCsvName.isEmpty()) << name;
        EXPECT_TRUE(r.unsupported) << name;
    }
    // A name in Japanese characters is still a plain file name, so the rule must not be narrowed
    // to ASCII.
    const GraphBlockReader ok =
        charttest::readLines({QStringLiteral("!\"CSVADDTYPE\",2,0,0,0,売上.csv")});
    EXPECT_EQ(ok.definition.AddCsvName, QStringLiteral("売上.csv"));
    EXPECT_FALSE(ok.unsupported);
}
