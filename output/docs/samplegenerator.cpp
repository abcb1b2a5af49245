/*
 * Turns a form document into a sample program, in one of six target languages, that shows how to
 * feed the form its tags, grids, charts and table. CollectSourceItems first flattens the form's
 * objects into lists of names with section numbers, then SourceWriter walks those lists and
 * appends indented lines to one string. GenerateSampleSource wraps the two: it has the engine
 * assign bands, builds the text and saves it as Shift-JIS. The method and the form's layout pick
 * the body, while the language picks the wording from tables. The texts written into the sample
 * are Japanese and are part of the output.
 */
#include "output/docs/samplegenerator.h"

#include "engine/base/textfile.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <QDir>
#include <QFileInfo>


namespace samplesource {

namespace {

// The program's list that takes an entry; null for the table block, which
// is in the list of all items only.
std::vector<SOUREC_ITEM> *listOf(SourceItems &items, SampleSourceEntry::List list)
{
    // The pointer refers into the caller's items, so it is good only while that object lives;
    // CollectSourceItems uses it at once and keeps none.
    switch (list) {
    case SampleSourceEntry::List::Grids: return &items.grids;
    case SampleSourceEntry::List::Tags: return &items.tags;
    case SampleSourceEntry::List::Charts: return &items.charts;
    default: return nullptr;
    }
}

// Writes one sample and is then done: build() runs the steps in order, and they share the output
// text and the indentation level d. Sections are asked for by number, with -1 meaning the whole
// form. A new language needs a row in the language tables, in the order of the language values, as
// well as a case in the switches.
class SourceWriter {
public:
    SourceWriter(int language, int method, const SourceItems &items, int layout,
                 const InfValues &inf, int tableSummaryColumns)
        : m_lang(language), m_method(method), m_items(items), m_layout(layout), m_inf(inf),
          m_summaryColumns(tableSummaryColumns)
    {
    }

    QString build();

private:
    // The tables are indexed directly by m_lang and hold six rows, so a method must check this
    // before it reads one. With any other language those methods write nothing.
    bool valid() const { return m_lang >= VC && m_lang <= Asp; }
    // The two languages with Basic syntax: their blocks close with Next or End If instead of a
    // brace, and their remarks start with an apostrophe.
    bool basic() const { return m_lang == VBNet || m_lang == Asp; }
    bool distributor() const { return m_method == Distributor; }
    bool ado() const { return m_method == Ado; }
    // Decides the list form for layout 0 only, where C# counts too. The sticker and detail loops
    // make their own, narrower test that leaves C# out.
    bool listForm() const { return m_method == TagList && m_lang >= Java && m_lang <= Asp; }
    // Fills `text` in for the one "%s" of a template line.
    QString named(const char *pattern, const QString &name) const
    {
        // The name lands between quotes in the generated code, so it is escaped for the target
        // language first. Inserted text is not searched again, so a form name that itself contains
        // the placeholder comes out unchanged.
        return QString::fromUtf8(pattern).replace(QStringLiteral("%s"), escapeLiteral(name, m_lang));
    }

    // Writes the indentation without ending the line, so whatever is written next continues on it.
    // A negative level counts as 0.
    void tabs(int n) { m_out += QString(std::max(n, 0), u'\t'); }
    void line(int level, const QString &text)
    {
        // An empty text still gives the tabs and a line end, which differs from emptyLine(), where
        // no tabs are written.
        tabs(level);
        m_out += text;
        m_out += u'\n';
    }
    void line(int level, const char *text) { line(level, QString::fromUtf8(text)); }
    void emptyLine() { m_out += u'\n'; }

    static bool inSection(const SOUREC_ITEM &item, int section)
    {
        // Only the ladder layout gives items real section numbers; elsewhere they carry -1, and
        // the callers ask with -1, which takes every item whatever its section.
        return section == -1 || item.section == section;
    }
    int tagCount(int section) const;

    void headerComment();
    void adoPreamble();
    void functionHeader();
    void declarations(int level);
    void chartLabels();
    void footer(bool print);
    void tagBlock(int section);
    void listTagLines(int section);
    void tagListLoop(int section);
    void tagListBlock(int section);
    void chartDataBlocks(int section);
    void gridBlocks(int section);
    void tableBlock();
    void distributorBlock();
    void adoBlock();
    void sectionComment(int which);
    void ladderBody();
    void loopOpen();
    void loopClose();
    void stickerLoop();
    void detailLoop();

    const int m_lang;
    const int m_method;
    // Held by reference, as are the inf values, so both must outlive the writer. BuildSampleSource
    // meets this by building the text within a single expression.
    const SourceItems &m_items;
    const int m_layout;
    const InfValues &m_inf;
    const int m_summaryColumns;
    // Current indentation level. functionHeader() sets the base, 2 for Java and 1 for the other
    // languages, and a loop that raises it must lower it again, because footer() works out its
    // closing lines from the base.
    int d = 0;
    QString m_out;
};

int SourceWriter::tagCount(int section) const
{
    // Counts without writing, so that tagListLoop() can leave out a loop that would have no tags
    // to fill.
    int n = 0;
    for (const SOUREC_ITEM &item : m_items.tags)
        n += inSection(item, section) ? 1 : 0;
    return n;
}

void SourceWriter::headerComment()
{
    // The opening remark is put together from phrases: language, layout, then method. Java with
    // layout 1 and the TagList method, for instance, reads as JAVA format, sticker type, command
    // type, TagList format.
    static const char *const prefixes[] = {
        "//このサンプルソースコードはVC形式で",   "'このサンプルソースコードはVB.NET形式で",
        "//このサンプルソースコードはJAVA形式で", "//このサンプルソースコードはC#形式で",
        "//このサンプルソースコードはPHP形式で",  "'このサンプルソースコードはASP形式で"};
    QString text;
    if (valid())
        text += QString::fromUtf8(prefixes[m_lang]);
    // Layout 0 is the summary table, 1 the sticker sheet and 2 the ladder; the same numbers choose
    // the body in build(). Any other number adds no phrase.
    switch (m_layout) {
    case 0: text += QStringLiteral("集計表タイプで"); break;
    case 1: text += QStringLiteral("シールタイプで"); break;
    case 2: text += QStringLiteral("ラダータイプで"); break;
    default: break;
    }
    if (distributor()) {
        text += QStringLiteral("ディストリビュータタイプで");
    } else {
        text += QStringLiteral("コマンドタイプで");
        if (m_method == Individual)
            text += QStringLiteral("Tag形式で");
        else if (m_method == TagList)
            text += QStringLiteral("TagList形式で");
        else if (m_method == Ado)
            text += QStringLiteral("ADO形式で");
    }
    text += QStringLiteral("出力しました。");
    line(0, text);
}

void SourceWriter::adoPreamble()
{
    // Tells the reader that two programs follow, the upper for a Windows application and the lower
    // for making a CSV file. Only these two languages get a second program from adoBlock(), so
    // only they get the notice.
    if (m_lang != VC && m_lang != VBNet)
        return;
    const QString c = m_lang == VC ? QStringLiteral("//") : QStringLiteral("'");
    const QString rule = c + QString(82, u'-');
    line(0, rule);
    line(0, c + QStringLiteral("ここには2種類のソースコードが表示されています"));
    line(0, c + QStringLiteral("上はWindows上でｱﾌﾟﾘｹｼｮﾝ作成用です"));
    line(0, c + QStringLiteral("下はWindowsサーバー上でブラウザ用アプリケーション作成用のCSVﾌｧｲﾙ作成用です"));
    line(0, rule);
    emptyLine();
}

void SourceWriter::declarations(int level)
{
    const bool grids = !m_items.grids.empty();
    // Declares just the counters that the later loops will use: Cnt belongs to the loop of
    // loopOpen(), which the sticker and ladder layouts write, and the table counters are needed in
    // layout 0 alone, the only one that writes a table block.
    if (m_layout == 1 || m_layout == 2) {
        line(level, grids ? "int Cnt, GridRow, GridColm;" : "int Cnt;");
    } else if (m_layout == 0) {
        if (grids)
            line(level, "int GridRow, GridColm;");
        if (m_items.hasTable())
            line(level, "int TableRow, TableColm;");
    }
    // Used by the label loops as well as the data loops, so this depends on the charts and not on
    // the layout.
    if (!m_items.charts.empty())
        line(level, "int GraphLabelCnt, SeriesCnt, GraphDataCnt;");
}

void SourceWriter::functionHeader()
{
    // Has to run before any body method, since it sets d. The Basic languages and PHP get no
    // counter declarations.
    switch (m_lang) {
    case VC:
        line(0, "void ::TavrinToolView()");
        line(0, "{");
        if (!ado())
            declarations(1);
        line(1, "m_TavrinTool.open(\"ファイル名\");");
        d = 1;
        break;
    case VBNet:
        line(0, "Private Sub");
        line(1, "TavrinTool.open(\"ファイル名\")");
        d = 1;
        break;
    case Java:
        line(0, "import Tavrin.TavrinAssist;");
        emptyLine();
        line(0, "class \"ここにクラス名\"");
        line(0, "{");
        line(1, "public static void AssistDataSet( );");
        line(1, "{");
        // The distributor body loops over Row and Colm instead of the per-object counters, so
        // these replace the usual declarations.
        if (distributor())
            line(2, "int Row, Colm;");
        else
            declarations(2);
        line(2, "TavrinAssist Assist = new TavrinAssist();");
        line(2, "Assist.Open(\"ファイルパス\");");
        d = 2;
        break;
    case CSharp:
        line(0, "private void TavrinAssistView()");
        line(0, "{");
        if (distributor())
            line(1, "int Row, Colm;");
        else if (!ado())
            declarations(1);
        line(1, "TavrinAssist.TavrinAssistCtrl Assist;");
        line(1, "Assist = new TavrinAssist.TavrinAssistCtrl();");
        line(1, "Assist.Open(\"ファイルパス\",0);");
        d = 1;
        break;
    case Php:
        line(0, "<?php");
        line(1, "$Assist = new Java(\"Tavrin.TavrinAssist\");");
        line(1, "$Assist->Open(\"ファイルパス\");");
        d = 1;
        break;
    case Asp:
        line(0, "<%");
        line(1, "Assist.Open(\"ファイルパス\")");
        d = 1;
        break;
    default:
        d = 0;
        break;
    }
    emptyLine();
    // Labels come once, ahead of the body and outside its loops, whatever the layout or method.
    if (!m_items.charts.empty())
        chartLabels();
}

void SourceWriter::chartLabels()
{
    if (!valid())
        return;
    // The remarks differ in meaning: the VB.NET one says that only the first setting takes effect
    // and must not be repeated, the others that a setting carries over to the items after it.
    if (m_lang == VBNet) {
        line(d, "'下記は棒グラフなどラベルを変更したい場合のみ設定です。");
        line(d, "'最初の設定のみ有効です。毎回設定を行わないで下さい。");
    } else if (m_lang == Asp) {
        line(d, "'下記は棒グラフなどラベルを変更したい場合のみ設定です。");
        line(d, "'以降の項目に反映されます。必要に応じ変更してください。");
    } else {
        line(d, "//下記は棒グラフなどラベルを変更したい場合のみ設定です。");
        line(d, "//以降の項目に反映されます。必要に応じ変更してください。");
    }
    // Per language: select, loop, label line; VC ends each block with an empty
    // line, the others with a line of indentation; ASP writes only that line.
    struct LabelLines {
        const char *select;
        const char *loop;
        const char *label;
    };
    static const char *const cLoop = "for( GraphLabelCnt = 0; GraphLabelCnt < 延べラベル数; GraphLabelCnt++ ){";
    static const LabelLines table[] = {
        {"m_TavrinTool.SelectGraph(\"%s\");", cLoop, "m_TavrinTool.SetGraphLabel(\"ラベル項目\");"},
        {"TavrinTool.SelectGraph = \"%s\" ", "For GraphLabelCnt = 0 To 延べラベル数 Step 1",
         "TavrinTool.SetGraphLabel(\"ラベル項目\")"},
        {"Assist.SelectGraph(\"%s\");", cLoop, "Assist.SetGraphLabel(\"ラベル項目\");"},
        {"Assist.SelectGraph(\"%s\");", cLoop, "Assist.SetGraphLabel(\"ラベル項目\");"},
        {"$Assist->SelectGraph(\"%s\");",
         "for( $GraphLabelCnt = 0; $GraphLabelCnt < 延べラベル数; $GraphLabelCnt++ ){",
         "$Assist->SetGraphLabel(\"ラベル項目\");"},
        {nullptr, nullptr, nullptr},
    };
    const LabelLines &t = table[m_lang];
    // Goes through all charts without looking at their section, as the labels stand before any
    // section is written.
    for (const SOUREC_ITEM &chart : m_items.charts) {
        if (t.select) {
            line(d, named(t.select, chart.name));
            line(d, t.loop);
            line(d + 1, t.label);
            line(d, basic() ? "Next" : "}");
        }
        if (m_lang == VC)
            emptyLine();
        else
            line(d, QString());
    }
}

// Closes what functionHeader() opened, or the second program that adoBlock() opened. The print
// flag matters for VC, VB.NET and C# only.
void SourceWriter::footer(bool print)
{
    switch (m_lang) {
    case VC:
        if (print)
            line(d, "m_TavrinTool.printReport(0);");
        line(0, "}");
        break;
    case VBNet:
        if (print)
            line(d, "TavrinTool.printReport(0)");
        line(0, "End Sub");
        break;
    case Java:
        line(d, "Assist.Close();");
        // Two braces, for the method and the class: with the base level 2 they land at levels 1
        // and 0.
        line(d - 1, "}");
        line(d - 2, "}");
        break;
    case CSharp:
        if (print)
            line(d, "Assist.Close();");
        line(0, "}");
        break;
    case Php:
        line(d, "$Assist->Close();");
        line(d - 1, "?>");
        break;
    case Asp:
        line(d, "Assist.Close()");
        line(0, "%>");
        break;
    default:
        break;
    }
}

void SourceWriter::tagBlock(int section)
{
    static const char *const patterns[] = {
        "m_TavrinTool.SetTagData(\"%s\",\"データ\");", "TavrinTool.set_TagData(\"%s\",  \"データ\")",
        "Assist.SetTagData(\"%s\",\"データ\");",       "Assist.SetTagData(\"%s\",\"データ\");",
        "$Assist->SetTagData(\"%s\",\"データ\");",     "Assist.SetTagData(\"%s\",\"データ\")"};
    if (!valid())
        return;
    // One line per tag, in list order. A section without tags writes nothing, so the callers need
    // not check first.
    for (const SOUREC_ITEM &item : m_items.tags)
        if (inSection(item, section))
            line(d, named(patterns[m_lang], item.name));
}

// Writes the first half of the list form: the tag names, announced once before the loop that sends
// the values. VC and VB.NET have no such calls and return at the default case.
void SourceWriter::listTagLines(int section)
{
    const char *pattern = nullptr;
    const char *fix = nullptr;
    switch (m_lang) {
    case Java:
    case CSharp: pattern = "Assist.SetListTag(\"%s\");"; fix = "Assist.FixListTag();"; break;
    case Php: pattern = "$Assist->SetListTag(\"%s\");"; fix = "$Assist->FixListTag();"; break;
    case Asp: pattern = "Assist.SetListTag(\"%s\")"; fix = "Assist.FixListTag()"; break;
    default: return;
    }
    int written = 0;
    for (const SOUREC_ITEM &item : m_items.tags) {
        if (inSection(item, section)) {
            line(d, named(pattern, item.name));
            ++written;
        }
    }
    // The closing call makes sense only after at least one name, so a section without tags gets no
    // lines at all.
    if (written)
        line(d, fix);
}

// Writes the second half of the list form: a loop that passes values without naming a tag, then a
// line feed to end the set. The names have to come from listTagLines() beforehand.
void SourceWriter::tagListLoop(int section)
{
    if (tagCount(section) == 0)
        return;
    switch (m_lang) {
    case Java:
    case CSharp:
        line(d, "for( Colm = 0; Colm < データ数; Colm++ ){");
        line(d + 1, "Assist.SetTagListData(\"データ\");");
        line(d, "}");
        line(d, "Assist.LineFeedTagList();");
        break;
    case Php:
        line(d, "for( $Colm = 0; $Colm < データ数; $Colm++ ){");
        line(d + 1, "$Assist->SetTagListData(\"データ\");");
        line(d, "}");
        line(d, "$Assist->LineFeedTagList();");
        break;
    case Asp:
        line(d, "For Colm = 0 To データ数 Step");
        line(d + 1, "Assist.SetTagListData(\"データ\")");
        line(d, "Next");
        line(d, "Assist.LineFeedTagList");
        break;
    default:
        break;
    }
}

void SourceWriter::tagListBlock(int section)
{
    listTagLines(section);
    tagListLoop(section);
}

void SourceWriter::chartDataBlocks(int section)
{
    // Per language: select, series loop, data loop, data line; ASP writes
    // only the indentation of the first line.
    struct DataLines {
        const char *select;
        const char *series;
        const char *data;
        const char *value;
    };
    static const char *const cSeries = "for( SeriesCnt = 0; SeriesCnt < 延べ系列数; SeriesCnt++ ){";
    static const char *const cData = "for( GraphDataCnt = 0; GraphDataCnt < 最大件数; GraphDataCnt++ ){";
    static const DataLines table[] = {
        {"m_TavrinTool.SelectGraph(\"%s\");", cSeries, cData,
         "m_TavrinTool.SetGraphData(系列,軸,\"データ\");"},
        {"TavrinTool.SelectGraph = \"%s\" ", "For SeriesCnt = 0 To 延べ系列数 Step 1",
         "For GraphDataCnt = 0 To 最大件数 Step 1", "TavrinTool.SetGraphData(系列,軸,\"データ\")"},
        {"Assist.SelectGraph(\"%s\");", cSeries, cData, "Assist.SetGraphData(系列,軸,\"データ\");"},
        {"Assist.SelectGraph(\"%s\");", cSeries, cData, "Assist.SetGraphData(系列,軸,\"データ\");"},
        {"$Assist->SelectGraph(\"%s\");", "for( $SeriesCnt = 0; $SeriesCnt < 延べ系列数; $SeriesCnt++ ){",
         "for( $GraphDataCnt = 0; $GraphDataCnt < 最大件数; $GraphDataCnt++ ){",
         "$Assist->SetGraphData(系列,軸,\"データ\");"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    if (!valid())
        return;
    const DataLines &t = table[m_lang];
    // Both nested loops close with the same word. With d at 1, the selection and the series loop
    // stand at level 1, the data loop at 2, the data line at 3, and the closings at 2 and 1.
    const char *closing = basic() ? "Next" : "}";
    for (const SOUREC_ITEM &chart : m_items.charts) {
        if (!inSection(chart, section))
            continue;
        if (t.select) {
            line(d, named(t.select, chart.name));
            line(d, t.series);
            line(d + 1, t.data);
            line(d + 2, t.value);
            line(d + 1, closing);
            line(d, closing);
        } else {
            tabs(d);
        }
        emptyLine();
    }
}

void SourceWriter::gridBlocks(int section)
{
    struct GridLines {
        const char *select;
        const char *row;
        const char *column;
        const char *cell;
        const char *feed;
    };
    static const char *const cRow = "for( GridRow = 0; GridRow < 繰り返し行数; GridRow++ ){";
    static const char *const cColumn = "for( GridColm = 0; GridColm < 繰り返し列数; GridColm++ ){";
    static const char *const bRow = "For GridRow = 0 To 繰り返し行数 Step 1";
    static const char *const bColumn = "For GridColm = 0 To 繰り返し列数 Step 1";
    // VC and VB.NET pass the column number along with each cell; the other four pass the value
    // alone.
    static const GridLines table[] = {
        {"m_TavrinTool.SetSelectGrid(\"%s\");", cRow, cColumn,
         "m_TavrinTool.SetGridData( GridColm, \"データ\" );", "m_TavrinTool.LineFeedGrid();"},
        {"TavrinTool.SelectGrid = \"%s\"  'グリット選択", bRow, bColumn,
         "TavrinTool.set_GridData( GridColm, \"データ\")", "TavrinTool.LineFeedGrid"},
        {"Assist.SelectGrid(\"%s\");", cRow, cColumn, "Assist.SetGridData(\"データ\");",
         "Assist.LineFeedGrid();"},
        {"Assist.SelectGrid(\"%s\");", cRow, cColumn, "Assist.SetGridData(\"データ\");",
         "Assist.LineFeedGrid();"},
        {"$Assist->SelectGrid(\"%s\");", "for( $GridRow = 0; $GridRow < 繰り返し行数; $GridRow++ ){",
         "for( $GridColm = 0; $GridColm < 繰り返し列数; $GridColm++ ){", "$Assist->SetGridData(\"データ\");",
         "$Assist->LineFeedGrid();"},
        {"Assist.SelectGrid(\"%s\")", bRow, bColumn, "Assist.SetGridData(\"データ\")", "Assist.LineFeedGrid()"},
    };
    if (!valid())
        return;
    const GridLines &t = table[m_lang];
    const char *closing = basic() ? "Next" : "}";
    for (const SOUREC_ITEM &grid : m_items.grids) {
        if (!inSection(grid, section))
            continue;
        line(d, named(t.select, grid.name));
        line(d, t.row);
        line(d + 1, t.column);
        line(d + 2, t.cell);
        line(d + 1, closing);
        // Stands after the inner loop's closing but inside the outer one, so the generated code
        // feeds a line once per row and not once per cell.
        line(d + 1, t.feed);
        line(d, closing);
    }
}

void SourceWriter::tableBlock()
{
    struct TableLines {
        const char *row;
        const char *column;
        const char *cell;
        const char *rowEnd;
    };
    static const char *const cRow = "for( TableRow = 0; TableRow < 繰り返し行数; TableRow++ ){";
    static const char *const cColumn = "for( TableColm = 0; TableColm < 繰り返し列数; TableColm++ ){";
    static const char *const bRow = "For TableRow = 0 To 繰り返し行数 Step 1";
    static const char *const bColumn = "For TableColm = 0 To 繰り返し列数 Step 1";
    static const TableLines table[] = {
        {cRow, cColumn, "m_TavrinTool.SetTableData( TableColm, \"データ\" );", "m_TavrinTool.LineFeedTable();"},
        {bRow, bColumn, "TavrinTool.set_TableData( TableColm, \"データ\")", "TavrinTool.LineFeedTable"},
        {cRow, cColumn, "Assist.SetTableData( \"データ\" );", "Assist.LineFeedTable();"},
        {cRow, cColumn, "Assist.SetTableData( TableColm, \"データ\" );", "Assist.LineFeedTable();"},
        {"for( $TableRow = 0; $TableRow < 繰り返し行数; $TableRow++ ){",
         "for( $TableColm = 0; $TableColm < 繰り返し列数; $TableColm++ ){",
         "$Assist->SetTableData( \"データ\" );", "$Assist->LineFeedTable();"},
        {bRow, bColumn, "Assist.SetTableData( \"データ\" )", "Assist.LineFeedTable()"},
    };
    if (!valid())
        return;
    const TableLines &t = table[m_lang];
    const char *closing = basic() ? "Next" : "}";
    line(d, t.row);
    // A value above 0 at this index adds an empty condition to the start of the row loop, ahead of
    // the column loop, for the user to fill in.
    if (m_inf[12] > 0) {
        line(d + 1, basic() ? "IF \"条件式\" Then" : "if(\"条件式\"){");
        tabs(d + 2);
        line(d + 1, basic() ? "End If" : "}");
    }
    line(d + 1, t.column);
    line(d + 2, t.cell);
    line(d + 1, closing);
    line(d + 1, t.rowEnd);
    line(d, closing);
    // Only whether there are summary columns counts here, not how many: the result is one line of
    // tabs, two for d at 1 and four for Java.
    if (m_summaryColumns > 0)
        line(2 * d, QString());
}

// The whole body for the distributor method. It names no form object, since the data goes in by
// row and column position alone, so the collected items and the layout play no part.
void SourceWriter::distributorBlock()
{
    struct DistLines {
        const char *row;
        const char *column;
        const char *data;
        const char *feed;
    };
    static const char *const cRow = "for( Row = 0; Row < 繰り返し数; Row++ ){";
    static const char *const cColumn = "for( Colm = 0; Colm < 延べデータ数; Colm++ ){";
    static const char *const bRow = "For Row = 0 To 繰り返し数 Step 1";
    static const char *const bColumn = "For Colm = 0 To 延べデータ数 Step 1";
    static const DistLines table[] = {
        {cRow, cColumn, "m_TavrinTool.SetDistributeData( Colm, \"データ\");",
         "m_TavrinTool.LineFeedDistDistribute();"},
        {bRow, bColumn, "TavrinTool.set_DistributeData( Colm, \"データ\")", "TavrinTool.LineFeedDistDistribute"},
        {cRow, cColumn, "Assist.SetDisterData(\"データ\");", "Assist.LineFeedDisterData();"},
        {cRow, cColumn, "Assist.SetDisterData( Colm, \"データ\");", "axTavrinTool.LineFeedDisterData();"},
        {"for( $Row = 0; $Row < 繰り返し数; $Row++ ){", "for( $Colm = 0; $Colm < 延べデータ数; $Colm++ ){",
         "$Assist->SetDisterData(\"データ\");", "$Assist->LineFeedDisterData();"},
        {bRow, bColumn, "Assist.SetDisterData(\"データ\")", "Assist.LineFeedDisterData"},
    };
    if (!valid())
        return;
    const DistLines &t = table[m_lang];
    const char *closing = basic() ? "Next" : "}";
    line(d, t.row);
    line(d + 1, t.column);
    line(d + 2, t.data);
    line(d + 1, closing);
    line(d + 1, t.feed);
    line(d, closing);
}

void SourceWriter::adoBlock()
{
    // The first program is closed here, because footer() will close only the second one. The
    // remark written last warns that MakeCSVFormDB and printReport cannot be used together, which
    // is why build() then turns the print line off.
    if (m_lang == VBNet) {
        line(2 * d, "'接続文字列が未指定(\"\")の場合フォームファイルから接続情報を読込ます。");
        line(d, "TavrinTool.printReport(0)");
        line(0, "End Sub");
        for (int i = 0; i < 4; ++i)
            emptyLine();
        line(0, "'以下はDBデータのCSVファイル出力用のサンプルです。");
        line(0, "Private Sub");
        line(d, "TavrinTool.open(\"ファイル名\")");
        line(2 * d, "'MakeCSVFormDBとprintReportは同時に利用できません。");
    } else if (m_lang == VC) {
        line(3 * d, "}");
        for (int i = 0; i < 4; ++i)
            emptyLine();
        line(0, "//以下はDBデータのCSVファイル出力用のサンプルです。");
        line(0, "void ::TavrinToolView()");
        line(d, "m_TavrinTool.open(\"ファイル名\");");
        line(2 * d, "//MakeCSVFormDBとprintReportは同時に利用できません。");
    }
}

// 0 report header, 1 page header, 3 detail footer, 4 page footer, 2 detail.
void SourceWriter::sectionComment(int which)
{
    if (!valid())
        return;
    const bool apostrophe = basic();
    switch (which) {
    case 0: line(0, apostrophe ? "'レポートヘッダー" : "//レポートヘッダー"); break;
    case 1: line(0, apostrophe ? "'ページヘッダー" : "//ページヘッダ"); break;
    case 3: line(0, apostrophe ? "'明細フッタ" : "//明細フッタ"); break;
    case 4: line(0, apostrophe ? "'ページフッタ" : "//ページフッタ"); break;
    default: line(0, apostrophe ? "'明細部" : "//明細部"); break;
    }
}

void SourceWriter::ladderBody()
{
    // Leaves the indentation for the section remark, which is itself written at level 0. The same
    // call at the end of each round serves the next remark, and the last one serves the detail
    // remark after the loop.
    tabs(d);
    // Headers and footers are filled once, so they all come before the detail part, which alone is
    // repeated in a loop.
    for (const int section : {0, 1, 3, 4}) {
        sectionComment(section);
        tagBlock(section);
        chartDataBlocks(section);
        gridBlocks(section);
        emptyLine();
        tabs(d);
    }
    sectionComment(2);
    detailLoop();
}

// Writes the opening line only. The caller raises d for the body and must lower it before
// loopClose(), which indents its slide call by d + 1 itself.
void SourceWriter::loopOpen()
{
    switch (m_lang) {
    case VC:
    case Java:
    case CSharp: line(d, "for( Cnt = 0; Cnt < 繰り返し数; Cnt++ ){"); break;
    case VBNet:
    case Asp: line(d, "For Cnt = 0 To 繰り返し数 Step 1"); break;
    case Php: line(d, "for( $Cnt = 0; $Cnt < 繰り返し数; $Cnt++ ){"); break;
    default: break;
    }
}

void SourceWriter::loopClose()
{
    static const char *const calls[] = {
        "m_TavrinTool.SetSlide();\t//次のシート;", "TavrinTool.SetSlide\t\t\t'次のシート",
        "Assist.SetSlide();",                     "Assist.SetSlide();\t//次のシート;",
        "$Assist->SetSlide();",                   "Assist.SetSlide()"};
    if (!valid())
        return;
    line(d + 1, calls[m_lang]);
    line(d, basic() ? "Next" : "}");
}

void SourceWriter::stickerLoop()
{
    // Only JAVA, PHP and ASP feed a sheet's tags as a list.
    const bool list = m_method == TagList && (m_lang == Java || m_lang == Php || m_lang == Asp);
    // The names are announced once outside the loop; the values are then sent inside it, for each
    // sheet.
    if (list)
        listTagLines(-1);
    loopOpen();
    ++d;
    if (list)
        tagListLoop(-1);
    else
        tagBlock(-1);
    chartDataBlocks(-1);
    gridBlocks(-1);
    --d;
    loopClose();
}

// Writes the repeated part of the ladder: the detail section 2 first, then the bands numbered 501
// to 505 and 601 to 605, taken in pairs. The order within a pair depends on the language.
void SourceWriter::detailLoop()
{
    const bool scriptFamily = m_lang == Java || m_lang == Php || m_lang == Asp;
    const bool list = scriptFamily && m_method == TagList;
    if (list)
        listTagLines(2);
    loopOpen();
    ++d;
    if (!scriptFamily) {
        // Here a band is finished, with its tags, charts and grids, before the next one begins.
        for (const int section : {2, 501, 601, 502, 602, 503, 603, 504, 604, 505, 605}) {
            tagBlock(section);
            chartDataBlocks(section);
            gridBlocks(section);
        }
    } else {
        if (list)
            tagListLoop(2);
        else
            tagBlock(2);
        chartDataBlocks(2);
        gridBlocks(2);
        // The grids wait until both bands of the pair have their tags. Without the list form, g =
        // 1 gives tags and charts of 501, tags and charts of 601, then grids of 501 and grids of
        // 601.
        for (int g = 1; g <= 5; ++g) {
            for (const int section : {500 + g, 600 + g}) {
                if (list) {
                    tagListLoop(section);
                } else {
                    tagBlock(section);
                    chartDataBlocks(section);
                }
            }
            gridBlocks(500 + g);
            gridBlocks(600 + g);
        }
    }
    --d;
    loopClose();
}

QString SourceWriter::build()
{
    // This notice has to be the very first text, above the remark that names the format.
    if (ado())
        adoPreamble();
    headerComment();
    functionHeader();
    bool print = true;
    // The method is looked at before the layout: the distributor and ADO bodies are the same for
    // all layouts. A layout other than 0, 1 or 2 leaves just the header and the footer.
    if (distributor()) {
        distributorBlock();
    } else if (ado()) {
        adoBlock();
        print = false;
    } else if (m_layout == 0) {
        if (listForm())
            tagListBlock(-1);
        else
            tagBlock(-1);
        chartDataBlocks(-1);
        gridBlocks(-1);
        if (m_items.hasTable())
            tableBlock();
    } else if (m_layout == 1) {
        stickerLoop();
    } else if (m_layout == 2) {
        ladderBody();
    }
    footer(print);
    return m_out;
}

} // namespace

int CollectSourceItems(const FormDocument &doc, SourceItems &items)
{
    // Starts from empty lists, so the same object can be passed again without old items staying in
    // it.
    items = SourceItems{};
    const int layout = doc.layout.m_nSheetType;
    // The band is only meaningful in the ladder layout; elsewhere -1 keeps the item out of any
    // division by section.
    auto sectionOf = [&](const CDrawObj &object) { return layout == 2 ? object.m_nBand : -1; };
    auto add = [&](std::vector<SOUREC_ITEM> *list, const QString &name, int kind, int section) {
        const SOUREC_ITEM item{name, kind, section, -1};
        // The item is copied into its own list and into the list of all items; an entry without a
        // list of its own goes into the latter only.
        if (list)
            list->push_back(item);
        items.all.push_back(item);
    };
    // One pass per kind keeps the kinds in the order the sample feeds them.
    for (const ObjectKindDescriptor *kind :
         EngineObjectKinds().InOrder(&ObjectKindDescriptor::sampleSourceOrder)) {
        // Within a kind, the objects keep their document order. A kind may have no entry function,
        // which is checked before the call, and the function may turn an object down by returning
        // false.
        for (const CDrawObj *object : doc.m_objects) {
            SampleSourceEntry entry;
            if (object->m_nPrintType != kind->printType || !kind->sampleSourceEntry
                || !kind->sampleSourceEntry(*object, layout, entry))
                continue;
            // An entry that is not banded gets -1 even in the ladder layout, where the numbered
            // sections then pass over it.
            add(listOf(items, entry.list), entry.name, entry.kind,
                entry.banded ? sectionOf(*object) : -1);
        }
    }
    // Data objects have no band of their own, so in the ladder layout they count as detail,
    // section 2. They are fed as tags and follow the tags found among the drawn objects.
    for (const CDataObj *data : doc.m_dataObjects)
        add(&items.tags, data->m_data.m_strText, 5, layout == 2 ? 2 : -1);
    return layout;
}

// Builds the text without touching the disk. It reads the bands as they stand in the document, so
// for a ladder form they must have been assigned before.
QString BuildSampleSource(const FormDocument &doc, int language, int method, const InfValues &inf)
{
    SourceItems items;
    const int layout = CollectSourceItems(doc, items);
    int summaryColumns = 0;
    // Takes the largest count over all tables, so one table with summary columns is enough to make
    // it positive.
    for (CDrawObj *object : doc.m_objects)
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(object))
            summaryColumns = std::max(summaryColumns, table->s.BottomColmCnt);
    return SourceWriter(language, method, items, layout, inf, summaryColumns).build();
}

// Returns 1 when the file was written and 0 when not, with the reason in error if the caller
// passed one. The engine's document is changed on the way, as its bands are assigned anew.
int GenerateSampleSource(CShowCtrl &engine, const QString &path, int language, int method,
                         const InfValues &inf, QString *error)
{
    // Ladder bands come from the engine's layout pass, as in the design view.
    engine.AssignSections();
    const QString text = BuildSampleSource(engine.m_doc, language, method, inf);
    const QString folder = QFileInfo(path).absolutePath();
    // Creates missing parent folders as well, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: folder not created").arg(folder);
        return 0;
    }
    CTextFile file;
    // The steps stop at the first failure, and a failed close counts as one too, so success is
    // reported only after the file was closed properly.
    if (!file.Open(path, "w", CTextFile::kCodeShiftJis) || !file.WriteLine(text) || !file.Close()) {
        if (error)
            *error = QStringLiteral("%1: not written: %2").arg(path, file.lastError());
        return 0;
    }
    return 1;
}

FormOffers formOffers(const CShowCtrl &engine)
{
    const DataSettings &data = engine.m_doc.data;
    // The database offer needs both the connection and the query; either one alone is not enough.
    // The values are given by position, so they must follow the field order of FormOffers.
    return FormOffers{!data.m_strDistSetting.isEmpty(),
                      !data.m_strConnect.isEmpty() && !data.m_strSql.isEmpty()};
}

} // namespace samplesource
