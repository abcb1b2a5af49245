// The "@Grid" block: keys and values read into the settings, the limits that
// mark a form as holding content this version drops, and the writer's order,
// read back to the same settings.

#include "engine/base/textfile.h"
#include "engine/grid/gridkind.h"
#include "platform/codepage.h"
#include "tests/engine/grid/gridtesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using gridtest::readLines;

namespace {

QString written(const CGridObj &grid)
{
    // The font lookup answers -1 for every font, so written blocks do not depend on a font table.
    // That is why the read-back test below starts from a font line holding -1 twice.
    QString out;
    WriteGridBlock(out, grid, [](const CFont *) { return -1; });
    return out;
}

// The keys of a written block, in order.
QStringList writtenKeys(const QString &block)
{
    QStringList keys;
    // Takes what stands between the opening mark and the next quote. For a line starting with
    // !"Tag" the search from position 2 finds the quote at 5, and 5 - 2 = 3 characters give Tag.
    // The @Grid heading and empty lines do not start with the mark and are passed over.
    for (const QString &line : block.split(u'\n')) {
        if (line.startsWith(QStringLiteral("!\"")))
            keys << line.mid(2, line.indexOf(u'"', 2) - 2);
    }
    return keys;
}

// A block read, built into a grid, written and read again.
std::unique_ptr<CGridObj> build(const GridBlockReader &reader)
{
    auto grid = std::make_unique<CGridObj>(reader.definition, nullptr);
    // The reader keeps the colour entries beside the definition, so a grid made from the
    // definition alone would lack them. They have to be added one by one in the order read.
    for (const auto &[type, colour] : reader.colours)
        grid->AddAttrEntry(type, colour);
    return grid;
}

} // namespace

TEST(GridBlock, ValuesReachTheirSettings)
{
    // Each row is a small block of its own and a check on the definition it must produce.
    struct Case {
        const char *name;
        QStringList lines;
        std::function<bool(const GRIDDEFAULT &)> holds;
    };
    // Some values worth tracing: the corner letters AD give 9, that is bits 1 and 8. In the font
    // line the first value is the title font and the last one, 4, wins for the details. Colour
    // digits are read in lower case, so C0000ff gives 0xff while TFF0000 stops at its first F and
    // gives 0. A control ending in 0T gets parameter 0, one ending in 0Z gets 1. The last row
    // reads no lines at all and so fixes the starting values.
    const Case cases[] = {
        {"round letters are corner bits", {QStringLiteral("!\"round\",5,AD")},
         [](const GRIDDEFAULT &g) { return g.round == 5 && g.RoundCorners == 9; }},
        {"band colour and start",
         {QStringLiteral("!\"GyoSenSyu\",10,Cff0000,S12")},
         [](const GRIDDEFAULT &g) {
             return g.GyoSenSyu == 10 && g.BandColor == 0xff0000u && g.BandSize == 12;
         }},
        {"keys ignore case", {QStringLiteral("!\"vpos\",2"), QStringLiteral("!\"COLMCNT\",5")},
         [](const GRIDDEFAULT &g) { return g.Vpos == 2 && g.colmCnt == 5; }},
        {"Rows 0 is variable length", {QStringLiteral("!\"Rows\",0")},
         [](const GRIDDEFAULT &g) { return g.Rows == 0 && g.CurRows == 0 && g.RowExpFG == 1; }},
        {"font: title, then the last detail value",
         {QStringLiteral("!\"font\",2,3,4")},
         [](const GRIDDEFAULT &g) { return g.TitleFontNo == 2 && g.DetailFontNo == 4; }},
        {"pnt", {QStringLiteral("!\"pnt\",200,-300")},
         [](const GRIDDEFAULT &g) { return g.pnt.x == 200 && g.pnt.y == -300; }},
        {"upper-case colour digits stop the colour",
         {QStringLiteral("!\"Color\",C0000ff,TFF0000,V123")},
         [](const GRIDDEFAULT &g) {
             return g.Color[GRIDDEFAULT::C] == 0xffu && g.Color[GRIDDEFAULT::T] == 0u
                    && g.Color[GRIDDEFAULT::V] == 0x123u;
         }},
        {"control with T and Z",
         {QStringLiteral("!\"CNTROL\",1,2,0T,\"yyyy\""),
          QStringLiteral("!\"CNTROL\",2,6,0Z,\"\"")},
         [](const GRIDDEFAULT &g) {
             return g.Cntrol.size() == 2 && g.Cntrol[0].flag == 1 && g.Cntrol[0].param == 0
                    && g.Cntrol[1].param == 1;
         }},
        {"group titles of six values",
         {QStringLiteral("!\"tytlkeisen\",0,2,30,1,ff,\"上\\n下\"")},
         [](const GRIDDEFAULT &g) {
             return g.TytlKeisen.size() == 1 && g.TytlKeisen[0].count == 2
                    && g.TytlKeisen[0].height == 30 && g.TytlKeisen[0].colour == 0xffu
                    && g.TytlKeisen[0].text == QStringLiteral(u"上\\n下");
         }},
        {"title line kind -1 is 0xFFFF", {QStringLiteral("!\"TytlKeisendot\",2,-1")},
         [](const GRIDDEFAULT &g) { return g.TytlKeisendot[1] == 0xFFFF; }},
        {"defaults of a block without keys", {},
         [](const GRIDDEFAULT &g) {
             return g.Keisendot == 2 && g.TytlKeisendot[0] == 2 && g.GYODOT == 1
                    && g.DefVertDot == 1 && g.VDOT[0] == -1 && g.CurRows == -1
                    && g.Marg == std::array<int, 5>{0, 0, -1, -1, 1}
                    && g.Color[GRIDDEFAULT::C] == grid::kNoColor
                    && g.Color[GRIDDEFAULT::H] == 0u && g.BandColor == grid::kNoColor;
         }},
    };
    for (const Case &c : cases) {
        // A fresh reader for each row, so no setting carries over from the row before.
        const GridBlockReader reader = readLines(c.lines);
        EXPECT_TRUE(c.holds(reader.definition)) << c.name;
        // Being read correctly is not enough: a mark set here would declare an ordinary form to
        // hold content that gets dropped.
        EXPECT_FALSE(reader.unsupported) << c.name;
    }
}

TEST(GridBlock, ContentBeyondTheLimitsIsDroppedAndMarked)
{
    // One more than the 50 entries that are kept, so the row fails if the limit is off by one in
    // either direction.
    QStringList fiftyOne;
    for (int i = 0; i < 51; ++i)
        fiftyOne << QStringLiteral("1");
    QStringList pairs;
    for (int i = 0; i < 51; ++i)
        pairs << QStringLiteral("0,ff");
    // The check takes the whole reader here and not just the definition, because the colour
    // entries are held outside it.
    struct Case {
        const char *name;
        QStringList lines;
        std::function<bool(const GridBlockReader &)> holds;
    };
    // Content over a limit is treated in different ways. Numbers are cut back to the limit: Rows
    // 120 becomes 99, colmCnt 80 becomes 50, AddSpace 40 becomes 10. Lists and texts are
    // shortened: 51 colour pairs to 50, a title of 300 characters to 256. An entry that cannot be
    // used is left out, such as a control of column 60. Two widths for three columns are kept as
    // they are, yet still marked.
    const Case cases[] = {
        {"an unknown key", {QStringLiteral("!\"Nonsense\",1")},
         [](const GridBlockReader &r) { return r.definition.colmCnt == 0; }},
        {"len count differs from colmCnt but is kept",
         {QStringLiteral("!\"colmCnt\",3"), QStringLiteral("!\"len\",100,120")},
         [](const GridBlockReader &r) { return r.definition.len[1] == 120; }},
        {"51 widths", {QStringLiteral("!\"colmCnt\",50"), QStringLiteral("!\"len\",") + fiftyOne.join(u',')},
         [](const GridBlockReader &r) { return r.definition.len[49] == 1; }},
        {"Rows above 99", {QStringLiteral("!\"Rows\",120")},
         [](const GridBlockReader &r) { return r.definition.Rows == 99; }},
        {"colmCnt above 50", {QStringLiteral("!\"colmCnt\",80")},
         [](const GridBlockReader &r) { return r.definition.colmCnt == 50; }},
        {"AddSpace above 10", {QStringLiteral("!\"AddSpace\",40")},
         [](const GridBlockReader &r) { return r.definition.AddSpace == 10; }},
        {"51 colour pairs on a line",
         {QStringLiteral("!\"VerTxColor\",") + pairs.join(u',')},
         [](const GridBlockReader &r) { return r.colours.size() == 50; }},
        {"a control of column 60", {QStringLiteral("!\"CNTROL\",60,1,0,\"#\"")},
         [](const GridBlockReader &r) { return r.definition.Cntrol.empty(); }},
        {"a sub-data name with a folder",
         {QStringLiteral("!\"ADDCSVNO\",2,0,0,0,0,../../etc/passwd")},
         [](const GridBlockReader &r) {
             return r.definition.AddCsvNo == 2 && r.definition.AddCsvFile.isEmpty();
         }},
        {"a sub-data name with a scheme",
         {QStringLiteral("!\"ADDCSVNO\",2,0,0,0,0,http://x/y.csv")},
         [](const GridBlockReader &r) { return r.definition.AddCsvFile.isEmpty(); }},
        {"a group title longer than 256",
         {QStringLiteral("!\"tytlkeisen\",0,1,30,0,0,\"") + QString(300, u'x') + u'"'},
         [](const GridBlockReader &r) { return r.definition.TytlKeisen[0].text.size() == 256; }},
        {"a detail font the form does not have", {QStringLiteral("!\"MeiFont\",0,5")},
         [](const GridBlockReader &r) { return r.definition.MeiFont.empty(); }},
        {"a line without a key", {QStringLiteral("colmCnt,3")},
         [](const GridBlockReader &r) { return r.definition.colmCnt == 0; }},
    };
    for (const Case &c : cases) {
        const GridBlockReader reader = readLines(c.lines);
        // The mark is checked apart from the value, since a value silently cut back would look
        // right while the loss went unreported.
        EXPECT_TRUE(reader.unsupported) << c.name;
        EXPECT_TRUE(c.holds(reader)) << c.name;
    }
    // The counterpart to the two refused names: the same key with a bare file name is kept and
    // leaves the form unmarked.
    const GridBlockReader plain = readLines({QStringLiteral("!\"ADDCSVNO\",3,1,0,2,0,sub.csv")});
    EXPECT_FALSE(plain.unsupported);
    EXPECT_EQ(plain.definition.AddCsvFile, QStringLiteral("sub.csv"));
}

TEST(GridBlock, ANewGridWritesItsSeventeenKeysInOrder)
{
    // Starts from the definition of a new grid with no engine behind it, so the block shows what
    // the writer puts out when nobody has changed a setting.
    CGridObj grid(NewGridDefinition(nullptr), nullptr);
    const QString block = written(grid);
    // The block opens with an empty line before its heading and closes with an empty line after
    // the last key.
    EXPECT_TRUE(block.startsWith(QStringLiteral("\n@Grid\n")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("\n\n")));
    // The comparison covers the order and also what is absent. Keys such as Marg and CNTROL, which
    // the next test needs written, must not appear for an untouched grid.
    EXPECT_EQ(writtenKeys(block),
              QStringList({"Tag", "WIDTH", "colmCnt", "txt", "len", "font", "tytlappos", "appos",
                           "SpDot", "Keisendot", "GyoSenSyu", "GYODOT", "pnt", "Rows", "TytlHi",
                           "TytlKeisendot", "Color"}));
    EXPECT_TRUE(block.contains(QStringLiteral("!\"TytlKeisendot\",3,0\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("!\"Color\",F0,V0,H0,T0\n")));
    EXPECT_TRUE(block.contains(
        QStringLiteral("!\"txt\",\"Title 1\",\"Title 2\",\"Title 3\",\"Title 4\"\n")));
    // All four columns get a width entry, those of width 0 included, so the count agrees with
    // colmCnt. A differing count would mark the form when it is read back.
    EXPECT_TRUE(block.contains(QStringLiteral("!\"len\",10,10,0,0\n")));
}

TEST(GridBlock, WrittenBlocksReadBackToTheSameSettings)
{
    // The lines keep within all limits, for instance three widths for three columns, because the
    // first read must come out unmarked. Keys ignore case, so Vpos and vpos are one setting given
    // twice; both carry 1, and it does not matter which is read last.
    const QStringList lines = {
        QStringLiteral("!\"Tag\",\"表\""),
        QStringLiteral("!\"WIDTH\",18"),
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"round\",30,AB"),
        QStringLiteral("!\"DRAWTYPE\",1,2"),
        QStringLiteral("!\"DRAWCOLMTYP\",1,0"),
        QStringLiteral("!\"txt\",\"a\",\"b\",\"c\""),
        QStringLiteral("!\"Static\",\"一\",\"二\""),
        QStringLiteral("!\"len\",8,6,4"),
        QStringLiteral("!\"DefVertDot\",2"),
        QStringLiteral("!\"VDOT\",-1,3"),
        QStringLiteral("!\"font\",-1,-1"),
        QStringLiteral("!\"MojiTate\",2,10"),
        QStringLiteral("!\"colmOffset\",1,12,20"),
        QStringLiteral("!\"tytlFontKazari\",1,0,0"),
        QStringLiteral("!\"tytlappos\",1,1,1"),
        QStringLiteral("!\"Vpos\",1"),
        QStringLiteral("!\"appos\",0,2,1"),
        QStringLiteral("!\"vpos\",1"),
        QStringLiteral("!\"SpDot\",4"),
        QStringLiteral("!\"Keisendot\",3"),
        QStringLiteral("!\"GyoSenSyu\",10,Cff00,S1"),
        QStringLiteral("!\"AddSpace\",2"),
        QStringLiteral("!\"GYODOT\",1"),
        QStringLiteral("!\"pnt\",100,-200"),
        QStringLiteral("!\"Rows\",0"),
        QStringLiteral("!\"RowExpFG\",1"),
        QStringLiteral("!\"TytlHi\",60"),
        QStringLiteral("!\"tytlkeisen\",0,2,30,1,ff,\"上\""),
        QStringLiteral("!\"TytlKeisendot\",3,9"),
        QStringLiteral("!\"PRINTPAGE\",3"),
        QStringLiteral("!\"DATAKAIPG\",1"),
        QStringLiteral("!\"Color\",Cff,F0,V0,H0,T0,Ycccccc"),
        QStringLiteral("!\"TYTLAMI\",2"),
        QStringLiteral("!\"BANDAMI\",1"),
        QStringLiteral("!\"VerPsColor\",1,eeeeee"),
        QStringLiteral("!\"CNTROL\",2,8,0,\"if [1]==\\\"a\\\"\\n@~then 1\\n@~else 2\""),
        QStringLiteral("!\"CNTROL\",1,3,8,\"JAN\\n@~13\""),
        QStringLiteral("!\"KUGIRI\",1,2,0,ff"),
        QStringLiteral("!\"Marg\",0,1,0,2,3"),
        QStringLiteral("!\"packLine\",1"),
        QStringLiteral("!\"ADDCSVNO\",2,1,0,0,0,sub.csv"),
    };
    const GridBlockReader first = readLines(lines);
    // Stops here if the input itself is marked, since the comparisons below would then be made on
    // settings already cut down.
    ASSERT_FALSE(first.unsupported);
    const auto grid = build(first);
    // Both controls contain the same sequence of backslash, n and @~. In the first it turns into
    // CR LF, in the second it stays as characters. The quotes inside the first text keep their
    // backslashes in memory.
    EXPECT_EQ(grid->d.Cntrol[0].text, QStringLiteral("if [1]==\\\"a\\\"\r\nthen 1\r\nelse 2"))
        << "a load-time macro gets its line breaks back";
    EXPECT_EQ(grid->d.Cntrol[1].text, QStringLiteral("JAN\\n@~13"))
        << "a barcode type keeps the sequence";
    // A title holding a quote before a comma is written so that it reads back.
    grid->d.titles[1] = QStringLiteral("say \"hi\", there");
    const QString block = written(*grid);
    EXPECT_TRUE(block.contains(QStringLiteral("!\"Static\",\"一\",\"二\"\n")))
        << "fixed texts of a variable-length grid are kept";

    // Splitting drops the empty lines at both ends, and mid(1) drops the @Grid heading. The reader
    // expects key lines alone: a line without a key would set the mark and fail the next check.
    const GridBlockReader again = readLines(block.split(u'\n', Qt::SkipEmptyParts).mid(1));
    EXPECT_FALSE(again.unsupported);
    const auto second = build(again);
    // Writing the second grid must give the same text, which covers order and format for all keys
    // at once.
    EXPECT_EQ(written(*second), block);
    // Equal texts do not prove equal settings: a key the writer left out would be missing from
    // both blocks. Comparing the members with the grid first built finds such a loss.
    const GRIDDEFAULT &a = grid->d, &b = second->d;
    EXPECT_EQ(a.titles, b.titles);
    EXPECT_EQ(a.Cntrol, b.Cntrol);
    EXPECT_EQ(a.Static, b.Static);
    EXPECT_EQ(a.VerPsColor, b.VerPsColor);
    EXPECT_EQ(a.TytlKeisen, b.TytlKeisen);
    EXPECT_EQ(a.Marg, b.Marg);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.colmOffset, b.colmOffset);
    EXPECT_EQ(a.AddCsvFile, b.AddCsvFile);
}

TEST(GridBlock, AFormKeepsItsGridWhenSavedAgain)
{
    auto engine = gridtest::openForm(QStringLiteral("meisai.qvf"));
    ASSERT_TRUE(engine);
    // The fixture has to open without the mark; otherwise part of its content would be gone before
    // the save is tested.
    EXPECT_EQ(engine->m_doc.header.m_bUnsupportedContent, 0);
    ASSERT_TRUE(gridtest::firstGrid(*engine));
    // The directory and the saved form in it are removed when this object goes out of scope, so it
    // has to outlive the second opening below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.qvf"));
    ASSERT_TRUE(engine->WriteFormFile(path));
    CTextFile file;
    // The saved form is opened as packed UTF-8, unlike the fixture, which is why the two are
    // compared as decoded text and not byte by byte.
    ASSERT_TRUE(file.Open(path, "r", CTextFile::kOptionPacked + CTextFile::kCodeUtf8));
    QString text, line;
    // Lines are joined with nothing between them, so the comparison relies on ReadLine leaving the
    // line ends in place.
    while (file.ReadLine(line))
        text += line;
    file.Close();
    // Line ends are brought to a plain LF here and in the fixture's text, so that they cannot make
    // the blocks differ.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QFile fixture(gridtest::dataPath(QStringLiteral("meisai.qvf")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture is a plain form as the old editor writes it: Shift-JIS, CR LF.
    QString source = platform::decodeText(fixture.readAll(), platform::TextCode::ShiftJis);
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs from the heading to the end of the fixture, so everything from there on has to turn up
    // unchanged in the saved form.
    const QString block = source.mid(source.indexOf(QStringLiteral("@Grid\n")));
    EXPECT_TRUE(text.contains(block)) << text.toStdString();

    // Set up by hand with the same two switches as openForm, which cannot be used here because it
    // puts the fixture folder in front of the name.
    auto again = std::make_unique<CShowCtrl>();
    again->m_bControlHost = 1;
    again->m_bCheckMacrosOnOpen = 0;
    ASSERT_TRUE(again->OpenForm(nullptr, path));
    const CGridObj *a = gridtest::firstGrid(*engine);
    const CGridObj *b = gridtest::firstGrid(*again);
    // The first grid was checked right after opening; this one must be checked too before its
    // settings are read.
    ASSERT_TRUE(b);
    EXPECT_EQ(a->d.titles, b->d.titles);
    EXPECT_EQ(a->d.Cntrol, b->d.Cntrol);
    EXPECT_EQ(a->d.len, b->d.len);
    EXPECT_EQ(a->d.pnt.y, b->d.pnt.y);
}
