// Rows written ahead of the save: a sheet whose finished rows are written out
// page by page saves to the same bytes as one written whole, and holds only
// the rows still open.

#include "output/excel/xlsmodel.h"

#include "engine/base/sinks/deterministic.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace output::excel;

namespace {

class XlsSpool : public ::testing::Test
{
protected:
    void SetUp() override { output::setDeterministicOutput(true); }
    void TearDown() override { output::setDeterministicOutput(std::nullopt); }
    QTemporaryDir dir;

    QByteArray saved(XlsWorkbook *book, const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_EQ(book->SaveAs(path), 0) << book->LastError().toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

// The pages of a ledger: a title merged over the columns, ruled and filled
// rows of values and looks that change from page to page, a shaded area
// reaching into the next page, a gradient area over a value and one over
// nothing. `pageDone` is told the first row of the next page.
using PageDone = std::function<void(XlsWorksheet &, int)>;

struct Ledger {
    int pages = 4;
    int rowsPerPage = 12;
    bool lockLate = false;  // a locked cell on the last page only
};

void buildLedger(XlsWorksheet &sheet, const Ledger &ledger, const PageDone &pageDone)
{
    for (int c = 0; c < 5; ++c)
        sheet.Range(CellName(c, 0))->PendingColumnWidth = 9.5f + float(c);
    for (int page = 0; page < ledger.pages; ++page) {
        const int top = page * ledger.rowsPerPage;
        for (int j = 0; j < ledger.rowsPerPage; ++j)
            sheet.Range(CellName(0, top + j))->PendingRowHeight = j == 0 ? 18.0f : 13.5f;
        XlsRange *r = sheet.RangeArea(CellName(0, top), CellName(4, top));
        r->MergePending = 1;
        r->HorizontalAlignment = 1;
        r->Font.bold = 1;
        sheet.Cells.SetValue(top + 1, 1, QStringLiteral("支店%1 <売上> & 控").arg(page));
        for (int j = 1; j < ledger.rowsPerPage; ++j) {
            const int row = top + j + 1;  // 1-based
            sheet.Cells.SetValue(row, 1, QStringLiteral("品名%1").arg(page * 100 + j));
            sheet.Cells.SetValue(row, 2, QString::number(j * 3 + page));
            r = sheet.Range(CellName(2, row - 1));
            r->Font.colour = 0x0000FF * (page % 2);
            r->Font.size = std::int16_t(9 + page % 3);
            sheet.Cells.SetValue(row, 3, QStringLiteral("1,%1").arg(100 + j));
            if (j % 4 == 0)
                sheet.Cells.SetValue(row, 4, QStringLiteral("%1.5%").arg(j));
        }
        r = sheet.RangeArea(CellName(0, top + 1), CellName(3, top + ledger.rowsPerPage - 1));
        r->SetAllEdges(page % 2 == 0 ? 0 : -4115, 1 + page % 2);
        r = sheet.RangeArea(CellName(1, top + 2), CellName(2, top + 3));
        r->Interior.colour = 0x00FFFF - page;
        r->Interior.SetPattern(0);
        // Shaded down to the next page's second row.
        r = sheet.RangeArea(CellName(4, top + ledger.rowsPerPage - 2),
                            CellName(4, top + ledger.rowsPerPage + 1));
        r->Interior.colour = 0xCCCCCC;
        r->Interior.SetPattern(1);
        r = sheet.RangeArea(CellName(1, top + 4), CellName(2, top + 5));
        r->Interior.colour = 0xFF;
        r->Interior.SetPattern(10);  // holds values: stays unmerged
        r = sheet.RangeArea(CellName(5, top + 6), CellName(6, top + 7));
        r->Interior.colour = 0xFF00;
        r->Interior.SetPattern(11);  // holds nothing: merged at the save
        if (ledger.lockLate && page == ledger.pages - 1) {
            sheet.Range(CellName(1, top + 2))->Locked = 1;
            sheet.CurrentRange().Commit();
            sheet.Protect(QStringLiteral("pw"));
        }
        sheet.Range(CellName(0, top));
        if (pageDone)
            pageDone(sheet, top + ledger.rowsPerPage);
    }
    sheet.AddRowBreak(sheet.Range(CellName(0, ledger.rowsPerPage)));
    sheet.CurrentRange().Commit();
}

struct SavedPair {
    QByteArray whole, ahead;
};

TEST_F(XlsSpool, RowsWrittenAheadSaveToTheSameBytes)
{
    const struct {
        const char *name;
        Ledger ledger;
    } cases[] = {
        {"a few pages", {}},
        {"locked late: every earlier look changes", {3, 10, true}},
        {"rows past a megabyte go to a file", {40, 300, false}},
    };
    for (const auto &c : cases) {
        XlsApplication wholeApp, aheadApp;
        XlsWorkbook *whole = wholeApp.Workbooks.Add(0);
        XlsWorkbook *ahead = aheadApp.Workbooks.Add(0);
        buildLedger(*whole->Worksheets.Item(1), c.ledger, nullptr);
        XlsWorksheet &sheet = *ahead->Worksheets.Item(1);
        size_t mostCells = 0;
        buildLedger(sheet, c.ledger, [&mostCells](XlsWorksheet &s, int nextRow) {
            // As the device's workbook does: the last selection is committed first.
            s.CurrentRange().Commit();
            s.SpoolRowsBefore(nextRow);
            mostCells = std::max(mostCells, s.cellRecords.size());
        });
        // Only the open rows stay: at most about a page of cells.
        EXPECT_GT(sheet.SpooledRows, 0) << c.name;
        EXPECT_LE(mostCells, size_t(c.ledger.rowsPerPage) * 6) << c.name;
        EXPECT_EQ(sheet.GridBase, sheet.SpooledRows) << c.name;
        const QByteArray expected = saved(whole, QStringLiteral("whole.xlsx"));
        EXPECT_EQ(saved(ahead, QStringLiteral("ahead.xlsx")), expected) << c.name;
        // A second save of the same book gives the same bytes again.
        EXPECT_EQ(saved(ahead, QStringLiteral("again.xlsx")), expected) << c.name;
    }
}

// Rows that cannot be written ahead fail the save with the reason; no file
// short of rows is made.
TEST_F(XlsSpool, RowsThatCannotBeKeptFailTheSave)
{
    // A plain file where the temporary folder should be: no file can be made in it.
    const QString notAFolder = dir.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    XlsApplication app;
    XlsWorkbook *book = app.Workbooks.Add(0);
    buildLedger(*book->Worksheets.Item(1), {40, 300, false}, [](XlsWorksheet &s, int row) {
        s.CurrentRange().Commit();
        s.SpoolRowsBefore(row);
    });
    qputenv("TMPDIR", oldTemp);
    EXPECT_FALSE(book->Worksheets.Item(1)->SpoolError().isEmpty());
    const QString path = dir.filePath(QStringLiteral("short.xlsx"));
    EXPECT_EQ(book->SaveAs(path), -1);
    EXPECT_TRUE(book->LastError().startsWith(QStringLiteral("the rows written ahead could not be kept")))
        << book->LastError().toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// Two sheets, the later one in front: their looks are numbered in the
// order the save meets them, whatever order the rows were written ahead in.
TEST_F(XlsSpool, SheetsWrittenAheadInAnyOrderNumberTheirLooksAsAWholeSave)
{
    XlsApplication wholeApp, aheadApp;
    XlsWorkbook *whole = wholeApp.Workbooks.Add(0);
    XlsWorkbook *ahead = aheadApp.Workbooks.Add(0);
    const Ledger first{2, 10, false};
    const Ledger second{3, 8, false};
    for (XlsWorkbook *book : {whole, ahead}) {
        const bool spool = book == ahead;
        const PageDone done = [spool](XlsWorksheet &s, int row) {
            if (spool) {
                s.CurrentRange().Commit();
                s.SpoolRowsBefore(row);
            }
        };
        buildLedger(*book->Worksheets.Item(1), first, done);
        XlsWorksheet *front = book->Worksheets.Add();
        // Looks of its own (italic text) that the older sheet never used.
        front->Range(QStringLiteral("A1"))->Font.italic = 1;
        front->CurrentRange().Commit();
        buildLedger(*front, second, done);
    }
    EXPECT_EQ(saved(ahead, QStringLiteral("ahead.xlsx")), saved(whole, QStringLiteral("whole.xlsx")));
}

// Rows the run may still change wait: a selection not yet committed, and
// cells right of the columns used so far.
TEST_F(XlsSpool, OpenRowsWait)
{
    XlsApplication app;
    XlsWorkbook *book = app.Workbooks.Add(0);
    XlsWorksheet &sheet = *book->Worksheets.Item(1);
    XlsRange *r = sheet.RangeArea(QStringLiteral("A1"), QStringLiteral("C20"));
    r->SetAllEdges(0, 1);
    sheet.CurrentRange().Commit();
    sheet.Cells.SetValue(3, 2, QStringLiteral("x"));
    sheet.Range(QStringLiteral("B5"))->Font.bold = 1;  // not committed yet
    sheet.SpoolRowsBefore(10);
    EXPECT_EQ(sheet.SpooledRows, 4);
    // A styled cell right of the columns used so far (selected behind a row
    // height, which leaves the column bound as it was) is placed by the save.
    sheet.Range(QStringLiteral("A8"))->PendingRowHeight = 20.0f;
    sheet.Range(QStringLiteral("H7"))->Font.bold = 1;
    sheet.CurrentRange().Commit();
    sheet.SpoolRowsBefore(10);
    EXPECT_EQ(sheet.SpooledRows, 6);
    sheet.Cells.SetValue(1, 9, QStringLiteral("y"));  // column I: the bound grows
    sheet.SpoolRowsBefore(10);
    EXPECT_EQ(sheet.SpooledRows, 10);
}

} // namespace
