// The HTML output run: page order, the output block and the browser hand-off.

#include "output/run/htmlrun.h"

#include "tests/support/guiapp.h"

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct RunLog {
    QStringList events;
    HTMLOUTPUTINFO head;
    QList<HTMLOUTPUTINFO> nextPages;
    int contentBottom = 1;
    int saveResult = 1;
};

class RecordingWriter : public CHtmlDC
{
public:
    explicit RecordingWriter(RunLog *log) : m_log(log) {}
    int WriteDocumentHead(const HTMLOUTINFO &info) override
    {
        m_log->head = info;
        m_log->events << QStringLiteral("head");
        return 1;
    }
    void NextPage(const HTMLOUTINFO &info) override
    {
        m_log->nextPages << info;
        m_log->events << QStringLiteral("next");
    }
    void BeginBody() override { m_log->events << QStringLiteral("body"); }
    int StartPage() override { m_log->events << QStringLiteral("start"); return 0; }
    int EndPage() override { m_log->events << QStringLiteral("end"); return 0; }
    void EndBody(int value) override
    {
        m_log->contentBottom = value;
        m_log->events << QStringLiteral("endbody");
    }
    void EndDocument() override { m_log->events << QStringLiteral("enddoc"); }
    int Save(const QString &name) override
    {
        m_log->events << QStringLiteral("save ") + name;
        return m_log->saveResult;
    }
    QString GetFileName() const override { return QStringLiteral("/out/Order/Order.html"); }

private:
    RunLog *m_log;
};

// A form of the test data run over `records` data lines of two columns.
bool loadForm(CShowCtrl &engine, const QTemporaryDir &dir, const char *name, int records,
              const char *paper)
{
    QFile source(testsupport::DataPath("/forms/%1.txt").arg(QLatin1String(name)));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = source.readAll();
    text.replace("A4,0,2970,2100,0", paper);
    text.replace("@Font", "@HtmlConvInfo\n1,0,0,1\n\n@Font");
    QFile form(dir.filePath(QStringLiteral("invoice.txt")));
    // A plain form file is Shift-JIS text.
    const QByteArray plain = platform::encodeText(QString::fromUtf8(text),
                                                  platform::TextCode::ShiftJis);
    if (!form.open(QIODevice::WriteOnly) || form.write(plain) != plain.size())
        return false;
    form.close();
    QFile data(dir.filePath(QStringLiteral("invoice.csv")));
    if (!data.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < records; ++i)
        data.write(QStringLiteral("株式会社%1,%2\n").arg(i).arg(1000 * (i + 1)).toUtf8());
    data.close();
    engine.m_bControlHost = 1;
    if (!engine.OpenForm(nullptr, form.fileName()) || !engine.LoadDataFile(data.fileName()))
        return false;
    engine.CountPages(nullptr, 1);
    return true;
}

} // namespace

TEST(HtmlRun, NextPageComesBeforeEveryPageButTheFirst)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    // Six labels a sheet: thirteen records fill three sheets.
    ASSERT_TRUE(loadForm(engine, dir, "label", 13, "A4,0,2970,2100,0"));
    ASSERT_EQ(engine.GetPageCount(0), 3);
    RunLog log;
    CFDC device;
    device.setHtmlFactory([&log] { return std::make_unique<RecordingWriter>(&log); });
    HTMLRUNINFO run;
    run.nLastPage = 3;
    run.htmlConv = engine.m_doc.output.m_htmlConv;
    QStringList opened;
    HtmlRunHost host;
    host.programDir = QStringLiteral("/opt/forms");
    host.openPage = [&opened](const QString &path) { opened << path; };
    EXPECT_EQ(OutputHtml(engine, &device, run, QStringLiteral("Order"), host), 1);
    EXPECT_EQ(log.events, QStringList({"head", "body", "start", "end", "next", "start", "end",
                                       "next", "start", "end", "endbody", "enddoc",
                                       "save Order"}));
    EXPECT_EQ(opened, QStringList({"/out/Order/Order.html"}));
    // The form's resolution 0 reaches the writer as 100; its canvas mode as it is.
    EXPECT_EQ(log.head.nImageResolution, 100);
    EXPECT_EQ(log.head.nDrawMode, 1);
    EXPECT_EQ(log.head.nPageCount, 3);
    EXPECT_EQ(log.head.szSupportDir, QStringLiteral("/opt/forms/QvfHtml"));
    ASSERT_EQ(log.nextPages.size(), 2);
    EXPECT_EQ(log.nextPages[0].nPaperWidth, 2100);
    // The deepest object of the form, the address at 28 mm.
    EXPECT_EQ(log.contentBottom, -280);
    EXPECT_EQ(device.GetHtmlWriter(), nullptr) << "the writer ends with the run";
}

TEST(HtmlRun, LandscapePaperIsTurnedAndAFailedSaveOpensNothing)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_TRUE(loadForm(engine, dir, "invoice", 1, "A4,1,2970,2100,0"));
    RunLog log;
    log.saveResult = 0;
    CFDC device;
    device.setHtmlFactory([&log] { return std::make_unique<RecordingWriter>(&log); });
    HTMLRUNINFO run;
    run.nLastPage = 1;
    QStringList opened;
    HtmlRunHost host;
    host.openPage = [&opened](const QString &path) { opened << path; };
    EXPECT_EQ(OutputHtml(engine, &device, run, QStringLiteral("x"), host), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(log.head.nPaperWidth, 2970);
    EXPECT_EQ(log.head.nPaperHeight, 2100);
    EXPECT_EQ(log.head.nLandscape, 1);
    // No pages: nothing is drawn or saved.
    RunLog none;
    CFDC other;
    other.setHtmlFactory([&none] { return std::make_unique<RecordingWriter>(&none); });
    run.nFirstPage = 1;
    run.nLastPage = 0;
    EXPECT_EQ(OutputHtml(engine, &other, run, QStringLiteral("x"), host), 0);
    EXPECT_TRUE(none.events.isEmpty());
}
