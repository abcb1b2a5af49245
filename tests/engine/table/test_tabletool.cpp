// The table through the engine and the developer's tool: a form read, fed
// from a data file, split into pages and written back.

#include "tabletesting.h"

#include "../../support/formtoolrun.h"
#include "tests/support/pagepixels.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tabletest;
using testsupport::RunFormtool;

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The fixture form is a plain form file as the old editor writes it: Shift-JIS.
QString readForm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool ok = false;
    return platform::decodeText(file.readAll(), platform::TextCode::ShiftJis, true, &ok);
}

// The lines of the "@Table" block of a form text, up to its blank line.
QStringList tableBlock(const QString &text)
{
    QStringList block;
    bool inside = false;
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        if (line == u"@Table") {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.trimmed().isEmpty())
            break;
        block << line;
    }
    return block;
}

TEST(TableTool, SalesRunListsRowsAndPages)
{
    const auto run = RunFormtool({QStringLiteral("table"), fixturePath("sales.qvf"),
                                  QStringLiteral("--data"), fixturePath("sales.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString output = QString::fromUtf8(run.output);
    EXPECT_EQ(output, readText(fixturePath("sales.expected")));
    EXPECT_TRUE(output.contains(QStringLiteral("26\ttotal1\t2\t支店1 小計||\u3000325|\u300032,500\n")));
    EXPECT_TRUE(output.contains(QStringLiteral("105\ttotal2\t4\t総合計||\u30005050|\u3000505,000\n")));
    EXPECT_TRUE(output.endsWith(QStringLiteral("pages: 4\n1\t1\t20\t0\t1\t0\n2\t21\t30\t0\t1\t0\n"
                                               "3\t51\t30\t0\t1\t0\n4\t81\t25\t0\t1\t1\n")));
}

TEST(TableTool, BreakAfterRecordFiftyStartsAGroup)
{
    const auto run = RunFormtool({QStringLiteral("table"), fixturePath("sales.qvf"),
                                  QStringLiteral("--data"), fixturePath("sales-break.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList lines = QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype pagesAt = lines.indexOf(QStringLiteral("pages: 5"));
    ASSERT_GE(pagesAt, 0) << run.output.toStdString();
    // Page 3 ends at the marker, right after the second branch's total.
    const QStringList page3 = lines[pagesAt + 3].split(u'\t');
    const QStringList page4 = lines[pagesAt + 4].split(u'\t');
    const int lastOfPage3 = page3[1].toInt() + page3[2].toInt() - 1;
    EXPECT_TRUE(lines[lastOfPage3].startsWith(QStringLiteral("%1\ttotal1\t3\t支店2 小計")
                                                  .arg(lastOfPage3)))
        << lines[lastOfPage3].toStdString();
    EXPECT_EQ(page3[5], QStringLiteral("1"));
    EXPECT_EQ(page4[4], QStringLiteral("2"));
    EXPECT_TRUE(lines[lastOfPage3 + 1].contains(QStringLiteral("\tbreak\t0\t")));
}

TEST(TableTool, WithoutDataTheSampleRowsAreListed)
{
    const auto run = RunFormtool({QStringLiteral("table"), fixturePath("sales.qvf")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString output = QString::fromUtf8(run.output);
    // 100 sample records; every record starts a new group of the first level.
    EXPECT_TRUE(output.startsWith(QStringLiteral("rows: 211\n1\tdetail\t1\t1000000|1000001|")))
        << output.left(200).toStdString();
}

TEST(TableTool, ResaveKeepsTheTableBlock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    const QString text = dir.filePath(QStringLiteral("saved.txt"));
    const auto resave = RunFormtool({QStringLiteral("resave"), fixturePath("sales.qvf"), saved});
    ASSERT_EQ(resave.exitCode, 0) << resave.errors.toStdString();
    ASSERT_EQ(RunFormtool({QStringLiteral("unpack"), saved, text}).exitCode, 0);
    const QStringList written = tableBlock(readText(text));
    EXPECT_EQ(written, tableBlock(readForm(fixturePath("sales.qvf"))));
    // And the written form reads back to the same block.
    const QString again = dir.filePath(QStringLiteral("again.qvf"));
    const QString againText = dir.filePath(QStringLiteral("again.txt"));
    ASSERT_EQ(RunFormtool({QStringLiteral("resave"), saved, again}).exitCode, 0);
    ASSERT_EQ(RunFormtool({QStringLiteral("unpack"), again, againText}).exitCode, 0);
    EXPECT_EQ(tableBlock(readText(againText)), written);
}

// A form keeps a second table block: a resave writes both, in the order read.
TEST(TableTool, SecondTableBlockIsKeptBySave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = dir.filePath(QStringLiteral("two.qvf"));
    QString text = readForm(fixturePath("sales.qvf"));
    const qsizetype at = text.indexOf(QStringLiteral("@Table"));
    text += u'\n' + text.mid(at);
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::encodeText(text, platform::TextCode::ShiftJis));
    file.close();
    const QString saved = dir.filePath(QStringLiteral("o.qvf"));
    const QString savedText = dir.filePath(QStringLiteral("o.txt"));
    const auto resave = RunFormtool({QStringLiteral("resave"), form, saved});
    ASSERT_EQ(resave.exitCode, 0) << resave.errors.toStdString();
    ASSERT_EQ(RunFormtool({QStringLiteral("unpack"), saved, savedText}).exitCode, 0);
    const QString written = readText(savedText);
    EXPECT_EQ(written.count(QStringLiteral("\n@Table\n")), 2);
    // Both blocks as the one the form held.
    const QString second = written.mid(written.lastIndexOf(QStringLiteral("\n@Table\n")) + 1);
    EXPECT_EQ(tableBlock(second), tableBlock(readForm(fixturePath("sales.qvf"))));
}

// The lowest inked row (mm from the paper's top) of a thin band around x, in
// an image drawn at dpi.
double lowestInk(const QImage &image, double xmm, int dpi)
{
    const int cx = testsupport::pixelAt(xmm, dpi);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (testsupport::isInk(image.pixel(x, y)))
                return y * 25.4 / dpi;
    return -1;
}

TEST(TableTool, RenderedPagesEndWhereTheirFramesEnd)
{
    QTemporaryDir dir;
    // 150 dpi: a pixel is 0.17 mm, well inside the 0.5 mm the check allows.
    constexpr int kDpi = 150;
    // Page 1: 20 rows under the title; page 4: 25 rows and the summary area.
    const struct {
        int page;
        double bottom;  // mm below the form's origin
    } pages[] = {{1, 30 + 8 + 20 * 5}, {4, 10 + 8 + 25 * 5 + 10}};
    for (const auto &c : pages) {
        const QString png = dir.filePath(QStringLiteral("p%1.png").arg(c.page));
        const auto run = RunFormtool({QStringLiteral("render"), fixturePath("sales.qvf"), png,
                                      QStringLiteral("--data"), fixturePath("sales.csv"),
                                      QStringLiteral("--page"), QString::number(c.page),
                                      QStringLiteral("--dpi"), QString::number(kDpi)});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // A column of no text: only the row lines and the frame.
        EXPECT_NEAR(lowestInk(image, 5 + 58.0, kDpi), 5 + c.bottom, 0.5) << c.page;
    }
}

} // namespace

namespace {

// The pixel at (x, y) mm from the paper's top left corner.
QRgb pixelMm(const QImage &image, double xmm, double ymm)
{
    return image.pixel(testsupport::pixelAt(xmm, 300), testsupport::pixelAt(ymm, 300));
}

bool inkNear(const QImage &image, double xmm, double ymm)
{
    const int cx = testsupport::pixelAt(xmm, 300), cy = testsupport::pixelAt(ymm, 300);
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (testsupport::isInk(image.pixel(x, y)))
                return true;
    return false;
}

TEST(TableTool, RenderedTitleFillKeepsToTheRoundedCornerAndTheBandCutsItsLines)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("banded.png"));
    const auto run = RunFormtool({QStringLiteral("render"), fixturePath("banded.qvf"), png,
                                  QStringLiteral("--data"), fixturePath("sales.csv"),
                                  QStringLiteral("--page"), QStringLiteral("1"),
                                  QStringLiteral("--dpi"), QStringLiteral("300")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The frame: 5 mm paper offset; left 8.8 mm, right 128.8 mm, top 30 mm.
    const double left = 5 + 8.8, right = 5 + 128.8, top = 5 + 30;
    // Corner A is rounded: its outer tip stays paper although the title is filled.
    EXPECT_TRUE(testsupport::isPaper(pixelMm(image, left + 0.15, top + 0.15)));
    // Corner B is square: the fill reaches into it.
    const QRgb square = pixelMm(image, right - 0.6, top + 0.6);
    EXPECT_FALSE(testsupport::isPaper(square));
    EXPECT_FALSE(testsupport::isInk(square));
    // The band's lower line 5 mm below the top, over the first two columns only.
    EXPECT_TRUE(inkNear(image, left + 5, top + 5));
    EXPECT_FALSE(inkNear(image, left + 68, top + 5));
    // The title line between the band's columns starts below the band line;
    // the one after the band runs from the top.
    const double inner = left + 9 * 2.5, outer = left + 26 * 2.5;
    EXPECT_FALSE(inkNear(image, inner, top + 2.5));
    EXPECT_TRUE(inkNear(image, inner, top + 8));
    EXPECT_TRUE(inkNear(image, outer, top + 2.5));
}

} // namespace
