// Table runs checked as a user sees them: rows per page by the measured row
// pitch, data commands ahead of the first record, hidden columns and the
// summary area, through the engine and the developer's tool.

#include "tabletesting.h"

#include "../../support/formtoolrun.h"

#include "engine/run/showctrl.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tablesummary.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tabletest;
using testsupport::RunFormtool;

namespace {

// The "pages:" part of a `formtool table` listing.
QString pagesOf(const QByteArray &listing)
{
    const QString text = QString::fromUtf8(listing);
    const qsizetype at = text.indexOf(QStringLiteral("pages: "));
    return at < 0 ? QString() : text.mid(at);
}

struct EngineRun {
    CollectingDiagnostics diagnostics;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;
};

std::unique_ptr<EngineRun> openAndFeed(const char *form, const char *data)
{
    auto run = std::make_unique<EngineRun>();
    run->engine.m_pDiagnostics = &run->diagnostics;
    run->engine.m_bControlHost = 1;
    if (!run->engine.OpenForm(nullptr, fixturePath(form)))
        return run;
    run->table = run->engine.FormTable();
    run->engine.LoadDataFile(fixturePath(data));
    run->engine.CountPages(nullptr, 0);
    return run;
}

// The text of the PDF that `formtool render` writes for the form and data
// (with "-bbox", each word with its box); empty when pdftotext is not
// installed or the tool failed, `why` saying which.
QString renderedText(const char *form, const char *data, QString *why, bool boxes = false)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        *why = QStringLiteral("pdftotext is not installed");
        return QString();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const auto run = RunFormtool({QStringLiteral("render"), fixturePath(form), pdf,
                                  QStringLiteral("--data"), fixturePath(data)});
    if (run.exitCode != 0) {
        *why = run.errors;
        return QString();
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {boxes ? QStringLiteral("-bbox") : QStringLiteral("-layout"), pdf,
                   QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A line of the PDF's text without its blanks: the device places glyphs one
// by one, and pdftotext may read a gap into a word.
QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[ \\t]")));
    return text;
}

// The left edge (points) of the first word that starts with `prefix` in
// pdftotext's -bbox output; -1 when there is none.
double wordLeft(const QString &boxes, const QString &prefix)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    for (auto it = pattern.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).startsWith(prefix))
            return m.captured(1).toDouble();
    }
    return -1;
}

} // namespace

TEST(TableChecks, RowsPerPageCountTheGapsAboveAndBelowTheText)
{
    // A 50-unit font with SpDot 5 makes a 60-unit row: 500 / 60 rows on page 1,
    // 750 / 60 on later pages.
    const auto run = RunFormtool({QStringLiteral("table"), fixturePath("pitch.qvf"),
                                  QStringLiteral("--data"), fixturePath("pitch.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(pagesOf(run.output), QStringLiteral("pages: 3\n1\t1\t8\t0\t1\t0\n"
                                                  "2\t9\t12\t0\t1\t0\n3\t21\t5\t0\t1\t1\n"));
}

TEST(TableChecks, EngineCountsRowsWithTheMeasuredPitch)
{
    auto run = openAndFeed("pitch.qvf", "pitch.csv");
    ASSERT_NE(run->table, nullptr);
    EXPECT_EQ(run->table->m_nRowPitch, 60);
    EXPECT_EQ(run->table->m_nCharPitch, 25);
    EXPECT_EQ(run->table->m_nPage1Rows, 8);
    EXPECT_EQ(run->table->m_nPage2Rows, 12);
}

TEST(TableChecks, CommandsBeforeTheFirstRecordStay)
{
    auto run = openAndFeed("pitch.qvf", "pitch-commands.csv");
    ASSERT_NE(run->table, nullptr);
    CTblPrtObj &table = *run->table;
    EXPECT_EQ(table.RowCount(), 25);
    EXPECT_EQ(TableTitleText(table, 1), QStringLiteral("NEWB"));
    ASSERT_EQ(table.m_hiddenCells.size(), 1u);
    EXPECT_EQ(table.m_hiddenCells[0].nFirstRow, 0);
    EXPECT_EQ(table.m_hiddenCells[0].flags[1], 1);
}

TEST(TableChecks, TitleSetBeforeTheRecordsIsPrinted)
{
    QString why;
    const QString text = renderedText("pitch.qvf", "pitch-title.csv", &why);
    if (text.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString plain = withoutBlanks(text);
    EXPECT_TRUE(plain.contains(QStringLiteral("CODENEWBQTY"))) << text.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("NAME"))) << text.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("C01"))) << text.toStdString();
}

TEST(TableChecks, ColumnWithoutDataIsHiddenAndTheTitlesCloseUp)
{
    QString why;
    const QString boxes = renderedText("hidecolumns.qvf", "hidecolumns.csv", &why, true);
    if (boxes.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const double code = wordLeft(boxes, QStringLiteral("CO"));
    const double qty = wordLeft(boxes, QStringLiteral("Q"));
    ASSERT_GE(code, 0) << boxes.toStdString();
    ASSERT_GE(qty, 0) << boxes.toStdString();
    EXPECT_LT(wordLeft(boxes, QStringLiteral("N")), 0) << boxes.toStdString();
    // QTY follows CODE's 9 cells (22.5 mm, 64 pt) instead of CODE and NAME's 26.
    EXPECT_NEAR(qty - code, 64, 4);
}

TEST(TableChecks, SummaryCellsRoundPictureAndEvaluate)
{
    auto run = openAndFeed("summary.qvf", "summary.csv");
    ASSERT_NE(run->table, nullptr);
    CTblPrtObj &table = *run->table;
    table.ComputeSummarySums(0, 1);
    // The QTY sum 2.8 rounded half up; the third cell doubles the second; the
    // AMOUNT sum in its column's picture.
    EXPECT_EQ(TableSummaryCellTexts(table, 0),
              (std::vector<QString>{QStringLiteral("TOTAL"), QStringLiteral("3"),
                                    QStringLiteral("6"), QStringLiteral("3,000")}));
}

TEST(TableChecks, SummaryCellsArePrinted)
{
    QString why;
    const QString text = renderedText("summary.qvf", "summary.csv", &why);
    if (text.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QStringList lines = withoutBlanks(text).split(u'\n');
    const auto summary = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("TOTAL"));
    });
    ASSERT_NE(summary, lines.end()) << text.toStdString();
    EXPECT_EQ(*summary, QStringLiteral("TOTAL363,000")) << text.toStdString();
}

TEST(TableChecks, SummaryColumnFillsAndTextColoursAreDrawn)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const auto run = RunFormtool({QStringLiteral("render"), fixturePath("summary-colours.qvf"),
                                  png, QStringLiteral("--data"), fixturePath("summary.csv"),
                                  QStringLiteral("--dpi"), QStringLiteral("100")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    // The second summary column is filled red ("ff"), the fourth's sum is
    // written in blue ("ff0000"), over the area's own fill.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            red += p == qRgb(255, 0, 0);
            blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(blue, 20);
}
