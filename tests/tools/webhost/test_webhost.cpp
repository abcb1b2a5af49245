// The web host end to end: tavrinx7web opens the fixture pages (written in
// the line shape of the generated sample pages) and the control in them
// previews, prints into a PDF and closes the host. Each test starts the
// program once; skipped where the program is not built (no Qt WebEngine).

#include "tests/support/guiapp.h"
#include "tests/support/local_http_server.h"
#include "tests/support/testpaths.h"
#include "tests/support/webhost.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kRunBound = 60000;  // ms for one run of the host

QString hostPath()
{
    return testsupport::WebHostPath();
}

// The fixture pages and the form they open, copied as they lie in tests/data
// (pages in webhost/, the form in control/).
class WebHostRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (hostPath().isEmpty())
            GTEST_SKIP() << "build/bin/tavrinx7web is not built (Qt WebEngine is not installed)";
        ASSERT_TRUE(m_dir.isValid());
        m_pages = m_dir.filePath(QStringLiteral("webhost"));
        ASSERT_TRUE(QDir().mkpath(m_pages));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("control"))));
        const QString data = testsupport::DataPath();
        for (const QString &name : QDir(data + QStringLiteral("/webhost")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data + QStringLiteral("/webhost/") + name,
                                    m_pages + u'/' + name));
        for (const char *name : {"invoice.qvf", "invoice.csv"}) {
            ASSERT_TRUE(QFile::copy(data + QStringLiteral("/control/") + QLatin1String(name),
                                    m_dir.filePath(QStringLiteral("control/")
                                                   + QLatin1String(name))));
        }
        m_host.setProcessEnvironment(testsupport::WebHostEnvironment());
        m_host.setWorkingDirectory(m_pages);
    }
    void TearDown() override
    {
        if (m_host.state() != QProcess::NotRunning) {
            m_host.kill();
            m_host.waitForFinished(kRunBound);
        }
    }

    // Runs the host to its end; the call log (standard error).
    QString run(const QStringList &arguments)
    {
        m_host.start(hostPath(), arguments);
        EXPECT_TRUE(m_host.waitForFinished(kRunBound));
        return QString::fromUtf8(m_host.readAllStandardError());
    }
    // The log's "call" lines, without the prefix.
    static QStringList calls(const QString &log)
    {
        QStringList found;
        for (const QString &line : log.split(u'\n')) {
            if (line.startsWith(QStringLiteral("call ")))
                found.append(line.mid(5));
        }
        return found;
    }

    QTemporaryDir m_dir;
    QString m_pages;
    QProcess m_host;
};

TEST_F(WebHostRun, APreviewPageShowsPageOneOfItsFormInThePlaceholder)
{
    const QString png = m_dir.filePath(QStringLiteral("preview.png"));
    const QString log = run({QStringLiteral("--log-calls"), QStringLiteral("preview.html"),
                             QStringLiteral("--grab"), png});
    EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(trusted)"))) << log.toStdString();
    const QImage grab(png);
    ASSERT_FALSE(grab.isNull()) << log.toStdString();
    ASSERT_EQ(grab.size(), QSize(800, 600));
    // The placeholder starts at the page's top-left corner: the control's
    // toolbar, then its grey desk beside the paper.
    EXPECT_EQ(grab.pixel(278, 15), qRgb(208, 229, 255));
    EXPECT_EQ(grab.pixel(20, 300), qRgb(85, 85, 85));
    // The form's black rules on white paper, down the middle of the page.
    int dark = 0;
    int white = 0;
    for (int y = 40; y < 540; ++y) {
        const int gray = qGray(grab.pixel(400, y));
        dark += gray < 80;
        white += gray == 255;
    }
    EXPECT_GE(dark, 10);
    EXPECT_GE(white, 100);
}

TEST_F(WebHostRun, ADirectPrintPageWritesItsPdfAndClosesTheHost)
{
    const QString log = run({QStringLiteral("--log-calls"), QStringLiteral("direct.html")});
    EXPECT_EQ(m_host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
    const QString pdf = m_pages + QStringLiteral("/direct.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << log.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        ASSERT_TRUE(check.waitForFinished(kRunBound));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                    QStringLiteral("1"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(kRunBound));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(page.contains(QStringLiteral("B-001"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("商品01号"))) << page.toStdString();
    }
}

TEST_F(WebHostRun, CallsArriveInCallOrderWhateverTheCaseOfTheirNames)
{
    const QString png = m_dir.filePath(QStringLiteral("calls.png"));
    const QString log = run({QStringLiteral("--log-calls"), QStringLiteral("calls.html"),
                             QStringLiteral("--grab"), png});
    EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
    // All made before the channel was up, all stored (TRUE), in order.
    const QStringList expected = {
        QStringLiteral("open(\"../control/invoice.qvf\") = TRUE"),
        QStringLiteral("setData(\"../control/invoice.csv\") = TRUE"),
        QStringLiteral("printreport(-1) = TRUE"),
        QStringLiteral("printReport(3) = TRUE"),
        QStringLiteral("setPreviewZoom(100) = (no result)"),
        QStringLiteral("PrintReport(0) = TRUE"),
    };
    EXPECT_EQ(calls(log), expected) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("started: control 1")));
    EXPECT_FALSE(log.contains(QStringLiteral("FALSE"))) << log.toStdString();
}

TEST_F(WebHostRun, ADirectPrintPageOfAnUntrustedOriginWritesNothingAndLeavesTheHostOpen)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    for (const char *name : {"webhost/direct.html", "webhost/TavrinX.css",
                             "webhost/TavrinX8tyokusetu.js", "control/invoice.qvf",
                             "control/invoice.csv"}) {
        QFile file(m_dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        testsupport::LocalHttpServer::Reply reply;
        reply.body = file.readAll();
        server.route(QByteArray("/") + name, reply);
    }
    m_host.setProcessChannelMode(QProcess::SeparateChannels);
    // The call log is standard error: waitForReadyRead waits on this channel.
    m_host.setReadChannel(QProcess::StandardError);
    m_host.start(hostPath(), {QStringLiteral("--log-calls"),
                              server.url(QStringLiteral("/webhost/direct.html"))});
    QString log;
    QDeadlineTimer deadline(kRunBound);
    // The replay reads the form over plain http, which an untrusted page may
    // not: the control's message (its box stays open) ends the run.
    const QString refused = QStringLiteral("]はhttpでは読めません。httpsで指定してください");
    while (!log.contains(refused) && !deadline.hasExpired()
           && m_host.state() != QProcess::NotRunning) {
        m_host.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        log += QString::fromUtf8(m_host.readAllStandardError());
    }
    ASSERT_TRUE(log.contains(QStringLiteral("message: [") + server.url(QStringLiteral("/")))
                && log.contains(refused)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(untrusted)"))) << log.toStdString();
    const QStringList made = calls(log);
    ASSERT_EQ(made.size(), 5) << log.toStdString();
    EXPECT_TRUE(made[1].startsWith(QStringLiteral("setCommand(\"process\", \"ShutDown\"")));
    EXPECT_TRUE(made[1].contains(QStringLiteral("= FALSE"))) << made[1].toStdString();
    EXPECT_TRUE(made[3].contains(QStringLiteral("\"PDF\", \"direct.pdf\") = FALSE")))
        << made[3].toStdString();
    EXPECT_TRUE(made[4].startsWith(QStringLiteral("PrintReport(2) = FALSE")))
        << made[4].toStdString();
    // The host stays: the run's close (half a second after it) never comes.
    EXPECT_FALSE(m_host.waitForFinished(1500));
    EXPECT_EQ(m_host.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(m_pages + QStringLiteral("/direct.pdf")));
    EXPECT_TRUE(QDir(m_pages).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST_F(WebHostRun, AMissingPageIsACommandLineFault)
{
    const QString log = run({QStringLiteral("nothing-here.html")});
    EXPECT_EQ(m_host.exitCode(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("tavrinx7web: nothing-here.html: no such page")))
        << log.toStdString();
    const QString bad = run({QStringLiteral("--trust"), QStringLiteral("ftp://x"),
                             QStringLiteral("preview.html")});
    EXPECT_EQ(m_host.exitCode(), 2);
    EXPECT_TRUE(bad.contains(QStringLiteral("--trust ftp://x"))) << bad.toStdString();
}

} // namespace
