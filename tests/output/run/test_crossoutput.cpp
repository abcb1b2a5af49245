// Output runs of a cross-tab form: every page of the print and HTML runs
// draws the row page of its sheet with the sheet's place in it kept in the
// engine, shows that sheet's columns and rows, and the kept place is gone
// after the run.

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/run/htmlrun.h"
#include "output/run/printrun.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// What one page of a run showed, and the engine's kept place while it was drawn.
struct PageSeen {
    int keptPlace = -2;
    QStringList texts;
};

// The pages a device was given, for the printer and the page writer alike.
class PageLog
{
public:
    PageLog(CShowCtrl &engine, std::vector<PageSeen> &pages) : m_engine(engine), m_pages(pages) {}
    void start() { m_pages.push_back(PageSeen{}); }
    void end() { m_pages.back().keptPlace = m_engine.m_nCrossTablePage; }
    void text(const QString &text)
    {
        if (!m_pages.empty())
            m_pages.back().texts << text.trimmed();
    }

private:
    CShowCtrl &m_engine;
    std::vector<PageSeen> &m_pages;
};

class PagePrinter : public platform::RecordingDC
{
public:
    explicit PagePrinter(PageLog log)
        : platform::RecordingDC(254.0, QSize(2100, 2970)), m_log(log)
    {
        m_bPrinting = TRUE;
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                    const int *dx) override
    {
        m_log.text(text);
        return platform::RecordingDC::ExtTextOut(x, y, options, rect, text, dx);
    }
    int StartPage() override
    {
        m_log.start();
        return 1;
    }
    int EndPage() override
    {
        m_log.end();
        return 1;
    }

private:
    PageLog m_log;
};

class PagePrinterMaker : public PrintDeviceMaker
{
public:
    explicit PagePrinterMaker(CShowCtrl &engine) : m_engine(engine) {}
    std::vector<PageSeen> pages;
    std::unique_ptr<CDC> MakePrinterDC(const PrinterDefaults &, QString *) override
    {
        return std::make_unique<PagePrinter>(PageLog(m_engine, pages));
    }

private:
    CShowCtrl &m_engine;
};

class PageWriter : public CHtmlDC
{
public:
    explicit PageWriter(PageLog log) : m_log(log) {}
    int StartPage() override
    {
        m_log.start();
        return 0;
    }
    int EndPage() override
    {
        m_log.end();
        return 0;
    }
    int TextOut(int, int, const QString &text) override { return keep(text); }
    int ExtTextOut(int, int, UINT, const RECT *, const QString &text, const int *) override
    {
        return keep(text);
    }
    int DrawText(const QString &text, RECT *, UINT) override { return keep(text); }
    int Save(const QString &) override { return 1; }
    QString GetFileName() const override { return QStringLiteral("/out/cross/cross.html"); }

private:
    int keep(const QString &text)
    {
        m_log.text(text);
        return 1;
    }
    PageLog m_log;
};

std::unique_ptr<CShowCtrl> crossRun(const char *form = "cross.qvf")
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    if (!engine->OpenForm(nullptr, testsupport::DataPath("/crosstable/")
                                       + QString::fromUtf8(form))
        || !engine->LoadDataFile(testsupport::DataPath("/crosstable/cross.csv")))
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

// Sheets 1-4 of the fixture: rows 1-4 on months 4-5, then on month 6; rows
// 5-7 likewise. What each shows and what it must not.
struct SheetShows {
    std::vector<const char16_t *> shown;
    std::vector<const char16_t *> absent;
};
const SheetShows kSheets[] = {
    {{u"4月", u"5月", u"東", u"A", u"10", u"20", u"東 計", u"11", u"22", u"1,000"},
     {u"6月", u"30", u"総合計"}},
    {{u"6月", u"30", u"3", u"東 計", u"33", u"3,000"}, {u"4月", u"5月", u"20", u"総合計"}},
    {{u"4月", u"5月", u"D", u"西 計", u"1,500", u"2,500", u"総合計", u"1,511", u"2,522"},
     {u"6月", u"東", u"3,533"}},
    {{u"6月", u"D", u"500", u"西 計", u"3,500", u"総合計", u"3,533"}, {u"4月", u"東"}},
};

void expectSheets(const std::vector<PageSeen> &pages, int firstSheet)
{
    for (size_t i = 0; i < pages.size(); ++i) {
        const int sheet = firstSheet + int(i);
        const SheetShows &expected = kSheets[sheet - 1];
        const QString all = pages[i].texts.join(u' ');
        for (const char16_t *t : expected.shown)
            EXPECT_TRUE(pages[i].texts.contains(q(t)))
                << "sheet " << sheet << " lacks " << q(t).toStdString() << ": "
                << all.toStdString();
        for (const char16_t *t : expected.absent)
            EXPECT_FALSE(pages[i].texts.contains(q(t)))
                << "sheet " << sheet << " shows " << q(t).toStdString();
        // Two sheets per row page: the first and the second column page.
        EXPECT_EQ(pages[i].keptPlace, (sheet - 1) % 2) << "sheet " << sheet;
    }
}

// The pages an HTML run of every page writes.
std::vector<PageSeen> htmlPages(CShowCtrl &engine)
{
    std::vector<PageSeen> pages;
    CFDC device;
    device.setHtmlFactory(
        [&engine, &pages] { return std::make_unique<PageWriter>(PageLog(engine, pages)); });
    HTMLRUNINFO run;
    run.nLastPage = engine.GetPageCount(0);
    HtmlRunHost host;
    host.openPage = [](const QString &) {};
    EXPECT_EQ(OutputHtml(engine, &device, run, QStringLiteral("cross"), host), 1);
    return pages;
}

ListedPrinterSystem onePrinter()
{
    ListedPrinterSystem s;
    s.printers = {{QStringLiteral("Laser"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}}};
    s.defaultName = QStringLiteral("Laser");
    return s;
}

} // namespace

TEST(CrossOutput, PrintedPagesAreTheSheetsInOneJob)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    auto engine = crossRun();
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->GetPageCount(0), 4);
    // Cross-tab forms never split their job, even when breaks would.
    engine->m_doc.layout.m_bTblCrSpool = 1;
    engine->m_doc.layout.m_bTblHedCr = 1;
    ListedPrinterSystem printers = onePrinter();
    PrinterDefaults defaults{printers};
    FormPrinter printer{*engine, defaults};
    PagePrinterMaker maker(*engine);
    ASSERT_EQ(printer.RunOutput(0, PrintChoice{}, maker), 1) << printer.lastError().toStdString();
    ASSERT_EQ(maker.pages.size(), 4u);
    expectSheets(maker.pages, 1);
    EXPECT_EQ(printer.jobPages, (std::vector<int>{4}));
    EXPECT_EQ(engine->m_nCrossTablePage, -1) << "the kept place ends with the run";

    // A page range prints the sheets it names.
    PrintChoice range;
    range.pageRange = true;
    range.fromPage = 3;
    range.toPage = 4;
    PagePrinterMaker second(*engine);
    ASSERT_EQ(printer.RunOutput(0, range, second), 1);
    ASSERT_EQ(second.pages.size(), 2u);
    expectSheets(second.pages, 3);
}

TEST(CrossOutput, HtmlPagesAreTheSheets)
{
    auto engine = crossRun();
    ASSERT_TRUE(engine);
    const std::vector<PageSeen> pages = htmlPages(*engine);
    ASSERT_EQ(pages.size(), 4u);
    expectSheets(pages, 1);
    EXPECT_EQ(engine->m_nCrossTablePage, -1);
}

TEST(CrossOutput, PagesSideBySidePrintAndWriteWholePapers)
{
    // Two sheets to a paper: paper 1 holds sheets 1 and 2, paper 2 sheets 3
    // and 4; each output page is told its first sheet's place, 0.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    auto engine = crossRun("crosspair.qvf");
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->GetPageCount(0), 2);
    const auto expectPapers = [](const std::vector<PageSeen> &pages) {
        ASSERT_EQ(pages.size(), 2u);
        for (size_t paper = 0; paper < 2; ++paper) {
            for (size_t k = 0; k < 2; ++k) {
                for (const char16_t *t : kSheets[2 * paper + k].shown)
                    EXPECT_TRUE(pages[paper].texts.contains(q(t)))
                        << "paper " << paper + 1 << " lacks " << q(t).toStdString();
            }
            EXPECT_EQ(pages[paper].keptPlace, 0);
        }
        EXPECT_FALSE(pages[0].texts.contains(q(u"総合計")));
        EXPECT_FALSE(pages[1].texts.contains(q(u"東")));
    };
    ListedPrinterSystem printers = onePrinter();
    PrinterDefaults defaults{printers};
    FormPrinter printer{*engine, defaults};
    PagePrinterMaker maker(*engine);
    ASSERT_EQ(printer.RunOutput(0, PrintChoice{}, maker), 1) << printer.lastError().toStdString();
    expectPapers(maker.pages);

    const std::vector<PageSeen> pages = htmlPages(*engine);
    expectPapers(pages);
    EXPECT_EQ(engine->m_nCrossTablePage, -1);
}
