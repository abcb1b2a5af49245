// The output dispatcher and print run: jobs, page ranges, job splits at break
// pages on a recording device, shrink scales, and a run into a PDF file whose
// pages, texts and offsets are read back with the poppler tools.

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "output/run/printrun.h"
#include "platform/codepage.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "platform/settings.h"
#include "tests/output/pdf/pdftesting.h"
#include "tests/support/testpaths.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests expect one page of this form per record, so four names give four pages. Its black box
// is the mark that boxCorner looks for in the PDF.
const QString kForm = testsupport::DataPath("/print/box.txt");

// A printer that logs its jobs and pages; job number failStart fails to start.
class JobLog : public platform::RecordingDC
{
public:
    // At 254 dpi one pixel is 0.1 mm, so 2100 x 2970 pixels make an A4 page and pixel counts can
    // be read as tenths of a millimetre.
    JobLog(std::shared_ptr<QStringList> log, int failStart)
        : platform::RecordingDC(254.0, QSize(2100, 2970)), m_log(std::move(log)),
          m_failStart(failStart)
    {
        m_bPrinting = TRUE;
    }
    int StartDoc(const DOCINFO *info) override
    {
        // Attempts are counted, including the one that fails, starting at 1. A failStart of 0
        // therefore matches no job. The failing attempt returns before it logs, so the log holds
        // started jobs only.
        ++m_jobs;
        if (m_jobs == m_failStart)
            return 0;
        *m_log << QStringLiteral("job ") + QString::fromUtf16(info->lpszDocName);
        return 1;
    }
    int StartPage() override
    {
        *m_log << QStringLiteral("page");
        return 1;
    }
    int EndDoc() override
    {
        *m_log << QStringLiteral("end");
        return 1;
    }

private:
    // Shared with the maker, because the run receives the device as a unique_ptr and may destroy
    // it before the test reads the log.
    std::shared_ptr<QStringList> m_log;
    int m_failStart;
    int m_jobs = 0;
};

class RecordingMaker : public PrintDeviceMaker
{
public:
    // One list goes to each device made here, so the entries of several runs with the same maker
    // pile up. The tests take a fresh maker for each run they count.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    // Passed on to each new device, which keeps its own job count. With 2, the second StartDoc on
    // one and the same device fails.
    int failStart = 0;
    // Lets a test prove that a refused or cancelled run never asked for a device.
    int made = 0;
    std::unique_ptr<CDC> MakePrinterDC(const PrinterDefaults &, QString *) override
    {
        ++made;
        return std::make_unique<JobLog>(log, failStart);
    }
};

ListedPrinterSystem onePrinter()
{
    ListedPrinterSystem s;
    s.printers = {{QStringLiteral("Laser"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}}};
    s.defaultName = QStringLiteral("Laser");
    return s;
}

// A run of the box form over `records` names.
struct PrintFixture {
    // Members are built in the order they are declared: defaults needs printers, and printer needs
    // both engine and defaults. Reordering them would hand unbuilt objects to a constructor.
    QTemporaryDir dir;
    CShowCtrl engine;
    ListedPrinterSystem printers = onePrinter();
    PrinterDefaults defaults{printers};
    FormPrinter printer{engine, defaults};

    explicit PrintFixture(int records)
    {
        // Sends user-scope INI settings to the temporary directory. The path is process-wide and
        // does not affect QSettings objects that already exist, so it is set before the engine
        // opens the form.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        const QString data = dir.filePath(QStringLiteral("names.csv"));
        QFile file(data);
        file.open(QIODevice::WriteOnly);
        for (int i = 1; i <= records; ++i)
            file.write(QStringLiteral(u"名前%1\n").arg(i).toUtf8());
        // Closing flushes the buffered records. LoadDataFile opens the file by its path below and
        // could otherwise find it short or empty.
        file.close();
        engine.m_bControlHost = 1;
        // EXPECT is used because the fatal ASSERT macros return from the function, which a
        // constructor does not allow. A failed open is reported and the test body still runs.
        EXPECT_EQ(engine.OpenForm(nullptr, kForm), 1) << engine.FormFileError().toStdString();
        // With 0 records the form is open but no data is loaded, which is enough for the tests of
        // scales and of the split decision.
        if (records > 0) {
            EXPECT_EQ(engine.LoadDataFile(data), 1);
        }
    }
};

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Returns standard output only. A tool that cannot be started gives an empty string, so the
// caller's search for a text fails instead of passing unnoticed. The wait ends after a minute.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The black box's top-left pixel on page 1 of a PDF at 254 dpi (one pixel a 0.1 mm).
QPoint boxCorner(const QString &pdf, const QString &dir)
{
    QImage page = pdftest::FirstPageImage(pdf, dir);
    if (page.isNull())
        return QPoint(-1, -1);
    // One byte a pixel, so that indexing the scan line with x below reads the grey value of that
    // pixel.
    page = page.convertToFormat(QImage::Format_Grayscale8);
    // The first row with a run of 100 dark pixels, and where that run starts.
    for (int y = 0; y < page.height(); ++y) {
        // Starts again at 0 on each row, so dark pixels at the end of one row never join those at
        // the start of the next. Text strokes shorter than 100 pixels are passed over.
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = page.constScanLine(y)[x] < 64 ? run + 1 : 0;
            // The run is recognised at its hundredth pixel, hence the 99 to step back: a box dark
            // from x = 150 reaches 100 at x = 249, and 249 - 99 = 150.
            if (run == 100)
                return QPoint(x - 99, y);
        }
    }
    return QPoint(-1, -1);
}

} // namespace

TEST(PrintRun, OutputTypesThatDoNothingOrAreNotBuilt)
{
    PrintFixture r(1);
    RecordingMaker maker;
    // These types return 0 without an error text, while type 2 returns 0 with one. A caller has to
    // look at lastError() to tell nothing to do from not available.
    for (int type : {1, 5, -1}) {
        EXPECT_EQ(r.printer.RunOutput(type, PrintChoice{}, maker), 0);
        EXPECT_TRUE(r.printer.lastError().isEmpty());
    }
    EXPECT_EQ(r.printer.RunOutput(2, PrintChoice{}, maker), 0);
    EXPECT_EQ(r.printer.lastError(),
              QStringLiteral("Excel workbook output is not available in this build"));
    EXPECT_EQ(maker.made, 0);
}

TEST(PrintRun, PagesRangesAndControlForms)
{
    PrintFixture r(4);
    RecordingMaker maker;
    ASSERT_EQ(r.printer.RunOutput(0, PrintChoice{}, maker), 1) << r.printer.lastError().toStdString();
    EXPECT_EQ(*maker.log, (QStringList{"job box", "page", "page", "page", "page", "end"}));

    struct Case {
        int from, to, pages;
    };
    // Of four pages, 2-3 prints two and 3-99 is cut at the last page, leaving 3 and 4. 9-12 lies
    // wholly past the end and still prints one page, not none.
    for (const Case &c : {Case{2, 3, 2}, Case{3, 99, 2}, Case{9, 12, 1}}) {
        RecordingMaker m;
        PrintChoice choice;
        choice.pageRange = true;
        choice.fromPage = c.from;
        choice.toPage = c.to;
        ASSERT_EQ(r.printer.PrintPages(QStringLiteral("doc"), choice, m), 1);
        EXPECT_EQ(int(m.log->count(QStringLiteral("page"))), c.pages) << c.from << "-" << c.to;
    }
    // A control form prints every page of its list, not its first page only.
    r.engine.m_doc.control.m_nCtrlFormType = 1;
    RecordingMaker control;
    ASSERT_EQ(r.printer.PrintPages(QStringLiteral("doc"), PrintChoice{}, control), 1);
    EXPECT_EQ(int(control.log->count(QStringLiteral("page"))), 4);

    PrintChoice cancelled;
    // A choice that was not accepted ends the run before MakePrinterDC is called, so no empty job
    // reaches the printer.
    cancelled.accepted = false;
    RecordingMaker none;
    EXPECT_EQ(r.printer.PrintPages(QStringLiteral("doc"), cancelled, none), 0);
    EXPECT_EQ(none.made, 0);
}

TEST(PrintRun, JobsSplitAtTableGroups)
{
    PrintFixture r(4);
    // Four pages counted, then drawn as a normal form with a table whose
    // third page starts a break group.
    auto fourPages = [&r] {
        // Sheet type 1 is set only while the pages are counted and is put back to 0 for printing.
        // The check after the first call makes sure that the count of 4 survives the change back.
        r.engine.m_doc.layout.m_nSheetType = 1;
        r.engine.CountPages(nullptr, 0);
        r.engine.m_doc.layout.m_nSheetType = 0;
    };
    fourPages();
    ASSERT_EQ(r.engine.GetPageCount(0), 4);
    r.engine.m_doc.layout.m_bTblCrSpool = 1;
    r.engine.m_doc.layout.m_bTblHedCr = 1;
    // Set by hand to fix the break at page 3, counted from 1. PrintPages is called directly here,
    // whereas RunOutput takes the breaks from the engine, as the ladder test further down shows.
    r.printer.breaks.tableGroupStart = [](int page) { return page == 3; };
    RecordingMaker maker;
    ASSERT_EQ(r.printer.PrintPages(QStringLiteral("box"), PrintChoice{}, maker), 1);
    // The break closes the first job before page 3 and opens another. Only the first job carries
    // the name given to PrintPages; the one after the split is named by the form path.
    EXPECT_EQ(*maker.log, (QStringList{QStringLiteral("job box"), QStringLiteral("page"),
                                       QStringLiteral("page"), QStringLiteral("end"),
                                       "job " + r.engine.m_doc.header.m_strFormPath,
                                       QStringLiteral("page"), QStringLiteral("page"),
                                       QStringLiteral("end")}));
    EXPECT_EQ(r.printer.jobPages, (std::vector<int>{2, 2}));

    // Without the first-page layout at breaks the run stays one job.
    r.engine.m_doc.layout.m_bTblHedCr = 0;
    fourPages();
    RecordingMaker one;
    ASSERT_EQ(r.printer.PrintPages(QStringLiteral("box"), PrintChoice{}, one), 1);
    EXPECT_EQ(int(one.log->count(QStringLiteral("end"))), 1);

    // A split job that does not start ends the run and names the page.
    r.engine.m_doc.layout.m_bTblHedCr = 1;
    fourPages();
    RecordingMaker failing;
    // The first job starts and logs pages 1 and 2, then the second StartDoc on the same device
    // returns 0. The run must stop there: 0 as result, and no page logged after the failure.
    failing.failStart = 2;
    EXPECT_EQ(r.printer.PrintPages(QStringLiteral("box"), PrintChoice{}, failing), 0);
    EXPECT_EQ(r.printer.lastError(),
              QStringLiteral("the print job from page 3 could not be started"));
    EXPECT_EQ(int(failing.log->count(QStringLiteral("page"))), 2);
}

TEST(PrintRun, LadderSplitsAtFlaggedPages)
{
    PrintFixture r(0);
    r.engine.m_doc.layout.m_nSheetType = 2;
    r.engine.m_doc.layout.m_bTblCrSpool = 1;
    // The last value of each entry is the break flag. Page 1 has it set and still must not split,
    // page 3 has it clear, and page 5 has no entry at all; the other two split.
    r.printer.breaks.ladderPages = {{1, 3, 1}, {2, 2, 1}, {3, 4, 0}, {4, 1, 1}};
    // Declared before the CFDC it is attached to, so that it is destroyed after it.
    platform::RecordingDC rec;
    CFDC device;
    device.AttachDC(&rec);
    struct Case {
        int page, split;
    };
    for (const Case &c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 1}, Case{5, 0}})
        EXPECT_EQ(r.printer.SplitPrintJobAtBreak(&device, 1, c.page), c.split) << c.page;
    // The flags in the list count only while this switch is on: page 2, which split above, now
    // gives 0.
    r.engine.m_doc.layout.m_bTblCrSpool = 0;
    EXPECT_EQ(r.printer.SplitPrintJobAtBreak(&device, 1, 2), 0);
}

TEST(PrintRun, ShrinkScaleOnlyForSlightlyLargerForms)
{
    PrintFixture r(0);
    platform::RecordingDC a4(254.0, QSize(2100, 2970));
    int x = 0, y = 0;
    // The results are the dots per inch to draw with, not a factor. 241 in place of the device's
    // 254 draws the form at about 95 %.
    EXPECT_EQ(r.printer.GetPrintShrinkScale(&a4, &x, &y), 1);
    EXPECT_EQ(x, 241);
    EXPECT_EQ(y, 241);
    r.engine.m_doc.paper.m_nPaperWidth = 1000;
    r.engine.m_doc.paper.m_nPaperHeight = 1480;
    EXPECT_EQ(r.printer.GetPrintShrinkScale(&a4, &x, &y), 0);
    // When nothing is shrunk the outputs are still written: x goes back to the full 254 instead of
    // keeping the 241 from the call before.
    EXPECT_EQ(x, 254);
    r.engine.m_doc.paper.m_nPaperWidth = 2970;
    r.engine.m_doc.paper.m_nPaperHeight = 4200;
    EXPECT_EQ(r.printer.GetPrintShrinkScale(&a4, &x, &y), 0) << "far larger: full size";
}

TEST(PrintRun, FitScaleShrinksOnlySlightlyLargerPages)
{
    // A scale of 0 means do not shrink. It takes one axis with a ratio strictly between 0.9 and 1
    // to shrink, and then the smaller ratio of both axes applies, even one below 0.9 such as 0.8.
    struct Case {
        double availableW, availableH, neededW, neededH, scale;
    };
    const Case cases[] = {
        {950, 1000, 1000, 1000, 0.95},   // 95 %: shrunk
        {800, 1000, 1000, 1000, 0},      // 80 %: too far to shrink
        {1000, 1000, 1000, 1000, 0},     // fits
        {1200, 1300, 1000, 1000, 0},     // room to spare
        {960, 920, 1000, 1000, 0.92},    // the smaller ratio
        {950, 800, 1000, 1000, 0.8},     // one axis slight: the smaller of both
        {900, 1000, 1000, 1000, 0},      // exactly 0.9 is not strictly inside
        {0, 1000, 1000, 1000, 0},        // nothing to print on
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(FitPrintScale(c.availableW, c.availableH, c.neededW, c.neededH), c.scale)
            << c.availableW << "x" << c.availableH;
}

TEST(PrintRun, ControlShrinkComparesThePrintableAreaWithThePaper)
{
    PrintFixture r(0);
    r.printer.shrinkRule = 2;
    // 254 dpi: one pixel a 0.1 mm, on A4 paper (2,000 x 2,870 less 10 mm).
    struct Case {
        int printableW, printableH, shrunk, x;
    };
    // The first case by numbers: 1900 / 2000 = 0.95 and 2800 / 2870 = 0.976, the smaller is 0.95,
    // and 254 x 0.95 = 241.3 becomes 241.
    const Case cases[] = {
        {1900, 2800, 1, 241},  // 95 %: the inch times 0.95, truncated
        {1600, 2300, 0, 254},  // 80 %: drawn at full size
        {2050, 2900, 0, 254},  // the paper less 10 mm fits
    };
    for (const Case &c : cases) {
        // The image has the size of the printable area, while setPhysicalPage names the larger
        // paper around it with a 5 mm offset. The rule under test needs the two to differ.
        QImage surface(c.printableW, c.printableH, QImage::Format_RGB32);
        platform::PainterDC dc(&surface, 254, 254);
        dc.setPhysicalPage(QSize(2100, 2970), QPoint(50, 50));
        int x = 0, y = 0;
        EXPECT_EQ(r.printer.GetPrintShrinkScale(&dc, &x, &y), c.shrunk) << c.printableW;
        EXPECT_EQ(x, c.x) << c.printableW;
    }
}

TEST(PrintRun, PdfPagesTextsAndOffsets)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
    PrintFixture r(3);
    const QString plain = r.dir.filePath(QStringLiteral("plain.pdf"));
    QPrinterDeviceMaker maker(plain);
    ASSERT_EQ(r.printer.RunOutput(0, PrintChoice{}, maker), 1) << r.printer.lastError().toStdString();
    const QString info = runTool(QStringLiteral("pdfinfo"), {plain});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // The "-" makes pdftotext write to standard output, which is where runTool reads.
    const QString text = runTool(QStringLiteral("pdftotext"), {plain, QStringLiteral("-")});
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral(u"名前%1").arg(i))) << text.toStdString();

    {
        // The values are tenths of a millimetre, stored as text under the form's name. The inner
        // block ends the settings object before the next run reads them.
        auto s = platform::openUserSettings();
        s->setValue(QStringLiteral("Tavrin/FormMergin/box/TopMergin"), QStringLiteral("30"));
        s->setValue(QStringLiteral("Tavrin/FormMergin/box/LeftMergin"), QStringLiteral("20"));
    }
    const QString moved = r.dir.filePath(QStringLiteral("moved.pdf"));
    QPrinterDeviceMaker movedMaker(moved);
    // The same FormPrinter runs again without being rebuilt, so this also checks that the offsets
    // are read for each run.
    ASSERT_EQ(r.printer.RunOutput(0, PrintChoice{}, movedMaker), 1);
    EXPECT_EQ(r.printer.offsetX, 20);
    EXPECT_EQ(r.printer.offsetY, 30);
    const QPoint a = boxCorner(plain, r.dir.path());
    const QPoint b = boxCorner(moved, r.dir.path());
    // boxCorner gives -1 when it finds no box. Without these checks two failed searches would be
    // compared as if they were positions.
    ASSERT_GE(a.x(), 0);
    ASSERT_GE(b.x(), 0);
    // At one pixel a 0.1 mm the stored 20 and 30 appear directly as pixels. One pixel of slack
    // allows for rounding when the page is rasterised.
    EXPECT_NEAR(b.x() - a.x(), 20, 1);
    EXPECT_NEAR(b.y() - a.y(), 30, 1);
    // The form origin lies 5 mm in: the box's corner 15 mm from the paper's.
    EXPECT_NEAR(a.x(), 150, 2);
    EXPECT_NEAR(a.y(), 150, 2);
}

TEST(PrintRun, LadderJobsSplitWhereTheRunsPageBreaksBeginABlock)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QFile source(testsupport::DataPath("/run/ladder.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString form = dir.filePath(QStringLiteral("ladder.txt"));
    QFile copy(form);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // Plain form files are Shift-JIS text.
    copy.write(platform::encodeText(QString::fromUtf8(source.readAll() + "\n@tblCrSpool\n1\n"),
                                    platform::TextCode::ShiftJis));
    copy.close();
    // 5 records, a break, 40 records (28 on a later page, 12 on the next),
    // a break, 2 records: pages 1 | 2 3 | 4.
    QByteArray text;
    // Kept outside the lambda so that numbering runs on over the breaks: the three calls write
    // records 1 to 5, 6 to 45 and 46 to 47.
    int n = 0;
    const auto records = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++n;
            text += QStringLiteral(u"品目%1,%2\n").arg(n).arg(n * 10).toUtf8();
        }
    };
    records(5);
    text += "[@BREAK]\n";
    records(40);
    text += "[@BREAK]\n";
    records(2);
    const QString data = dir.filePath(QStringLiteral("ladder.csv"));
    QFile dataFile(data);
    ASSERT_TRUE(dataFile.open(QIODevice::WriteOnly));
    dataFile.write(text);
    dataFile.close();

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1) << engine.FormFileError().toStdString();
    // Confirms that the item appended to the form copy was read. Without it the run would stay one
    // job and the later checks would fail for a less obvious reason.
    ASSERT_EQ(engine.m_doc.layout.m_bTblCrSpool, 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    ListedPrinterSystem printers = onePrinter();
    PrinterDefaults defaults{printers};
    FormPrinter printer{engine, defaults};
    RecordingMaker maker;
    ASSERT_EQ(printer.RunOutput(0, PrintChoice{}, maker), 1) << printer.lastError().toStdString();
    ASSERT_EQ(engine.GetPageCount(0), 4);
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(printer.breaks.ladderPages.size(), 4u);
    // Page 3 only continues the 40 records begun on page 2, so its flag is 0 and it stays in that
    // job. Page 1 opens the run and is not flagged either.
    const int starts[] = {0, 1, 0, 1};
    const int rows[] = {5, 28, 12, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(printer.breaks.ladderPages[size_t(i)].page, i + 1);
        EXPECT_EQ(printer.breaks.ladderPages[size_t(i)].breakFlag, starts[i]) << i;
        EXPECT_EQ(printer.breaks.ladderPages[size_t(i)].records, rows[i]) << i;
    }
    EXPECT_EQ(printer.jobPages, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(int(maker.log->count(QStringLiteral("end"))), 3);
    EXPECT_EQ(maker.log->first(), QStringLiteral("job ladder"));
    EXPECT_EQ(int(maker.log->count(QStringLiteral("job ") + form)), 2)
        << "split jobs without a document-name item take the form path";

    // Without "@tblCrSpool" one job holds every page.
    engine.m_doc.layout.m_bTblCrSpool = 0;
    // The printer is used again, so jobPages must be filled afresh by each run: it holds one entry
    // of 4, not the earlier three plus one.
    RecordingMaker one;
    ASSERT_EQ(printer.RunOutput(0, PrintChoice{}, one), 1);
    EXPECT_EQ(printer.jobPages, (std::vector<int>{4}));
}

TEST(PrintRun, TableGroupStartsComeFromTheTablesPages)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, testsupport::DataPath("/table/sales.qvf")), 1);
    ASSERT_EQ(engine.LoadDataFile(testsupport::DataPath("/table/sales-break.csv")), 1);
    engine.CountPages(nullptr, 0);
    CTblPrtObj *table = engine.FormTable();
    ASSERT_NE(table, nullptr);
    ListedPrinterSystem printers = onePrinter();
    PrinterDefaults defaults{printers};
    FormPrinter printer{engine, defaults};
    // Called directly, so the break data can be checked without a device or a print run. The pages
    // have to be counted first, as the table's page list is read for comparison.
    printer.TakeBreaksFromEngine();
    ASSERT_TRUE(bool(printer.breaks.tableGroupStart));
    const int pages = int(table->m_pages.size());
    ASSERT_GE(pages, 2);
    int starts = 0;
    // Goes one page past the end on purpose, so that both sides must also agree on a page that
    // does not exist.
    for (int page = 1; page <= pages + 1; ++page) {
        EXPECT_EQ(printer.breaks.tableGroupStart(page), table->IsGroupStart(page) == 1) << page;
        starts += printer.breaks.tableGroupStart(page) ? 1 : 0;
    }
    // Without this, a predicate and a table that both answered no for each page would pass the
    // comparison above.
    EXPECT_GE(starts, 1) << "the break data starts a new group";
    EXPECT_TRUE(printer.breaks.ladderPages.empty());
}
