// The sample source generator: which template lines a form gives, at which
// indentation, for each layout, method and language.

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "output/docs/samplegenerator.h"
#include "tests/support/kindoverride.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace samplesource;

namespace {

// Appends a text field and hands it back. The band matters in the ladder test, where it picks the
// section that feeds the field: 0 is the report header, 2 the detail part, 4 the page footer.
CStrPrntObj *addText(FormDocument &doc, const QString &tag, int band = 0)
{
    STR_PRNT_DATA record;
    // The tag goes into the record first, because the object is constructed from that record.
    record.m_strTag = tag;
    auto *object = new CStrPrntObj(record, nullptr);
    object->m_nBand = band;
    doc.m_objects.push_back(object);
    return object;
}

// Appends an image. Whether a file is given decides if the image shows up in the sample: with a
// fixed file it is left out, with an empty one the application has to supply the picture and the
// tag is listed.
void addImage(FormDocument &doc, const QString &tag, const QString &file)
{
    BITMAP_PRNT_DATA record;
    record.m_strTag = tag;
    record.m_strFile = file;
    doc.m_objects.push_back(new CBitmapPrntObj(record, nullptr));
}

void addGrid(FormDocument &doc, const QString &tag, int band = 0)
{
    GRIDDEFAULT definition;
    definition.Tag = tag;
    auto *grid = new CGridObj(definition, nullptr);
    grid->m_nBand = band;
    doc.m_objects.push_back(grid);
}

// Unlike the other helpers this one builds its object from the document, not from a record. The
// pointer is returned so that a test can still change the table's settings before the source is
// generated.
CTblPrtObj *addTable(FormDocument &doc)
{
    auto *table = new CTblPrtObj(&doc);
    doc.m_objects.push_back(table);
    return table;
}

// Hidden data goes to the separate list m_dataObjects and carries its tag in m_strText, so the
// collector has to read it apart from the printed objects.
void addHidden(FormDocument &doc, const QString &tag)
{
    DATA_PRNT_DATA record;
    record.m_strText = tag;
    doc.m_dataObjects.push_back(new CDataObj(record));
}

// Splits generated source into lines. Text ending in a line feed splits into one empty piece too
// many, so "a\nb\n" gives a, b and an empty string; that last piece is removed and checked. When
// the final line feed is missing the check fails and the unfinished line is dropped from the
// result.
QStringList lines(const QString &text)
{
    QStringList out = text.split(u'\n');
    EXPECT_EQ(out.takeLast(), QString()) << "every line ends with a line feed";
    return out;
}

QString tabs(int n, const QString &text)
{
    return QString(n, u'\t') + text;
}

// Appends a chart. With no grid name the application feeds the chart and the sample needs lines
// for it; with a grid name the chart takes its data from that grid and gets none.
void addChart(FormDocument &doc, const QString &tag, const QString &grid = QString())
{
    auto *chart = new CGraphObj(nullptr);
    chart->Data.Tag = tag;
    chart->Data.GridName = grid;
    doc.m_objects.push_back(chart);
}

// All zeros, so a test that passes it sees the source without what single settings can add.
const InfValues kNoInf{};

} // namespace

// Compares the whole output, so an extra, missing or moved line fails. The two tags follow the
// order in which they were added, between the blank line after the open call and the print call.
TEST(SampleSource, NormalVcFormWithTwoTextFields)
{
    FormDocument doc;
    addText(doc, QStringLiteral("name"));
    addText(doc, QStringLiteral("total"));
    const QStringList expected = {
        QStringLiteral("//このサンプルソースコードはVC形式で集計表タイプでコマンドタイプでTag形式で出力しました。"),
        QStringLiteral("void ::TavrinToolView()"),
        QStringLiteral("{"),
        tabs(1, QStringLiteral("m_TavrinTool.open(\"ファイル名\");")),
        QString(),
        tabs(1, QStringLiteral("m_TavrinTool.SetTagData(\"name\",\"データ\");")),
        tabs(1, QStringLiteral("m_TavrinTool.SetTagData(\"total\",\"データ\");")),
        tabs(1, QStringLiteral("m_TavrinTool.printReport(0);")),
        QStringLiteral("}"),
    };
    EXPECT_EQ(lines(BuildSampleSource(doc, VC, Individual, kNoInf)), expected);
}

// In list form the tags are named once with SetListTag and closed by FixListTag; a single loop
// then supplies the data for both. Java puts the calls inside a method of a class, hence two tabs
// for them and three for the loop body.
TEST(SampleSource, JavaTagListOnANormalForm)
{
    FormDocument doc;
    addText(doc, QStringLiteral("a"));
    addText(doc, QStringLiteral("b"));
    const QStringList out = lines(BuildSampleSource(doc, Java, TagList, kNoInf));
    const QStringList expected = {
        QStringLiteral("//このサンプルソースコードはJAVA形式で集計表タイプでコマンドタイプでTagList形式で出力しました。"),
        QStringLiteral("import Tavrin.TavrinAssist;"),
        QString(),
        QStringLiteral("class \"ここにクラス名\""),
        QStringLiteral("{"),
        tabs(1, QStringLiteral("public static void AssistDataSet( );")),
        tabs(1, QStringLiteral("{")),
        tabs(2, QStringLiteral("TavrinAssist Assist = new TavrinAssist();")),
        tabs(2, QStringLiteral("Assist.Open(\"ファイルパス\");")),
        QString(),
        tabs(2, QStringLiteral("Assist.SetListTag(\"a\");")),
        tabs(2, QStringLiteral("Assist.SetListTag(\"b\");")),
        tabs(2, QStringLiteral("Assist.FixListTag();")),
        tabs(2, QStringLiteral("for( Colm = 0; Colm < データ数; Colm++ ){")),
        tabs(3, QStringLiteral("Assist.SetTagListData(\"データ\");")),
        tabs(2, QStringLiteral("}")),
        tabs(2, QStringLiteral("Assist.LineFeedTagList();")),
        tabs(2, QStringLiteral("Assist.Close();")),
        tabs(1, QStringLiteral("}")),
        QStringLiteral("}"),
    };
    EXPECT_EQ(out, expected);
}

TEST(SampleSource, WhichObjectsAreFed)
{
    FormDocument doc;
    // Images are added before the text field on purpose: the result has to come out ordered by
    // kind, not by place in the document.
    addImage(doc, QStringLiteral("logo"), QStringLiteral("logo.png"));
    addImage(doc, QStringLiteral("photo"), QString());
    addText(doc, QStringLiteral("say \"hi\""));
    addHidden(doc, QStringLiteral("hidden"));
    SourceItems items;
    EXPECT_EQ(CollectSourceItems(doc, items), 0);
    // Stops the test here when the count is wrong, as the checks below index up to items.tags[2].
    // Four objects went in and three come out, because the logo has a file of its own.
    ASSERT_EQ(items.tags.size(), 3u);
    // Text fields before images, hidden data objects last.
    EXPECT_EQ(items.tags[0].name, QStringLiteral("say \"hi\""));
    EXPECT_EQ(items.tags[1].name, QStringLiteral("photo"));
    EXPECT_EQ(items.tags[1].kind, 3);
    EXPECT_EQ(items.tags[2].kind, 5);
    EXPECT_FALSE(items.hasTable());

    // A tag is a string literal of the language: its quotes are escaped.
    const QString c = BuildSampleSource(doc, CSharp, Individual, kNoInf);
    // With the C++ escapes removed, the expected C# argument is "say \"hi\"", a backslash before
    // each inner quote.
    EXPECT_TRUE(c.contains(QStringLiteral("\tAssist.SetTagData(\"say \\\"hi\\\"\",\"データ\");\n")));
    const QString vb = BuildSampleSource(doc, VBNet, Individual, kNoInf);
    // VB.NET doubles the inner quotes instead, giving "say ""hi""". The two spaces after the comma
    // belong to the expected text.
    EXPECT_TRUE(vb.contains(QStringLiteral("\tTavrinTool.set_TagData(\"say \"\"hi\"\"\",  \"データ\")\n")));
    EXPECT_FALSE(vb.contains(QStringLiteral("logo")));
}

// Order and content of the list come from each kind's descriptor. The test changes one descriptor
// at a time inside a block; the override ends with its block, so the next check starts from the
// registered state again.
TEST(SampleSource, EachKindFeedsItsEntryInItsOrder)
{
    FormDocument doc;
    addImage(doc, QStringLiteral("photo"), QString());
    addText(doc, QStringLiteral("name"));
    // Collects into a fresh SourceItems on each call, so a descriptor changed in between takes
    // effect. An entry reads name:kind, for example name:2 for a text field and photo:3 for an
    // image.
    const auto tagNames = [&] {
        SourceItems items;
        CollectSourceItems(doc, items);
        QStringList names;
        for (const SOUREC_ITEM &item : items.tags)
            names << QStringLiteral("%1:%2").arg(item.name).arg(item.kind);
        return names;
    };
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("name:2"), QStringLiteral("photo:3")}));
    {
        // Order 0 moves images ahead of text fields, which reverses the two entries.
        testsupport::KindOverride first(kPrintBitmap, [](ObjectKindDescriptor &k) {
            k.sampleSourceOrder = 0;
        });
        ASSERT_TRUE(first.found());
        EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("photo:3"), QStringLiteral("name:2")}));
    }
    {
        // An entry callback that returns false keeps its object out of the list, so only the image
        // remains.
        testsupport::KindOverride none(kPrintText, [](ObjectKindDescriptor &k) {
            k.sampleSourceEntry = [](const CDrawObj &, int, SampleSourceEntry &) {
                return false;
            };
        });
        EXPECT_EQ(tagNames(), QStringList{QStringLiteral("photo:3")});
    }
    // Both blocks have ended. Getting the first result again shows that the overrides left nothing
    // behind for later tests.
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("name:2"), QStringLiteral("photo:3")}));
}

// Uses an empty form, so that what is compared is the frame of each language: heading comment,
// opening lines and closing lines. Only start and end are checked, and a failure prints the
// language with the full text.
TEST(SampleSource, HeadersAndCommentsOfEachLanguage)
{
    struct Case {
        // A plain number, as the last case passes 9, which is none of the named languages.
        int language;
        const char *firstLines;
        const char *lastLines;
    };
    const Case cases[] = {
        {VBNet, "'このサンプルソースコードはVB.NET形式で集計表タイプでコマンドタイプでTag形式で出力しました。\nPrivate Sub\n\tTavrinTool.open(\"ファイル名\")\n\n",
         "\tTavrinTool.printReport(0)\nEnd Sub\n"},
        {CSharp, "//このサンプルソースコードはC#形式で集計表タイプでコマンドタイプでTag形式で出力しました。\nprivate void TavrinAssistView()\n{\n\tTavrinAssist.TavrinAssistCtrl Assist;\n\tAssist = new TavrinAssist.TavrinAssistCtrl();\n\tAssist.Open(\"ファイルパス\",0);\n\n",
         "\tAssist.Close();\n}\n"},
        {Php, "//このサンプルソースコードはPHP形式で集計表タイプでコマンドタイプでTag形式で出力しました。\n<?php\n\t$Assist = new Java(\"Tavrin.TavrinAssist\");\n\t$Assist->Open(\"ファイルパス\");\n\n",
         "\t$Assist->Close();\n?>\n"},
        {Asp, "'このサンプルソースコードはASP形式で集計表タイプでコマンドタイプでTag形式で出力しました。\n<%\n\tAssist.Open(\"ファイルパス\")\n\n",
         "\tAssist.Close()\n%>\n"},
        // An unknown language keeps only what does not depend on it.
        {9, "集計表タイプでコマンドタイプでTag形式で出力しました。\n\n", "\n"},
    };
    const FormDocument empty;
    for (const Case &c : cases) {
        const QString text = BuildSampleSource(empty, c.language, Individual, kNoInf);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.firstLines))) << c.language << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.lastLines))) << c.language << text.toStdString();
    }
}

TEST(SampleSource, GridBlocksAndDeclarations)
{
    FormDocument doc;
    addGrid(doc, QStringLiteral("G1"));
    const QString java = BuildSampleSource(doc, Java, Individual, kNoInf);
    const QString cs = BuildSampleSource(doc, CSharp, Individual, kNoInf);
    // The block is written once for both languages. %1 stands for the indentation of the lines
    // after the first; the first line's own tabs are put in front by the checks below. Java passes
    // two tabs, C# one.
    const QString grid = QStringLiteral(
        "Assist.SelectGrid(\"G1\");\n"
        "%1for( GridRow = 0; GridRow < 繰り返し行数; GridRow++ ){\n"
        "%1\tfor( GridColm = 0; GridColm < 繰り返し列数; GridColm++ ){\n"
        "%1\t\tAssist.SetGridData(\"データ\");\n"
        "%1\t}\n"
        "%1\tAssist.LineFeedGrid();\n"
        "%1}\n");
    EXPECT_TRUE(java.contains(QStringLiteral("\t\t") + grid.arg(QStringLiteral("\t\t"))));
    // The leading line feed pins the C# block to exactly one tab. Without it, a block indented
    // deeper would match as well.
    EXPECT_TRUE(cs.contains(QStringLiteral("\n\t") + grid.arg(QStringLiteral("\t"))));
    EXPECT_TRUE(java.contains(QStringLiteral("\t\tint GridRow, GridColm;\n")));
    EXPECT_TRUE(cs.contains(QStringLiteral("\tint GridRow, GridColm;\n")));
    // With a distributor C# declares its loop counters instead.
    const QString dist = BuildSampleSource(doc, CSharp, Distributor, kNoInf);
    // The form still holds its grid, yet the distributor form writes no grid loop and so declares
    // Row and Colm instead of GridRow and GridColm.
    EXPECT_FALSE(dist.contains(QStringLiteral("GridRow")));
    EXPECT_TRUE(dist.contains(QStringLiteral("\tint Row, Colm;\n")));
    EXPECT_TRUE(dist.contains(QStringLiteral("\t\taxTavrinTool.LineFeedDisterData();\n")));
    EXPECT_TRUE(dist.contains(QStringLiteral("ディストリビュータタイプで出力しました。")));
}

TEST(SampleSource, TableBlockWithConditionAndSummaryArea)
{
    FormDocument doc;
    CTblPrtObj *table = addTable(doc);
    SourceItems items;
    CollectSourceItems(doc, items);
    EXPECT_TRUE(items.hasTable());

    // Value-initialised, so entry 12 is the only setting that differs from zero.
    InfValues inf{};
    inf[12] = 1;
    table->s.BottomColmCnt = 2;
    const QString text = BuildSampleSource(doc, VBNet, Individual, inf);
    // The block sits at depth d = 1. For the End If line that makes 1 + 2 tabs from the open line
    // and 1 + 1 from the closing line, five in all.
    const QString expected = QStringLiteral(
        "\tFor TableRow = 0 To 繰り返し行数 Step 1\n"
        "\t\tIF \"条件式\" Then\n"
        "\t\t\t\t\tEnd If\n"  // 2d + 3 tabs: the open line's d + 2 and the closing line's d + 1
        "\t\tFor TableColm = 0 To 繰り返し列数 Step 1\n"
        "\t\t\tTavrinTool.set_TableData( TableColm, \"データ\")\n"
        "\t\tNext\n"
        "\t\tTavrinTool.LineFeedTable\n"
        "\tNext\n"
        "\t\t\n"
        "\tTavrinTool.printReport(0)\n");
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();

    // A table in a sticker form has no block of its own.
    doc.layout.m_nSheetType = 1;
    // The same SourceItems is filled again. Its table flag has to go from true to false, so
    // collecting must replace the earlier result and not add to it.
    CollectSourceItems(doc, items);
    EXPECT_FALSE(items.hasTable());
}

// Sheet type 1 is the sticker form. One pass of the Cnt loop fills one sticker, so the tags stand
// inside the loop and SetSlide follows them to move on; the print call comes once, after the loop.
TEST(SampleSource, StickerSheetLoop)
{
    FormDocument doc;
    doc.layout.m_nSheetType = 1;
    addText(doc, QStringLiteral("addr"));
    EXPECT_EQ(BuildSampleSource(doc, VC, Individual, kNoInf),
              QStringLiteral("//このサンプルソースコードはVC形式でシールタイプでコマンドタイプでTag形式で出力しました。\n"
                             "void ::TavrinToolView()\n{\n\tint Cnt;\n\tm_TavrinTool.open(\"ファイル名\");\n\n"
                             "\tfor( Cnt = 0; Cnt < 繰り返し数; Cnt++ ){\n"
                             "\t\tm_TavrinTool.SetTagData(\"addr\",\"データ\");\n"
                             "\t\tm_TavrinTool.SetSlide();\t//次のシート;\n"
                             "\t}\n\tm_TavrinTool.printReport(0);\n}\n"));
    // PHP feeds a sheet's tags as a list: the list tags once, before the loop.
    const QString php = BuildSampleSource(doc, Php, TagList, kNoInf);
    EXPECT_TRUE(php.contains(QStringLiteral(
        "\t$Assist->SetListTag(\"addr\");\n\t$Assist->FixListTag();\n"
        "\tfor( $Cnt = 0; $Cnt < 繰り返し数; $Cnt++ ){\n"
        "\t\tfor( $Colm = 0; $Colm < データ数; $Colm++ ){\n")))
        << php.toStdString();
    // C# has no list form in a sheet.
    EXPECT_TRUE(BuildSampleSource(doc, CSharp, TagList, kNoInf)
                    .contains(QStringLiteral("\t\tAssist.SetTagData(\"addr\",\"データ\");\n")));
}

// The objects are added out of order, so the order in the output can only come from their bands.
// Bands 501 and 506 are the headers of groups 1 and 6.
TEST(SampleSource, LadderSectionsInOrder)
{
    FormDocument doc;
    doc.layout.m_nSheetType = 2;
    addText(doc, QStringLiteral("footer"), 4);
    addText(doc, QStringLiteral("title"), 0);
    addText(doc, QStringLiteral("item"), 2);
    addText(doc, QStringLiteral("g1head"), 501);
    addText(doc, QStringLiteral("g6head"), 506);
    addGrid(doc, QStringLiteral("G"), 601);
    const QString text = BuildSampleSource(doc, VC, Individual, kNoInf);
    // Sections without objects still write their comment and a blank line, as the page header and
    // the detail footer do here. The detail part comes last because it holds the loop; the group 1
    // field and the grid of band 601 are fed inside it, after the detail field.
    const QString expected = QStringLiteral(
        "\t//レポートヘッダー\n"
        "\tm_TavrinTool.SetTagData(\"title\",\"データ\");\n\n"
        "\t//ページヘッダ\n\n"
        "\t//明細フッタ\n\n"
        "\t//ページフッタ\n"
        "\tm_TavrinTool.SetTagData(\"footer\",\"データ\");\n\n"
        "\t//明細部\n"
        "\tfor( Cnt = 0; Cnt < 繰り返し数; Cnt++ ){\n"
        "\t\tm_TavrinTool.SetTagData(\"item\",\"データ\");\n"
        "\t\tm_TavrinTool.SetTagData(\"g1head\",\"データ\");\n"
        "\t\tm_TavrinTool.SetSelectGrid(\"G\");\n");
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ラダータイプで")));
    // The sheet counter and the grid counters share one declaration, since the grid loops run
    // inside the Cnt loop.
    EXPECT_TRUE(text.contains(QStringLiteral("\tint Cnt, GridRow, GridColm;\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("g6head"))) << "group 6 has no section of the sample";

    // VB.NET writes the comments with an apostrophe and its own spelling.
    const QString vb = BuildSampleSource(doc, VBNet, Individual, kNoInf);
    EXPECT_TRUE(vb.contains(QStringLiteral("\t'レポートヘッダー\n")));
    // VB.NET ends the word for header with a long vowel mark, which the VC text above does not
    // have.
    EXPECT_TRUE(vb.contains(QStringLiteral("\t'ページヘッダー\n")));
    EXPECT_TRUE(vb.contains(QStringLiteral("\t'明細部\n")));
}

TEST(SampleSource, AdoOmitsThePrintCall)
{
    FormDocument doc;
    addText(doc, QStringLiteral("x"));
    const QString vc = BuildSampleSource(doc, VC, Ado, kNoInf);
    EXPECT_TRUE(vc.startsWith(QStringLiteral("//") + QString(82, u'-') + u'\n'));
    EXPECT_TRUE(vc.contains(QStringLiteral("ADO形式で出力しました。")));
    // The bracketed zero matters: the closing remark of the ADO sample names printReport without
    // it, so a search for the bare name would find that remark.
    EXPECT_FALSE(vc.contains(QStringLiteral("printReport(0)")));
    // The form does have a tag x, but the ADO form feeds no single tags.
    EXPECT_FALSE(vc.contains(QStringLiteral("SetTagData")));
    EXPECT_TRUE(vc.endsWith(QStringLiteral(
        "\t\t\t}\n\n\n\n\n//以下はDBデータのCSVファイル出力用のサンプルです。\nvoid ::TavrinToolView()\n"
        "\tm_TavrinTool.open(\"ファイル名\");\n\t\t//MakeCSVFormDBとprintReportは同時に利用できません。\n}\n")))
        << vc.toStdString();
    const QString vb = BuildSampleSource(doc, VBNet, Ado, kNoInf);
    EXPECT_EQ(vb.count(QStringLiteral("TavrinTool.printReport(0)")), 1) << "only the ADO block's own";
}

TEST(SampleSource, ChartsFedByTheApplication)
{
    FormDocument doc;
    addChart(doc, QStringLiteral("sales"));
    // Naming a grid is what keeps this chart out of the source; G1 itself need not exist in the
    // form.
    addChart(doc, QStringLiteral("fromGrid"), QStringLiteral("G1"));
    const QString vc = BuildSampleSource(doc, VC, Individual, kNoInf);
    EXPECT_FALSE(vc.contains(QStringLiteral("fromGrid"))) << "a chart fed from a grid needs no lines";
    // The chart is selected twice, once before the loop for its labels and once before the loop
    // for its series. The three counters are declared ahead of the open call.
    EXPECT_TRUE(vc.contains(QStringLiteral(
        "\tint GraphLabelCnt, SeriesCnt, GraphDataCnt;\n\tm_TavrinTool.open(\"ファイル名\");\n\n"
        "\t//下記は棒グラフなどラベルを変更したい場合のみ設定です。\n"
        "\t//以降の項目に反映されます。必要に応じ変更してください。\n"
        "\tm_TavrinTool.SelectGraph(\"sales\");\n"
        "\tfor( GraphLabelCnt = 0; GraphLabelCnt < 延べラベル数; GraphLabelCnt++ ){\n"
        "\t\tm_TavrinTool.SetGraphLabel(\"ラベル項目\");\n\t}\n\n"
        "\tm_TavrinTool.SelectGraph(\"sales\");\n"
        "\tfor( SeriesCnt = 0; SeriesCnt < 延べ系列数; SeriesCnt++ ){\n")))
        << vc.toStdString();
    // ASP writes only tab-filled and empty lines for charts.
    const QString asp = BuildSampleSource(doc, Asp, Individual, kNoInf);
    EXPECT_FALSE(asp.contains(QStringLiteral("sales")));
    EXPECT_TRUE(asp.contains(QStringLiteral("必要に応じ変更してください。\n\t\n\t\n\tAssist.Close()\n")))
        << asp.toStdString();
}
