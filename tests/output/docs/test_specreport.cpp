/*
 * Checks the specification report, a comma-separated listing of a form's settings, objects and
 * bindings. Writer builds it as text, encodeReport turns that into the file's bytes, writeReport
 * stores it in a folder and runReport also passes the stored file to a starter. Most tests fill a
 * FormDocument by hand and compare single rows, while the golden tests read a stored form through
 * CShowCtrl and compare the whole report. Tests that override a kind's descriptor rely on the end
 * of a block to restore it.
 */
#include "engine/model/excelsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "output/docs/specreport.h"
#include "platform/codepage.h"
#include "tests/support/golden.h"
#include "tests/support/kindoverride.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace specreport;

namespace {

// Each call makes its own Writer, so the numbering of objects starts over and reports in different
// modes can be compared for one document.
QString build(const FormDocument &doc, DetailMode mode = DetailMode::Normal,
              ReportKind kind = ReportKind::Basic, bool bindings = false)
{
    Options options;
    options.kind = kind;
    options.mode = mode;
    options.withBindings = bindings;
    return Writer(doc, options).build();
}

// The object rows only: everything after the first section.
QStringList objectRows(const QString &report)
{
    const QStringList lines = report.split(u'\n', Qt::SkipEmptyParts);
    // If the section heading is missing, indexOf gives -1 and the whole report is returned. A
    // comparison then fails and shows what was written instead.
    const qsizetype start = lines.indexOf(QStringLiteral("[@DistributeData]"));
    return lines.mid(start + 1);
}

// Record is deduced from the argument, but the object class has to be named by the caller. It must
// be constructible from the record and a null second argument. The typed pointer lets a caller go
// on to set the band.
template <class Object, class Record>
Object *add(FormDocument &doc, const Record &record)
{
    auto *object = new Object(record, nullptr);
    doc.m_objects.push_back(object);
    return object;
}

// Reads a form kept as UTF-8 text (`source`) into `engine` as the plain
// Shift-JIS form file `name` in `dir`; its path, or empty when it did not read.
QString readTextForm(const QString &source, const QTemporaryDir &dir, const QString &name,
                     CShowCtrl &engine)
{
    QFile fixture(source);
    if (!fixture.open(QIODevice::ReadOnly))
        return QString();
    const QString path = dir.filePath(name);
    QFile form(path);
    if (!form.open(QIODevice::WriteOnly))
        return QString();
    form.write(platform::encodeText(QString::fromUtf8(fixture.readAll()),
                                    platform::TextCode::ShiftJis));
    // Closed before the engine reads the same path, so that buffered bytes are on disk by then.
    form.close();
    return engine.ReadFormFile(path, nullptr, 0) ? path : QString();
}

RECT rect(int left, int top, int right, int bottom)
{
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

} // namespace

// The name serves twice, as the stem of the stored report and as the suffix of the test's name. It
// therefore has to be unique among the cases and limited to letters, digits and underscores.
struct GoldenCase {
    const char *form;
    DetailMode mode;
    const char *name;
};

class SpecReportGolden : public ::testing::TestWithParam<GoldenCase> {};

// Runs one form through the full path: text fixture, Shift-JIS form file, engine, Writer, encoded
// bytes. The comparison is made on bytes, so encoding and line ends count as well as the wording.
TEST_P(SpecReportGolden, MatchesStoredReport)
{
    const GoldenCase c = GetParam();
    // The fixtures are kept as UTF-8 text; a plain form file is Shift-JIS.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CShowCtrl engine;
    const QString path = readTextForm(
        testsupport::DataPath("/forms/") + QLatin1String(c.form), dir,
        QFileInfo(QLatin1String(c.form)).completeBaseName() + QStringLiteral(".qvf"), engine);
    ASSERT_FALSE(path.isEmpty()) << c.form;
    // Points the document at the temporary file, whose folder is then masked in the text below.
    engine.m_doc.header.m_strFormPath = path;
    Options options;
    options.mode = c.mode;
    // The form's folder differs on every run; the report shows it as FORMDIR.
    QString text = Writer(engine.m_doc, options).build();
    // Has to happen before encoding, while the report is still text; otherwise the random folder
    // name would end up in the compared bytes.
    text.replace(dir.path(), QStringLiteral("FORMDIR"));
    const QByteArray bytes = encodeReport(text);
    EXPECT_TRUE(testsupport::matchesGoldenBytes(
        bytes, QStringLiteral("specreport/%1.csv").arg(QLatin1String(c.name))));
}

// The same form is listed under several modes, so a change to one mode shows up as a difference in
// its own stored file.
INSTANTIATE_TEST_SUITE_P(
    Forms, SpecReportGolden,
    ::testing::Values(GoldenCase{"normal.txt", DetailMode::Full, "normal_full"},
                      GoldenCase{"normal.txt", DetailMode::Normal, "normal_normal"},
                      GoldenCase{"normal.txt", DetailMode::Special, "normal_special"},
                      GoldenCase{"ladder.txt", DetailMode::Normal, "ladder_normal"},
                      GoldenCase{"sticker.txt", DetailMode::Full, "sticker_full"},
                      GoldenCase{"exceltemplate.txt", DetailMode::Normal, "exceltemplate"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpecReport, FirstSectionCarriesSelectionSortCharsetAndAddedCsv)
{
    FormDocument doc;
    doc.options.m_nTextDataType = 3;
    // Read in threes as column, type and direction. 2, 1, 1 is column 2, numeric, descending; 5,
    // 0, 0 is column 5, text, ascending. The third group has column 0, and its 1, 1 must not
    // appear.
    doc.data.m_nDistTriples = {2, 1, 1, 5, 0, 0, 0, 1, 1};  // the third key ends the list
    doc.data.m_nAddCsvCount = 1;
    // The first added CSV skips 2 lines; the type 1 set below means it is appended to the end of
    // the main CSV.
    doc.data.m_nAddCsvS[0] = 2;
    doc.data.m_nAddCsvT[0] = 1;
    Options options;
    options.selectionMacro = QStringLiteral("[2]=10");
    const QStringList lines = Writer(doc, options).build().split(u'\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        QStringLiteral("選択ﾏｸﾛ,\"[2]=10\""),
        QStringLiteral("Sort_1,1：2列 数値型 降順"),
        QStringLiteral("Sort_2,2：5列 文字型 昇順"),
        QStringLiteral("CSVﾌｧｲﾙ文字ｾｯﾄ,UTF8"),
        QStringLiteral("追加CSV,有"),
        QStringLiteral("追加スキップ,ｽｷｯﾌﾟ行数：2 行"),
        QStringLiteral("追加CSVタイプ,ﾒｲﾝCSVの末尾に追加"),
    };
    // Starts below the first index, so that one comparison covers two errors: a missing line is
    // found at -1 and an early one at or before its predecessor, and neither is greater than the
    // mark.
    qsizetype at = -1;
    for (const QString &line : expected) {
        const qsizetype found = lines.indexOf(line);
        EXPECT_GT(found, at) << line.toStdString() << " in order";
        // Keeps the highest position seen. A missing line would otherwise pull the mark back to -1
        // and let later lines pass out of order.
        at = std::max(at, found);
    }
    EXPECT_FALSE(lines.contains(QStringLiteral("Sort_3,3：0列 数値型 降順")));
    // The loop above allows other rows in between; this pins the first sort key directly below the
    // title setting.
    EXPECT_EQ(lines.at(lines.indexOf(QStringLiteral("ﾀｲﾄﾙ設定,×")) + 1),
              QStringLiteral("Sort_1,1：2列 数値型 降順"));
    // The CSV binding report shows the selection on its one line.
    options.kind = ReportKind::CsvBindings;
    // The line break inside the macro is written as a backslash and an n, so the selection cannot
    // spill into a second row.
    options.selectionMacro = QStringLiteral("[1]=1\r\nand [2]=2");
    EXPECT_TRUE(Writer(doc, options).build().contains(
        QStringLiteral("\n読込時ﾏｸﾛ,[1]=1\\nand [2]=2\n")));
}

TEST(SpecReport, ShapesShareOneCountAndSpecialModeCountsOnlyWriters)
{
    FormDocument doc;
    LINE_PRNT_DATA frame;
    frame.m_nShape = 1;
    // Vertical values run negative going down the page. The report turns them round: top -20 and
    // bottom -70 become y 20 and height 50, left 10 and right 110 become x 10 and width 100.
    frame.m_rcPrint = rect(10, -20, 110, -70);
    add<CLinePrntObj>(doc, frame);
    LINE_PRNT_DATA line;
    line.m_strCondition = QStringLiteral("a=1");
    add<CLinePrntObj>(doc, line);
    LINE_PRNT_DATA arrow;
    arrow.m_nArrow = 3;
    add<CLinePrntObj>(doc, arrow);

    // Frame, line and arrow draw their numbers from one count, 1 to 3. The line with a condition
    // writes two rows, and both carry number 2, so the count goes by object and not by row.
    EXPECT_EQ(objectRows(build(doc, DetailMode::Full)),
              (QStringList{QStringLiteral("線,枠_1,トップ頁のみ,,表示位置,Z層=1 x:10 y:20 w:100 h:50"),
                           QStringLiteral("線,直線_2,トップ頁のみ,,表示位置,Z層=2 x:0 y:0 w:0 h:0"),
                           QStringLiteral("線,直線_2,トップ頁のみ,,ﾏｸﾛ,\"a=1\""),
                           QStringLiteral("線, 両矢印_3,トップ頁のみ,,表示位置,Z層=3 x:0 y:0 w:0 h:0")}));
    // Special mode: only the line with a macro writes, and it is the first counted.
    EXPECT_EQ(objectRows(build(doc, DetailMode::Special)),
              QStringList{QStringLiteral("線,直線_1,トップ頁のみ,,ﾏｸﾛ,\"a=1\"")});
    // Normal mode: shapes with nothing else to say write their prefix alone.
    EXPECT_EQ(objectRows(build(doc, DetailMode::Normal)).first(),
              QStringLiteral("線,枠_1,トップ頁のみ,,"));
}

TEST(SpecReport, StaticTextNamesAndFullTextRow)
{
    FormDocument doc;
    // Three neighbours with the same text. The second gets a trailing space in its name and the
    // third is plain again, so two rows next to each other never share a name here.
    STATIC_PRNT_DATA same;
    same.m_strText = QStringLiteral("ABC");
    add<CStaticPrntObj>(doc, same);
    add<CStaticPrntObj>(doc, same);
    add<CStaticPrntObj>(doc, same);
    STATIC_PRNT_DATA twelve;
    twelve.m_strText = QStringLiteral("123456789012");
    add<CStaticPrntObj>(doc, twelve);
    STATIC_PRNT_DATA thirteen;
    // The backslash and the n are two characters of the text, which makes thirteen. The report
    // shows the pair as a single point, and this is the only text here that is repeated in full in
    // a further field.
    thirteen.m_strText = QStringLiteral("1234567890\\n3");
    add<CStaticPrntObj>(doc, thirteen);

    EXPECT_EQ(objectRows(build(doc)),
              (QStringList{QStringLiteral("ｽﾀﾃｯｸ,ABC,トップ頁のみ,,"),
                           QStringLiteral("ｽﾀﾃｯｸ,ABC ,トップ頁のみ,,"),
                           QStringLiteral("ｽﾀﾃｯｸ,ABC,トップ頁のみ,,"),
                           QStringLiteral("ｽﾀﾃｯｸ,123456789012,トップ頁のみ,,"),
                           QStringLiteral("ｽﾀﾃｯｸ,1234567890.3,トップ頁のみ,,,1234567890.3")}));
}

TEST(SpecReport, FormTextsCannotBreakTheRowShape)
{
    FormDocument doc;
    STR_PRNT_DATA text;
    text.m_strTag = QStringLiteral("a,b");
    // Holds the things that could split a row: a comma, quotes and three kinds of line end. The
    // quotes come out doubled inside a quoted field, and CR LF, a lone CR and a lone LF each
    // become one backslash and n.
    text.m_strMacro = QStringLiteral("x = \"1,2\"\r\ny = 2\rz\n");
    add<CStrPrntObj>(doc, text);
    EXPECT_EQ(objectRows(build(doc, DetailMode::Special)),
              QStringList{QStringLiteral(
                  "ﾃｷｽﾄ,\"a,b\",トップ頁のみ,,表示時ﾏｸﾛ,\"x = \"\"1,2\"\"\\ny = 2\\nz\\n\"")});
}

// Checks how stored numbers are put into words. Two digits with round mode 2 read as rounding half
// up at the second place, and the format is quoted because it contains a comma.
TEST(SpecReport, NumberFormatStampColourAndPassword)
{
    FormDocument doc;
    doc.locks.m_strPrintPassword = QStringLiteral("secret");
    STR_PRNT_DATA text;
    text.m_strTag = QStringLiteral("price");
    text.m_nConvert = 1;
    text.m_strFormat = QStringLiteral("#,##0");
    text.m_nDigits = 2;
    text.m_nRoundMode = 2;
    add<CStrPrntObj>(doc, text);
    STAMP_PRNT_DATA stamp;
    stamp.m_strTag = QStringLiteral("seal");
    stamp.m_crSeal = 0x0000ff;
    add<CStampPrntObj>(doc, stamp);

    const QString report = build(doc);
    EXPECT_TRUE(report.contains(QStringLiteral(",ﾋﾞｭｱｰ等使用時,,,パスワード,○\n")));
    // A set password is reported as a circle only; its text must not get into the file.
    EXPECT_FALSE(report.contains(QStringLiteral("secret")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("ﾃｷｽﾄ,price,トップ頁のみ,,数値書式,\"<#,##0>  2位 四捨五入\"\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("印鑑,seal,トップ頁のみ,,色,0000ff \n")));
}

// The document order is stamp, line, stamp, yet the line is reported first, because the kinds
// follow reportOrder and only objects of one kind keep their document order. A stamp without a
// colour writes a different word in place of the colour row.
TEST(SpecReport, KindsReportInTheirDescriptorsOrderThroughTheirOwnRows)
{
    FormDocument doc;
    STAMP_PRNT_DATA stamp;
    stamp.m_strTag = QStringLiteral("seal");
    stamp.m_crSeal = kColorNotSet;
    add<CStampPrntObj>(doc, stamp);
    LINE_PRNT_DATA line;
    add<CLinePrntObj>(doc, line);
    add<CStampPrntObj>(doc, stamp);
    const QStringList asRegistered = {QStringLiteral("線,直線_1,トップ頁のみ,,"),
                                      QStringLiteral("印鑑,seal,トップ頁のみ,,認印"),
                                      QStringLiteral("印鑑,seal,トップ頁のみ,,認印")};
    EXPECT_EQ(objectRows(build(doc)), asRegistered);
    {
        // Any order above that of the stamps would do; 100 moves the line behind both.
        testsupport::KindOverride later(kPrintLine, [](ObjectKindDescriptor &k) {
            k.reportOrder = 100;
        });
        ASSERT_TRUE(later.found());
        EXPECT_EQ(objectRows(build(doc)),
                  (QStringList{asRegistered[1], asRegistered[2], asRegistered[0]}));
    }
    {
        // A kind's own rows, with the count of its objects reported before
        // and the object's place in the list.
        testsupport::KindOverride own(kPrintStamp, [](ObjectKindDescriptor &k) {
            // The callback writes a row from the two numbers the report offers. The stamps are the
            // first and third objects, so the index reads 1 and 3, while the count of stamps
            // already reported reads 0 and then 1.
            k.reportRows = [](const CDrawObj &, ObjectRows &w) {
                w.row(QStringLiteral("own,%1,%2").arg(w.kindCount()).arg(w.objectIndex()));
                return 1;
            };
        });
        EXPECT_EQ(objectRows(build(doc)),
                  (QStringList{asRegistered[0], QStringLiteral("own,0,1"),
                               QStringLiteral("own,1,3")}));
    }
    {
        // A negative order takes the kind out of the report altogether, leaving the line as the
        // only row.
        testsupport::KindOverride left(kPrintStamp, [](ObjectKindDescriptor &k) {
            k.reportOrder = -1;
        });
        EXPECT_EQ(objectRows(build(doc)), QStringList{asRegistered[0]});
    }
    EXPECT_EQ(objectRows(build(doc)), asRegistered);
}

TEST(SpecReport, LadderSectionNames)
{
    FormDocument doc;
    doc.layout.m_nSheetType = 2;
    // The group bands are made of a base and a group number: 503 is the header of group 3 and 604
    // the footer of group 4. The low numbers are fixed sections, 2 the detail part and 5 the
    // report footer.
    for (const int band : {503, 5, 2, 604}) {
        BITMAP_PRNT_DATA image;
        image.m_strTag = QString::number(band);
        add<CBitmapPrntObj>(doc, image)->m_nBand = band;
    }
    // The section name is asked for directly; no report has to be built first.
    Writer writer(doc, Options{});
    QStringList names;
    for (CDrawObj *object : doc.m_objects)
        names << writer.positionName(*object);
    EXPECT_EQ(names, (QStringList{QStringLiteral("3_ｸﾞﾙｰﾌﾟﾍｯﾀﾞ"), QStringLiteral("ﾚﾎﾟｰﾄﾌｯﾀ欄"),
                                  QStringLiteral("明細欄"), QStringLiteral("4_ｸﾞﾙｰﾌﾟﾌｯﾀ")}));
}

// The lines of the report whose name field is `group`.
QStringList rowsOf(const QString &report, const QString &group)
{
    QStringList rows;
    // These rows have an empty first field, hence the leading comma. With a comma on both sides
    // the whole field has to match, so a group whose name merely begins the same way is not picked
    // up.
    for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u',' + group + u','))
            rows << line;
    return rows;
}

TEST(SpecReport, LadderReportFooterEdgeIsTheReportFooterHeight)
{
    // The estimate sample's ladder: later pages start 10 mm down, the report
    // footer is 30 mm high.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CShowCtrl engine;
    ASSERT_FALSE(readTextForm(testsupport::DataPath("/../../samples/forms/")
                                  + QStringLiteral("L_見積書グループ.txt"),
                              dir, QStringLiteral("L_見積書グループ.qvf"), engine)
                     .isEmpty());
    // The five values that stay the same in all checks, with the sixth added where a footer
    // exists. The gap after the first value is a full-width space and must stay one for the text
    // to match.
    const QString edges = QStringLiteral(
        ",[ﾗﾀﾞｰ情報],,,高さ境界,topEdge=0.0　hedEdge=50.0 dadaEdge=55.0 legEdge=260.0 footEdge=265.0");
    EXPECT_TRUE(rowsOf(build(engine.m_doc), QStringLiteral("[ﾗﾀﾞｰ情報]"))
                    .contains(edges + QStringLiteral(" reportfooterEdge=30.0")));

    // Without a report footer the sixth value goes, whatever later pages do;
    // a footer with later pages starting at the top still reports it.
    struct Case {
        int laterStart, footerHeight;
        QString row;
    };
    // Heights are kept as negative hundredths of a millimetre, so -3000 reads as 30.0 and -1000 is
    // a start 10 mm down. The cases set one value and clear the other, to show that only the
    // footer height decides whether the sixth value appears.
    const Case cases[] = {
        {-1000, 0, edges},
        {0, -3000, edges + QStringLiteral(" reportfooterEdge=30.0")},
    };
    for (const Case &c : cases) {
        // The loaded form is changed in place. Each case sets both entries, so none depends on the
        // one before it.
        engine.m_doc.layout.m_nLadderValues[7] = c.laterStart;
        engine.m_doc.layout.m_nLadderValues[8] = c.footerHeight;
        const QStringList rows = rowsOf(build(engine.m_doc), QStringLiteral("[ﾗﾀﾞｰ情報]"));
        EXPECT_TRUE(rows.contains(c.row)) << c.row.toStdString() << "\n"
                                          << rows.join(u'\n').toStdString();
    }
}

TEST(SpecReport, ReadingAndFileOutputRowsOfTheFormSettings)
{
    struct Case {
        const char *what;
        std::function<void(FormDocument &)> set;
        QStringList rows;  // in this order, nothing else of their groups
    };
    // Makes a setter for the Excel cases. It reads the current settings out of the document,
    // switches Excel output on, applies the change and stores the result back. The change is
    // captured by value because the setter runs later, in the loop.
    const auto excel = [](auto change) {
        return [change](FormDocument &doc) {
            EXCELCONVINFO info = ExcelConvInfoOf(doc.output);
            info.nExcelOutput = 1;
            change(info);
            StoreExcelConvInfo(info, &doc.output);
        };
    };
    // The four values are output on, list form, image resolution and line drawing by canvas. So 1,
    // 0, 100, 0 gives no list, 100 and SVG.
    const auto html = [](std::array<int, 4> values) {
        return [values](FormDocument &doc) { doc.output.m_htmlConv = values; };
    };
    const Case cases[] = {
        {"pack", [](FormDocument &doc) {
             // Mode 1 packs detail rows and mode 2, in the next case, unpacks them. The three
             // values are first column, last column and number of repeats.
             doc.data.m_nDistMode = 1;
             doc.data.m_nDistModeValues = {3, 6, 12};
         },
         {QStringLiteral(",ﾃﾞｰﾀ読込加工,,,明細パック,開始列=3 終了列=6 繰返=12")}},
        {"unpack", [](FormDocument &doc) {
             doc.data.m_nDistMode = 2;
             doc.data.m_nDistModeValues = {2, 4, 5};
         },
         {QStringLiteral(",ﾃﾞｰﾀ読込加工,,,逆明細パック,開始列=2 終了列=4 繰返=5")}},
        {"excel list", excel([](EXCELCONVINFO &i) {
             // The sheet mode is set too, but the row speaks only of the list: in list form the
             // split into sheets is not reported.
             i.nFormKind = 1;
             i.nSheetMode = 1;
         }),
         {QStringLiteral(",ファイル出力,,,EXCEﾌｧｲﾙ出力,リストタイプ 生データ")}},
        {"excel sheets", excel([](EXCELCONVINFO &i) {
             // Number mode 1 is formatted output; left at 0 it reads as raw data, and 2 in the
             // next case as text. The cell name tags follow on the same row after a written-out
             // line break.
             i.nSheetMode = 1;
             i.nNumberMode = 1;
             i.szCellNameTags = QStringLiteral("Total Name ");
         }),
         {QStringLiteral(",ファイル出力,,,EXCEﾌｧｲﾙ出力,シートに分割 数値書式化\\n(ｾﾙ名登録ﾀｸﾞ：Total Name )")}},
        {"excel plain", excel([](EXCELCONVINFO &i) { i.nNumberMode = 2; }),
         {QStringLiteral(",ファイル出力,,,EXCEﾌｧｲﾙ出力,通常 文字列で出力")}},
        {"html list canvas", html({1, 1, 150, 1}),
         {QStringLiteral(",ファイル出力,,,HTMLﾌｧｲﾙ出力,リストタイプ イメージ解像度:150 線描画：Canvas")}},
        {"html svg, then csv", [](FormDocument &doc) {
             // Sets two outputs at once, to fix that the HTML row comes before the CSV row.
             doc.output.m_htmlConv = {1, 0, 100, 0};
             doc.options.m_bCsvOut = 2;
         },
         {QStringLiteral(",ファイル出力,,,HTMLﾌｧｲﾙ出力,イメージ解像度:100 線描画：SVG"),
          QStringLiteral(",ファイル出力,,,CSVﾌｧｲﾙ出力,生ﾃﾞｰﾀ")}},
        {"html output off", html({0, 1, 150, 1}), {}},
    };
    for (const Case &c : cases) {
        FormDocument doc;
        c.set(doc);
        const QString report = build(doc);
        // Both groups are joined before comparing, so a row that turns up in the wrong group or in
        // addition fails the case as well.
        EXPECT_EQ(rowsOf(report, QStringLiteral("ﾃﾞｰﾀ読込加工")) + rowsOf(report, QStringLiteral("ファイル出力")),
                  c.rows)
            << c.what;
        // The special mode writes no setting rows at all.
        const QString special = build(doc, DetailMode::Special);
        EXPECT_TRUE(rowsOf(special, QStringLiteral("ﾃﾞｰﾀ読込加工")).isEmpty()) << c.what;
        EXPECT_TRUE(rowsOf(special, QStringLiteral("ファイル出力")).isEmpty()) << c.what;
    }
}

// The list runs down the columns, not across. Five bindings in three columns need two rows: 1 and
// 2 fill the first column, 3 and 4 the second, and 5 stands alone in the third. The kind after
// each tag is empty, as the form has no objects.
TEST(SpecReport, FiveBindingsThreeAcross)
{
    FormDocument doc;
    doc.data.m_strDistHeader = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne");
    const QStringList lines = build(doc, DetailMode::Special, ReportKind::Basic, true)
                                  .split(u'\n', Qt::SkipEmptyParts);
    const qsizetype grid = lines.indexOf(QStringLiteral("[@GridData],DistGrid"));
    ASSERT_GE(grid, 0);
    EXPECT_EQ(lines.mid(grid + 1),
              (QStringList{QStringLiteral("1,a,,3,c,,5,e,"), QStringLiteral("2,b,,4,d,,")}));
}

TEST(SpecReport, BindingLimitAsTheDialogChecks)
{
    // Second-CSV lines count with three more lines of the list.
    struct Row {
        int tags;
        int secondLines;
        bool refused;
    };
    // The highest accepted total is 162. One second-CSV line adds 1 + 3, so 158 tags reach exactly
    // 162 and pass, while 159 reach 163 and are refused. Without second lines the extra three do
    // not count, which is why 162 tags alone still pass.
    for (const Row row : {Row{0, 0, false}, Row{162, 0, false}, Row{163, 0, true},
                          Row{160, 0, false}, Row{159, 1, true}, Row{158, 1, false},
                          Row{0, 159, false}, Row{0, 160, true}}) {
        FormDocument doc;
        QStringList columns;
        for (int i = 0; i < row.tags; ++i)
            columns << QStringLiteral("t%1").arg(i);
        doc.data.m_strDistHeader = columns.join(QStringLiteral("\r\n"));
        QStringList second;
        for (int i = 0; i < row.secondLines; ++i)
            second << QStringLiteral("1:%1.s%1").arg(i + 1);
        doc.data.m_strDistText = second.join(QStringLiteral("\r\n"));
        Options options;
        options.withBindings = true;
        EXPECT_EQ(!refusalReason(doc, options).isEmpty(), row.refused)
            << row.tags << " + " << row.secondLines;
    }
    FormDocument empty;
    Options csv;
    csv.kind = ReportKind::CsvBindings;
    // A binding report with nothing to list is refused; the database variant at the end behaves
    // the same way.
    EXPECT_FALSE(refusalReason(empty, csv).isEmpty());
    // A form bound only through its second CSV has a CSV binding list.
    FormDocument secondOnly;
    secondOnly.data.m_strDistText = QStringLiteral("1:1.a");
    EXPECT_TRUE(refusalReason(secondOnly, csv).isEmpty());
    // More than 1000 lines are not taken as lines at all.
    FormDocument tooMany;
    QStringList lines;
    // One line above the limit. The text then counts as no bindings at all, so the form is refused
    // just like an empty one.
    for (int i = 0; i < 1001; ++i)
        lines << QStringLiteral("1:1.a");
    tooMany.data.m_strDistText = lines.join(QStringLiteral("\r\n"));
    EXPECT_EQ(bindingCount(tooMany), 0);
    EXPECT_FALSE(refusalReason(tooMany, csv).isEmpty());
    Options ado;
    ado.kind = ReportKind::DbBindings;
    EXPECT_FALSE(refusalReason(empty, ado).isEmpty());
}

TEST(SpecReport, SecondCsvEntries)
{
    // Number, the number after the first colon (0 without one), the tag after
    // the first point (empty without one), then the tag's kind.
    struct Row {
        const char *line;
        const char *entry;
    };
    // In 3.price there is no colon, so the second number is 0. In 6:2.x.y the split is at the
    // first point and the tag keeps the second one. A tag containing a comma is quoted.
    const Row rows[] = {
        {"1:2.price", "1:2,price,ﾃｷｽﾄ"},
        {"7", "7:0,,"},
        {"3.price", "3:0,price,ﾃｷｽﾄ"},
        {"4:9", "4:9,,"},
        {"5:1.a,b", "5:1,\"a,b\","},
        {"6:2.x.y", "6:2,x.y,"},
    };
    FormDocument doc;
    STR_PRNT_DATA text;
    // The only tag present in the form. Entries naming it show its kind, and other tags leave that
    // field empty.
    text.m_strTag = QStringLiteral("price");
    add<CStrPrntObj>(doc, text);
    QStringList second;
    QStringList expected{QStringLiteral("[@DistributeData]"), QStringLiteral(",■ 第二CSV ■,")};
    for (const Row &row : rows) {
        second << QString::fromUtf8(row.line);
        expected << QString::fromUtf8(row.entry);
    }
    doc.data.m_strDistText = second.join(QStringLiteral("\r\n"));
    const QStringList lines =
        build(doc, DetailMode::Normal, ReportKind::CsvBindings).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype list = lines.indexOf(QStringLiteral("[@DistributeData]"));
    ASSERT_GE(list, 0);
    // Joined and compared as standard strings, so that a failure prints readable text.
    EXPECT_EQ(lines.mid(list).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(SpecReport, WritesOnlyIntoAnExistingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder has to exist beforehand: writing does not create it.
    FormDocument doc;
    // A missing folder and a file in the folder's place both fail.
    EXPECT_FALSE(writeReport(doc, Options{}, dir.filePath(QStringLiteral("missing"))));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(writeReport(doc, Options{}, plain.fileName()));

    // The file is CP932 with CR LF line ends.
    const QString folder = dir.filePath(QStringLiteral("SpecReport"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString written;
    ASSERT_TRUE(writeReport(doc, Options{}, folder, &written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.startsWith("[@TagData]\r\n"));
    // Line feeds are counted in the decoded text and CR LF pairs in the raw bytes. Equal numbers
    // mean that no line feed stands without its carriage return.
    EXPECT_EQ(platform::decodeText(bytes, platform::TextCode::ShiftJis).count(u'\n'),
              bytes.count("\r\n"));
}

namespace {

// Stands in for the real starter: it keeps a copy of each request and reports success, so the test
// can look at what would have been started without running anything.
struct RecordingStarter : Starter {
    std::vector<Launch> launches;
    bool start(const Launch &launch) override
    {
        launches.push_back(launch);
        return true;
    }
};

} // namespace

// One starter serves the whole test and its list only grows, so the size tells after each step
// whether something new was started: 0, then 1, then 2. The steps build on each other, as the home
// folder first lacks the report folder, then gains it, then the program.
TEST(SpecReport, RunStartsTheReportProgramOrTheDefaultHandler)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FormDocument doc;
    RecordingStarter starter;

    // Without the report folder nothing is written, made or started.
    EXPECT_FALSE(runReport(doc, Options{}, home.path(), starter));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("SpecReport"))));
    EXPECT_TRUE(starter.launches.empty());
    // An empty home path is refused too.
    EXPECT_FALSE(runReport(doc, Options{}, QString(), starter));
    EXPECT_TRUE(starter.launches.empty());

    // Without the report program the data file goes to the default handler.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("SpecReport")));
    ASSERT_TRUE(runReport(doc, Options{}, home.path(), starter));
    const QString data = home.filePath(QStringLiteral("SpecReport/Report.csv"));
    // Must hold before the first entry is read below. An empty program name is how a request for
    // the default handler looks.
    ASSERT_EQ(starter.launches.size(), 1u);
    EXPECT_TRUE(starter.launches[0].program.isEmpty());
    EXPECT_EQ(starter.launches[0].arguments, QStringList{data});
    EXPECT_TRUE(QFile::exists(data));

    // Installed beside: the program with the report form and the data file
    // as two arguments, in the home folder.
    const QString program = home.filePath(QStringLiteral("Tavrin8KQZ"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file is empty and is never run; the execute permission is there so that it can pass for
    // an installed program.
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    ASSERT_TRUE(runReport(doc, Options{}, home.path(), starter));
    ASSERT_EQ(starter.launches.size(), 2u);
    EXPECT_EQ(starter.launches[1].program, program);
    EXPECT_EQ(starter.launches[1].arguments,
              (QStringList{home.filePath(QStringLiteral("SpecReport/Report.qvf")), data}));
    EXPECT_EQ(starter.launches[1].workingFolder, home.path());

    // A failed write starts nothing: a file stands where the folder should be.
    QTemporaryDir blocked;
    QFile block(blocked.filePath(QStringLiteral("SpecReport")));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    EXPECT_FALSE(runReport(doc, Options{}, blocked.path(), starter));
    // Still the two launches from before: the refused run added none.
    EXPECT_EQ(starter.launches.size(), 2u);
}
