// Pages of a table form that breaks into groups, read back from formtool's
// PDF and PNG: "@tblHedCr" lays each group's first page out like page 1, the
// page number counts within the group, and grids shown at the end or the
// top of a group appear there only. The fixture is tests/data/run/breakgroups.

#include "tests/support/formtoolrun.h"
#include "tests/support/renderedpages.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::PageLines;
using testsupport::PdfPageText;
using testsupport::RunFormtool;

constexpr int kDpi = 100;

class FormtoolBreakGroups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("breakgroups"), dir));
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};

// The first row, from the top, with a dark pixel in the strip of the page
// left of 60 mm where only the table is drawn; in millimetres from the top.
double tableTopMm(const QImage &page)
{
    const int strip = 60 * kDpi * 10 / 254;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < std::min(strip, page.width()); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                return y * 25.4 / kDpi;
        }
    }
    return -1;
}

} // namespace

// Groups of pages 1-2 and page 3: the page number in the format "%d/%d"
// (kind 4, the page within its break) reads 1/2, 2/2, 1/1; the grid shown at
// the end of each group appears on pages 2 and 3, the one shown at the top
// of each group on pages 1 and 3.
TEST_F(FormtoolBreakGroups, PageNumberAndGridsFollowTheBreakGroups)
{
    if (!testsupport::HavePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path("pages.pdf");
    const auto run = RunFormtool({QStringLiteral("render"), path("form.qvf"), pdf,
                                  QStringLiteral("--data"), path("data.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.output.contains("pages: 3")) << run.output.toStdString();
    struct Expected {
        const char *number;
        bool groupEnd;
        bool groupTop;
    };
    const Expected expected[] = {{"1/2", false, true}, {"2/2", true, false}, {"1/1", true, true}};
    for (int page = 1; page <= 3; ++page) {
        const Expected &e = expected[page - 1];
        const QString text = PdfPageText(pdf, page);
        const QStringList lines = PageLines(text);
        ASSERT_FALSE(lines.isEmpty()) << "page " << page;
        EXPECT_EQ(lines.front(), QString::fromUtf8(e.number)) << "page " << page;
        EXPECT_EQ(text.contains(QStringLiteral("GROUPEND")), e.groupEnd) << "page " << page;
        EXPECT_EQ(text.contains(QStringLiteral("GROUPTOP")), e.groupTop) << "page " << page;
    }
}

// The table stands 40 mm down ("pnt") on page 1 and on page 3, which starts
// the second group, and 20 mm down ("nextpnt") on page 2, each below the
// 5 mm the output leaves at the paper's edge; PNG and PDF agree.
TEST_F(FormtoolBreakGroups, EachGroupStartsWithThePage1Layout)
{
    if (!testsupport::HavePdfRasteriser())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString pdf = path("layout.pdf");
    const auto run = RunFormtool({QStringLiteral("render"), path("form.qvf"), pdf,
                                  QStringLiteral("--data"), path("data.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const double expected[] = {45.0, 25.0, 45.0};
    for (int page = 1; page <= 3; ++page) {
        const QString png = path("layout.png");
        const auto drawn = RunFormtool({QStringLiteral("render"), path("form.qvf"), png,
                                        QStringLiteral("--data"), path("data.csv"),
                                        QStringLiteral("--dpi"), QString::number(kDpi),
                                        QStringLiteral("--page"), QString::number(page)});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.errors.toStdString();
        const QImage pages[] = {testsupport::ReadPageImage(png), testsupport::RasterisedPdf(pdf, dir, QStringLiteral("pdfpage%1").arg(page), kDpi, page)};
        for (const QImage &image : pages) {
            ASSERT_FALSE(image.isNull()) << "page " << page;
            EXPECT_NEAR(tableTopMm(image), expected[page - 1], 0.6) << "page " << page;
        }
    }
}

// A ladder form of 40 records, 30 a page, without a break: the page-header
// grid shown at the top after each break appears on page 1 only.
TEST_F(FormtoolBreakGroups, LadderGridAfterABreakWaitsForOne)
{
    if (!testsupport::HavePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path("ladder.pdf");
    const auto run = RunFormtool({QStringLiteral("render"), path("ladder.qvf"), pdf,
                                  QStringLiteral("--data"), path("ladder.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.output.contains("pages: 2")) << run.output.toStdString();
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("AFTERBREAK")));
    EXPECT_FALSE(PdfPageText(pdf, 2).contains(QStringLiteral("AFTERBREAK")));
}

// Two pages a sheet: a break group of 3 pages fills 2 sheets, and the page
// number counts within the group in sheets, rounded up: 1/2 and 2/2.
TEST_F(FormtoolBreakGroups, PageNumberWithinTheBreakCountsSheets)
{
    if (!testsupport::HavePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path("twoup.pdf");
    const auto run = RunFormtool({QStringLiteral("render"), path("twoup.qvf"), pdf,
                                  QStringLiteral("--data"), path("twoup.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.output.contains("pages: 2")) << run.output.toStdString();
    const char *expected[] = {"1/2", "2/2"};
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QStringList lines = PageLines(PdfPageText(pdf, sheet));
        ASSERT_FALSE(lines.isEmpty()) << "sheet " << sheet;
        EXPECT_EQ(lines.front(), QString::fromUtf8(expected[sheet - 1])) << "sheet " << sheet;
    }
}
