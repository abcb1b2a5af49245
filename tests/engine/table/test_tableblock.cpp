// The "@Table" block: reading, the defaults of absent keys, bounds, and
// writing back what was read.

#include "tabletesting.h"

#include "engine/table/tabledefine.h"

using namespace tabletest;

namespace {

// Each spelling is read into a TBLDEFINE of its own, so the 5 left by one key cannot make the next
// one pass.
TEST(TableBlock, KeysAreReadWhateverTheirCase)
{
    for (const char *key : {"colmCnt", "COLMCNT", "colmcnt"}) {
        TBLDEFINE def;
        EXPECT_TRUE(ReadTableBlockLine(QStringLiteral("!\"%1\",5").arg(QLatin1String(key)), def,
                                       0, 0));
        EXPECT_EQ(def.COLMCNT, 5) << key;
    }
}

// The slash entry stands among the widths but takes no width slot. From "100,120,/3,80" come three
// widths, with 80 directly after 120 in LEN[2], and one split: its position 2 is the number of
// widths read ahead of it, its indent the 3 after the slash.
TEST(TableBlock, LenSplitMarkCountsTheWidthsBeforeIt)
{
    TBLDEFINE def;
    ReadTableBlockLine(u"!\"COLMCNT\",3", def, 0, 0);
    EXPECT_TRUE(ReadTableBlockLine(u"!\"LEN\",100,120,/3,80", def, 0, 0));
    EXPECT_EQ(def.lenCount, 3);
    EXPECT_EQ(def.LEN[2], 80);
    EXPECT_EQ(def.lenSplits.count, 1);
    EXPECT_EQ(def.lenSplits.position[0], 2);
    EXPECT_EQ(def.lenSplits.indent[0], 3);
}

// The lines go through tableFromLines and not ReadTableBlockLine alone, because the values are
// checked in the settings of the built table. None of the keys checked here is given, so each
// value is either a fixed default or derived from the three lines.
TEST(TableBlock, AbsentKeysTakeTheirDefaults)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",1"),
                                   QStringLiteral("!\"len\",4"),
                                   QStringLiteral("!\"appos\",0")});
    EXPECT_FALSE(t.unsupported);
    EXPECT_EQ(t.table->s.Keisendot, 3);
    EXPECT_EQ(t.table->s.TytlKeisendot, 2);
    EXPECT_EQ(t.table->s.SpDot, 1);
    EXPECT_EQ(t.table->s.GYODOT, 1);
    // No title count: the titles mirror the detail columns.
    EXPECT_EQ(t.table->s.TytlcolmCnt, 1);
    // With no "tytllen" line, the title takes the detail column's width of 4.
    EXPECT_EQ(t.table->s.tytllen[0], 4);
    EXPECT_EQ(t.table->s.bottomFontNumber, -1);
}

// One line fills a whole record: first the fields known by their place, then those known by their
// leading letter (T, G, S, D, B, Y, R). The two literals join into a single line, so the ratios
// follow directly after "Y9,".
TEST(TableBlock, SyoukeiLineFillsItsLevel)
{
    TBLDEFINE def;
    ReadTableBlockLine(u"!\"SYOUKEI\",2,\"計 %s\",\"1,3C\",0503,1,2,1,T00ff00,G0,S203,D2,B1,"
                       u"Y9,R030512****040611****",
                       def, 0, 0);
    // A record's slot is its level, so this one lies in slot 2 although levels 0 and 1 were never
    // read.
    const SYOUKEI &rec = def.SYOUKEIS[2];
    EXPECT_EQ(rec.nLevel, 2);
    EXPECT_EQ(rec.caption, QStringLiteral("計 %s"));
    // calc is indexed by the column number in the quoted list: the bare "1" leaves 1 in calc[1],
    // and "3C" leaves 3 in calc[3].
    EXPECT_EQ(rec.calc[1], 1);
    EXPECT_EQ(rec.calc[3], 3);
    // The break string is read from its end: "0503" gives 3, then 5.
    EXPECT_EQ(rec.breakColumns[0], 3);
    EXPECT_EQ(rec.breakColumns[1], 5);
    // The slot after the last break column holds 0, which cannot be mistaken for a column, as the
    // form counts these from 1.
    EXPECT_EQ(rec.breakColumns[2], 0);
    EXPECT_EQ(rec.nCaptionColumn, 1);
    EXPECT_EQ(rec.textColor, COLORREF(0x00ff00));
    EXPECT_EQ(rec.nCaptionFont, 0);
    // "S203" is split into the count 3, from its end, and the column 2, from its front.
    EXPECT_EQ(rec.nSegmentCount, 3);
    EXPECT_EQ(rec.nSegmentColumn, 2);
    EXPECT_EQ(rec.nLineWidth, 2);
    EXPECT_EQ(rec.bPageBreak, 1);
    EXPECT_EQ(rec.nCalcKind, 9);
    // Ratios follow the R in runs of ten characters. "030512****" gives total column 3, ratio
    // column 5, base 1 and rule 2; "040611****" starts the second with total column 4. There is no
    // third run, so ratios[2] has total column 0.
    EXPECT_EQ(rec.ratios[0].nTotalColumn, 3);
    EXPECT_EQ(rec.ratios[0].nRatioColumn, 5);
    EXPECT_EQ(rec.ratios[0].nBase, 1);
    EXPECT_EQ(rec.ratios[0].nRule, 2);
    EXPECT_EQ(rec.ratios[1].nTotalColumn, 4);
    EXPECT_EQ(rec.ratios[2].nTotalColumn, 0);
}

TEST(TableBlock, BreakColumnsArePreparedZeroBased)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",6"),
                                   QStringLiteral("!\"SYOUKEI\",0,\"\",\"1\",0503,0,0,0"),
                                   QStringLiteral("!\"SYOUKEI\",1,\"\",\"1\",,0,0,0"),
                                   QStringLiteral("!\"SYOUKEI\",2,\"\",\"1\",,0,0,0")});
    const CTblPrtObj &table = *t.table;
    // Level 0's "0503" names columns 3 and 5 counted from 1. The built table holds them as 2 and
    // 4, in the order in which the string is read from its end.
    EXPECT_EQ(table.m_breakCount[0], 2);
    EXPECT_EQ(table.m_breakColumns[0][0], 2);
    EXPECT_EQ(table.m_breakColumns[0][1], 4);
    EXPECT_EQ(table.m_lastBreakColumn[0], 4);
    // Levels without break columns compare a spare cell of their own.
    EXPECT_EQ(table.m_breakColumns[1][0], 6 + 1);
    // The spare index is the column count plus the level, here 7 for level 1 and 8 for level 2.
    // Both lie past the real columns 0 to 5, and they differ, so neither level compares a column's
    // value or the other's cell.
    EXPECT_EQ(table.m_breakColumns[2][0], 6 + 2);
}

// The second quoted field, the list of calculated columns, is empty. The record is then left out
// of Syoukei altogether, though its level, caption and break column are all given.
TEST(TableBlock, SyoukeiWithoutCalculatedColumnIsDropped)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",2"),
                                   QStringLiteral("!\"SYOUKEI\",0,\"x\",\"\",01,0,0,0")});
    EXPECT_TRUE(t.table->s.Syoukei.empty());
}

// Lines a form file may hold that break the record's limits: the form is
// marked as holding content this version does not keep, nothing crashes.
struct BadLine {
    // Printed when the flag is not set, and also turned into the test's name, so two cases need
    // names that still differ once their blanks and signs are replaced.
    const char *name;
    const char16_t *line;
};

class TableBlockBadLines : public ::testing::TestWithParam<BadLine> {};

// The three lines ahead of the bad one make a plain two-column table, so the flag can be put down
// to the parameter's line. As that line comes last, it may also give a key a second time, as the
// "len" and "colmCnt" cases do.
TEST_P(TableBlockBadLines, SetTheUnsupportedFlag)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",2"),
                                   QStringLiteral("!\"len\",4,4"),
                                   QStringLiteral("!\"appos\",0,0"),
                                   QString::fromUtf16(GetParam().line)});
    EXPECT_TRUE(t.unsupported) << GetParam().name;
    // Raising the flag is not enough: the settings must stay within their limits too, so "colmCnt"
    // 71 may not leave more than 70 columns, nor level 8 make the list of records longer than 8.
    EXPECT_LE(t.table->s.colmCnt, 70);
    EXPECT_LE(t.table->s.Syoukei.size(), 8u);
}

// Some cases lie just past a limit: with 8 levels counted from 0, level 8 is the first one out.
// The colour line names columns 0 to 69 and then 0 again, so it is the 71st pair that is too many,
// not a column number. "len count" gives one width for two columns, and the ratio names column 9
// where there are two.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableBlockBadLines,
    ::testing::Values(BadLine{"unknown key", u"!\"NOSUCHKEY\",1"},
                      BadLine{"level 8", u"!\"SYOUKEI\",8,\"x\",\"1\",01,0,0,0"},
                      BadLine{"negative level", u"!\"SYOUKEI\",-1,\"x\",\"1\",01,0,0,0"},
                      BadLine{"break column 99", u"!\"SYOUKEI\",0,\"x\",\"1\",99,0,0,0"},
                      BadLine{"calc column 70", u"!\"SYOUKEI\",0,\"x\",\"70\",01,0,0,0"},
                      BadLine{"segments 5", u"!\"SYOUKEI\",0,\"x\",\"1\",01,0,0,0,S5"},
                      BadLine{"ratio beyond the columns",
                              u"!\"SYOUKEI\",0,\"x\",\"1\",01,0,0,0,R09010000****"},
                      BadLine{"CNTROL column 70", u"!\"CNTROL\",70,1,0,\"#\""},
                      BadLine{"pair column 200", u"!\"MEIFONT\",200,1"},
                      BadLine{"colour slot 71", u"!\"VERTXCOLOR\",0,ff,1,ff,2,ff,3,ff,4,ff,5,ff,"
                                                u"6,ff,7,ff,8,ff,9,ff,10,ff,11,ff,12,ff,13,ff,"
                                                u"14,ff,15,ff,16,ff,17,ff,18,ff,19,ff,20,ff,21,ff,"
                                                u"22,ff,23,ff,24,ff,25,ff,26,ff,27,ff,28,ff,29,ff,"
                                                u"30,ff,31,ff,32,ff,33,ff,34,ff,35,ff,36,ff,37,ff,"
                                                u"38,ff,39,ff,40,ff,41,ff,42,ff,43,ff,44,ff,45,ff,"
                                                u"46,ff,47,ff,48,ff,49,ff,50,ff,51,ff,52,ff,53,ff,"
                                                u"54,ff,55,ff,56,ff,57,ff,58,ff,59,ff,60,ff,61,ff,"
                                                u"62,ff,63,ff,64,ff,65,ff,66,ff,67,ff,68,ff,69,ff,"
                                                u"0,ff"},
                      BadLine{"len count", u"!\"len\",4"},
                      BadLine{"AddSpace 11", u"!\"AddSpace\",11"},
                      BadLine{"colmCnt 71", u"!\"colmCnt\",71"},
                      BadLine{"offset column -1", u"!\"colmOffset\",-1,2,3"}),
    [](const ::testing::TestParamInfo<BadLine> &info) {
        // GoogleTest takes only letters, digits and underscores in the name of a parameterised
        // test, so "level 8" becomes "level_8" and "offset column -1" becomes "offset_column__1".
        std::string name = info.param.name;
        for (char &c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The caption is text from the form and must not reach a printf-style call as its format, where
// "%d" and "%n" would look for arguments nobody passed.
TEST(TableBlock, CaptionIsNoFormat)
{
    BuiltTable t = tableFromLines(
        {QStringLiteral("!\"colmCnt\",2"), QStringLiteral("!\"len\",4,4"),
         QStringLiteral("!\"appos\",0,0"),
         QStringLiteral("!\"SYOUKEI\",0,\"%d%n %s %s\",\"1\",01,0,1,0")});
    // Column 1 changes from A to B, so the total row of A follows the first record and lies at row
    // 1, which is the row read below.
    feed(*t.table, {QStringLiteral("A,1"), QStringLiteral("B,2")});
    // The first "%s" takes the key as it is; nothing else in it is a format.
    EXPECT_EQ(cell(*t.table, 1, 0), QStringLiteral("%d%n A %s"));
}

TEST(TableBlock, WriterKeepsWhatTheReaderTakes)
{
    // The lines stand in the writer's order and spelling, because they are compared one by one
    // with its output; a line added here must go where the writer puts it. The title texts hold an
    // escaped line break, a comma inside quotes and a doubled quote, which must all come back in
    // the same form.
    const QStringList block = {
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"TytlcolmCnt\",2"),
        QStringLiteral("!\"round\",30,AC"),
        QStringLiteral("!\"DRAWTYPE\",1,2"),
        QStringLiteral("!\"DRAWCOLMTYP\",1,3"),
        QStringLiteral("!\"WIDTH\",20"),
        QStringLiteral("!\"txt\",\"A\\nB\",\"C, \"\"D\""),
        QStringLiteral("!\"len\",5,/2,6,7,/4"),
        QStringLiteral("!\"tytllen\",12,7"),
        QStringLiteral("!\"DefVerDot\",2"),
        QStringLiteral("!\"VDOT\",-1,4"),
        QStringLiteral("!\"TytlVDot\",-1"),
        QStringLiteral("!\"tytlkeisen\",0,2,40,1,ff,\"見出し\""),
        QStringLiteral("!\"font\",-1,-1,-1"),
        QStringLiteral("!\"tytlappos\",1,1"),
        QStringLiteral("!\"appos\",0,1,2"),
        QStringLiteral("!\"SpDot\",2"),
        QStringLiteral("!\"Keisendot\",4"),
        QStringLiteral("!\"GyoSenSyu\",10,S1"),
        QStringLiteral("!\"NGyoCnt\",5,3,1"),
        QStringLiteral("!\"Kurikosi\",1,0,\"繰越\""),
        QStringLiteral("!\"AddSpace\",2"),
        QStringLiteral("!\"GYODOT\",1"),
        QStringLiteral("!\"pnt\",100,-200"),
        QStringLiteral("!\"endline\",1500"),
        QStringLiteral("!\"nextpnt\",100,-100"),
        QStringLiteral("!\"nextendline\",1600"),
        QStringLiteral("!\"TytlHi\",80"),
        QStringLiteral("!\"TytlKeisendot\",2"),
        QStringLiteral("!\"TytlKeisensyu\",9"),
        QStringLiteral("!\"Color\",C0,Pff,F1,T0,Yeeeeee"),
        QStringLiteral("!\"VerTxColor\",1,ffffffff"),
        QStringLiteral("!\"CNTROL\",2,1,22T,\"ZZ9.99\""),
        QStringLiteral("!\"CNTROL\",1,8,0,\"if [1] = 1 then\\n@~ return 2\""),
        QStringLiteral("!\"KUGIRI\",2,2,0,ff"),
        QStringLiteral("!\"SYOUKEI\",0,\"%s 計\",\"1A,2E\",01,0,2,1,T0,Pffffff,F0,G0,D1,B1,Y9,"
                       "R020300****"),
        QStringLiteral("!\"KUBUNSYUKEI\",1,0,0,1,\"1,2\""),
        QStringLiteral("!\"HSHIDE\",1"),
        QStringLiteral("!\"KEISKIPSAME\",1,0"),
        QStringLiteral("!\"BottomType\",2"),
        QStringLiteral("!\"BottomColmCnt\",1"),
        QStringLiteral("!\"BottomKeisendot\",2"),
        QStringLiteral("!\"BottomKeisensyu\",0"),
        QStringLiteral("!\"BottomHi\",60"),
        QStringLiteral("!\"BottomTxt\",\"計\""),
        QStringLiteral("!\"BottomLen\",\"20\""),
        QStringLiteral("!\"BottomPos\",\"2\""),
        QStringLiteral("!\"BottomTytlVDot\",-1"),
        QStringLiteral("!\"BottomSum\",0,2,\"#,###\",2"),
        QStringLiteral("!\"OutlineType\",1"),
        QStringLiteral("!\"Marg\",0,1,0,0,0"),
        QStringLiteral("!\"SinglMarg\",2,2"),
        QStringLiteral("!\"SamePg\",1"),
        QStringLiteral("!\"UTIWAKETEXT\",\"内訳\""),
        QStringLiteral("!\"UTIWAKECOLM\",1"),
        QStringLiteral("!\"UTIWAKEROW\",2"),
        QStringLiteral("!\"UTIWAKEPRFG\",1"),
        QStringLiteral("!\"PAGEPRFG\",1,2,\"頁\",3,4"),
    };
    BuiltTable first = tableFromLines(block);
    EXPECT_FALSE(first.unsupported);
    QString written;
    first.table->WriteTableBlock(written, true);
    const QStringList lines = written.split(u'\n');
    // The text ends with a newline, so the split gives one piece more than there are lines. The
    // test stops here on a mismatch because the loop below indexes lines by the size of block.
    ASSERT_EQ(lines.size(), block.size() + 1);
    for (qsizetype i = 0; i < block.size(); ++i)
        EXPECT_EQ(lines[i], block[i]);

    // Reading the writer's output and writing it again must change nothing. Equal text would not
    // show a value that the writer leaves out both times, so the total records and title texts are
    // compared as well.
    BuiltTable second = tableFromLines(written.split(u'\n', Qt::SkipEmptyParts));
    QString again;
    second.table->WriteTableBlock(again, true);
    EXPECT_EQ(again, written);
    EXPECT_EQ(second.table->s.Syoukei, first.table->s.Syoukei);
    EXPECT_EQ(second.table->s.titleTexts, first.table->s.titleTexts);
    EXPECT_EQ(second.table->s.bandColor, kNoColor);
}

} // namespace
