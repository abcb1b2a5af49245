// Values a run computes, read back from formtool's output: page numbers
// within break groups, segment totals, weekdays, table colours from data
// commands, forms with two tables, cut cross-table records, quoted line
// breaks in every text code, and a refused data binding. The fixtures are in
// tests/data/run/values.

#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include "platform/codepage.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::PageLines;
using testsupport::PdfPageText;
using testsupport::RunFormtool;
using testsupport::UnpackRunFixture;

class FormtoolValues : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(UnpackRunFixture(QStringLiteral("values"), dir)); }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    testsupport::FormtoolRun table(const char *form, const QString &data)
    {
        return RunFormtool({QStringLiteral("table"), path(form), QStringLiteral("--data"), data});
    }

    bool writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
};

// The lines of stderr that formtool wrote.
QStringList toolLines(const QString &errors)
{
    QStringList out;
    for (const QString &line : errors.split(u'\n')) {
        if (line.startsWith(QStringLiteral("formtool")))
            out << line;
    }
    return out;
}

} // namespace

// Break groups of pages 1-2 and page 3: the fields show 1 2, 2 2 and 1 1.
TEST_F(FormtoolValues, PageNumbersCountWithinTheTablesBreakGroups)
{
    if (!testsupport::HavePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path("pages.pdf");
    const auto run = RunFormtool({QStringLiteral("render"), path("pages.qvf"), pdf,
                                  QStringLiteral("--data"), path("pages.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.output.contains("pages: 3")) << run.output.toStdString();
    const char *expected[] = {"1 2", "2 2", "1 1"};
    for (int page = 1; page <= 3; ++page) {
        const QStringList lines = PageLines(PdfPageText(pdf, page));
        ASSERT_FALSE(lines.isEmpty()) << "page " << page;
        EXPECT_EQ(lines.front(), QString::fromUtf8(expected[page - 1])) << "page " << page;
    }
}

// Every @GroupBreakN is a name the run answers: the checker lists none of
// them as an error tag; a name the run does not know still is.
TEST_F(FormtoolValues, TheCheckerKnowsEveryGroupBreakNumber)
{
    const auto form = [&](const QString &macro) {
        const QString text = QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                                            "@Font\n\"ＭＳ ゴシック\",10,P\n\n@Text\n"
                                            "\"f\",100,-100,500,-150,0,0,0,0,0,0,4,0,\":Z%1\"\n")
                                 .arg(macro);
        QFile file(path("check.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
        file.close();
        return RunFormtool({QStringLiteral("pack"), path("check.txt"), path("check.qvf")})
                   .exitCode
               == 0;
    };
    for (const char *macro : {"[@GroupBreak]", "[@GroupBreak1]", "[@GroupBreak2]",
                              "[@GroupBreak6]", "[@GroupBreak7]"}) {
        ASSERT_TRUE(form(QString::fromUtf8(macro)));
        const auto run = RunFormtool({QStringLiteral("check"), path("check.qvf")});
        EXPECT_EQ(run.exitCode, 0) << macro << "\n" << run.output.toStdString();
    }
    ASSERT_TRUE(form(QStringLiteral("[@GroupBreakX]")));
    const auto run = RunFormtool({QStringLiteral("check"), path("check.qvf")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(run.output).contains(QStringLiteral("【エラータグ】\n  @GroupBreakX")))
        << run.output.toStdString();
}

// Groups of two and four records in two segments fit them: no message, and
// each group closes with one total row per segment under its segment's
// name. A group of three records does not fit and is told once.
TEST_F(FormtoolValues, SegmentsFitGroupsOfAMultipleOfTheirCount)
{
    const auto even = table("segments.qvf", path("segments-even.csv"));
    ASSERT_EQ(even.exitCode, 0) << even.errors.toStdString();
    EXPECT_FALSE(even.errors.contains(QStringLiteral("ｾｸﾞﾒﾝﾄ"))) << even.errors.toStdString();
    EXPECT_TRUE(even.output.startsWith(QStringLiteral("rows: 10\n"
                                                      "1\tdetail\t1\tA|x|10\n"
                                                      "2\tdetail\t1\tA|y|20\n"
                                                      "3\ttotal1\t1\tA 計|x|　10\n"
                                                      "4\ttotal1\t1\tA 計|y|　20\n"
                                                      "5\tdetail\t1\tB|x|30\n"
                                                      "6\tdetail\t1\tB|y|40\n"
                                                      "7\tdetail\t1\tB|x|50\n"
                                                      "8\tdetail\t1\tB|y|60\n"
                                                      "9\ttotal1\t1\tB 計|x|　80\n"
                                                      "10\ttotal1\t1\tB 計|y|　100\n")
                                           .toUtf8()))
        << even.output.toStdString();

    const auto odd = table("segments.qvf", path("segments-odd.csv"));
    ASSERT_EQ(odd.exitCode, 0) << odd.errors.toStdString();
    EXPECT_EQ(odd.errors.count(QStringLiteral("ｾｸﾞﾒﾝﾄ数に対応したﾃﾞｰﾀ件数ではない。")), 1)
        << odd.errors.toStdString();
}

// Weekdays are named from 1970-01-02 to 2038-01-19; other dates show "＿".
TEST_F(FormtoolValues, WeekdaysOutsideTheirRangeShowThePlaceholder)
{
    const auto run = table("weekdays.qvf", path("weekdays.csv"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("rows: 7\n"
                                                     "1\tdetail\t1\t＿|＿\n"
                                                     "2\tdetail\t1\t＿|＿\n"
                                                     "3\tdetail\t1\t(金)|Friday\n"
                                                     "4\tdetail\t1\t(水)|Wednesday\n"
                                                     "5\tdetail\t1\t(火)|Tuesday\n"
                                                     "6\tdetail\t1\t＿|＿\n"
                                                     "7\tdetail\t1\t＿|＿\n")
                                          .toUtf8()))
        << run.output.toStdString();
}

// A data command's colour is written red first: 0000ff is blue, ff0000 red,
// ffff00 yellow. Pixels of each colour on the rendered page tell which one
// the table drew.
TEST_F(FormtoolValues, TableColourCommandsReadRedFirst)
{
    enum Colour { Blue, Red, Yellow, Cyan, kColours };
    const auto counts = [](const QImage &image) {
        std::array<int, kColours> n{};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const bool r = qRed(p) > 200, g = qGreen(p) > 200, b = qBlue(p) > 200;
                const bool nr = qRed(p) < 80, ng = qGreen(p) < 80, nb = qBlue(p) < 80;
                n[Blue] += nr && ng && b;
                n[Red] += r && ng && nb;
                n[Yellow] += r && g && nb;
                n[Cyan] += nr && g && b;
            }
        }
        return n;
    };
    const struct {
        const char *data;
        std::vector<Colour> shown;
        std::vector<Colour> absent;
    } cases[] = {
        {"textcolour.csv", {Blue}, {Red}},
        {"fillcolour.csv", {Red}, {Blue}},
        {"joincolour.csv", {Blue, Yellow}, {Red, Cyan}},
    };
    for (const auto &c : cases) {
        const QString png = path("colours.png");
        const auto run = RunFormtool({QStringLiteral("render"), path("colours.qvf"), png,
                                      QStringLiteral("--data"), path(c.data),
                                      QStringLiteral("--dpi"), QStringLiteral("150")});
        ASSERT_EQ(run.exitCode, 0) << c.data << run.errors.toStdString();
        const auto n = counts(QImage(png));
        for (Colour shown : c.shown)
            EXPECT_GT(n[shown], 0) << c.data << " colour " << shown;
        for (Colour absent : c.absent)
            EXPECT_EQ(n[absent], 0) << c.data << " colour " << absent;
    }
}

// A form with two table blocks keeps both: both are drawn, and a resave
// writes both back in the order read.
TEST_F(FormtoolValues, ASecondTableIsKept)
{
    if (!testsupport::HavePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path("twotables.pdf");
    const auto render = RunFormtool({QStringLiteral("render"), path("twotables.qvf"), pdf});
    ASSERT_EQ(render.exitCode, 0) << render.errors.toStdString();
    const QString text = PdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("FIRSTA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SECONDA"))) << text.toStdString();

    const auto resave =
        RunFormtool({QStringLiteral("resave"), path("twotables.qvf"), path("again.qvf")});
    ASSERT_EQ(resave.exitCode, 0) << resave.errors.toStdString();
    const auto unpack =
        RunFormtool({QStringLiteral("unpack"), path("again.qvf"), path("again.txt")});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.errors.toStdString();
    QFile saved(path("again.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString form = QString::fromUtf8(saved.readAll());
    EXPECT_EQ(form.count(QStringLiteral("\n@Table\n")), 2) << form.toStdString();
    // In the order read: the same table stays the run's table.
    EXPECT_GE(form.indexOf(QStringLiteral("\"FIRSTA\"")), 0);
    EXPECT_GT(form.indexOf(QStringLiteral("\"SECONDA\"")),
              form.indexOf(QStringLiteral("\"FIRSTA\"")));
}

// Records of 300 fields reach a cross table as 255 fields; the first one cut
// says so, once.
TEST_F(FormtoolValues, CrossTableRecordsAreCutTo255FieldsWithOneMessage)
{
    ASSERT_EQ(RunFormtool({QStringLiteral("pack"),
                           testsupport::DataPath("/crosstable/crossnormal.txt"),
                           path("cross.qvf")})
                  .exitCode,
              0);
    QByteArray data;
    for (const char *head : {"東,A", "東,B", "西,C"}) {
        data += head;
        for (int f = 3; f <= 300; ++f)
            data += "," + QByteArray::number(f);
        data += "\n";
    }
    ASSERT_TRUE(writeFile("wide.csv", data));
    const auto run = RunFormtool(
        {QStringLiteral("cross"), path("cross.qvf"), QStringLiteral("--data"), path("wide.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(toolLines(run.errors).filter(QStringLiteral("クロス集計のデータは255列までしか"
                                                          "評価できません"))
                  .size(),
              1)
        << run.errors.toStdString();
    // The first line is the form's title row; the others are rows of the
    // fields 1 to 255.
    QByteArray row = "1\tdetail\t0\t東|B";
    for (int f = 3; f <= 255; ++f)
        row += "|" + QByteArray::number(f);
    EXPECT_TRUE(run.output.contains("\n" + row + "\n")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("\ncolumns: 255\n")) << run.output.toStdString();
}

// A line break inside a quoted field stays in the field, whatever the text
// code and line ends of the file.
TEST_F(FormtoolValues, AQuotedLineBreakStaysInsideItsFieldInEveryTextCode)
{
    const QString lines[] = {QStringLiteral("1,\"一行目"), QStringLiteral("二行目\",10"),
                             QStringLiteral("2,三行目,20")};
    const auto join = [&](const QString &end, const QString &inside) {
        return lines[0] + inside + lines[1] + end + lines[2] + end;
    };
    const struct {
        const char *name;
        platform::TextCode code;
        QString text;
    } files[] = {
        {"utf8-lf.csv", platform::TextCode::Utf8, join(QStringLiteral("\n"), QStringLiteral("\n"))},
        {"utf8-crlf.csv", platform::TextCode::Utf8,
         join(QStringLiteral("\r\n"), QStringLiteral("\r\n"))},
        {"sjis-lf.csv", platform::TextCode::ShiftJis,
         join(QStringLiteral("\n"), QStringLiteral("\n"))},
        {"sjis-crlf.csv", platform::TextCode::ShiftJis,
         join(QStringLiteral("\r\n"), QStringLiteral("\n"))},
        {"euc-lf.csv", platform::TextCode::EucJp, join(QStringLiteral("\n"), QStringLiteral("\n"))},
    };
    const QByteArray expected = QStringLiteral("rows: 2\n"
                                               "1\tdetail\t1\t1|一行目\n二行目|10\n"
                                               "2\tdetail\t1\t2|三行目|20\n")
                                    .toUtf8();
    for (const auto &file : files) {
        ASSERT_TRUE(writeFile(file.name, platform::encodeText(file.text, file.code)));
        const auto run = table("quoted.qvf", path(file.name));
        ASSERT_EQ(run.exitCode, 0) << file.name << run.errors.toStdString();
        EXPECT_TRUE(run.output.startsWith(expected)) << file.name << "\n"
                                                     << run.output.toStdString();
    }
}

// A "@Distribute" header of 4001 names is refused: the tool fails with one
// line that gives the message the form showed. 4000 names are taken.
TEST_F(FormtoolValues, ARefusedBindingFailsTheRunWithItsMessage)
{
    const auto form = [&](int names) {
        QStringList header;
        for (int i = 1; i <= names; ++i)
            header << QStringLiteral("n%1").arg(i);
        const QString text = QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                                            "@Font\n\"ＭＳ ゴシック\",10,P\n\n@Distribute\n%1\n\n"
                                            "@Text\n\"n1\",100,-100,500,-150,0,0,0,0,0,0,4,0\n")
                                 .arg(header.join(u','));
        return writeFile("bind.txt", text.toUtf8())
               && RunFormtool({QStringLiteral("pack"), path("bind.txt"), path("bind.qvf")}).exitCode
                      == 0;
    };
    ASSERT_TRUE(writeFile("bind.csv", "first\n"));
    const auto render = [&] {
        return RunFormtool({QStringLiteral("render"), path("bind.qvf"), path("bind.png"),
                            QStringLiteral("--data"), path("bind.csv")});
    };
    ASSERT_TRUE(form(4001));
    const auto refused = render();
    EXPECT_NE(refused.exitCode, 0);
    const QStringList said = toolLines(refused.errors);
    ASSERT_EQ(said.size(), 1) << refused.errors.toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("データ項目数が多すぎます（最大4000項目）。受け付けません")))
        << said.front().toStdString();

    ASSERT_TRUE(form(4000));
    const auto taken = render();
    EXPECT_EQ(taken.exitCode, 0) << taken.errors.toStdString();
    EXPECT_TRUE(toolLines(taken.errors).isEmpty()) << taken.errors.toStdString();
}
