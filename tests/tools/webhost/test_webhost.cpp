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
#include <QTest>

#include <algorithm>

#include <unistd.h>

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

// Run as root without the sandbox switched off (a container's shell), the
// host says in one line what to do instead of leaving the user the engine's
// own log; with QTWEBENGINE_DISABLE_SANDBOX=1 it runs.
TEST_F(WebHostRun, AsRootItSaysHowToRunInOneLine)
{
    if (geteuid() != 0)
        return;  // an ordinary user's run is every other test here
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    // A session's own runtime folder, so that Qt has nothing to say of its own.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_host.setProcessEnvironment(environment);
    const QString png = m_dir.filePath(QStringLiteral("root.png"));
    QString log = run({QStringLiteral("preview.html"), QStringLiteral("--grab"), png});
    EXPECT_EQ(m_host.exitCode(), 1);
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << log.toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("tavrinx7web: "))) << log.toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")))
        << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(png));

    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    m_host.setProcessEnvironment(environment);
    log = run({QStringLiteral("preview.html"), QStringLiteral("--grab"), png});
    EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
    EXPECT_FALSE(QImage(png).isNull()) << log.toStdString();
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
    // The print goes through the print dialog, which this unattended host
    // answers as a user who cancels: the call succeeds and prints nothing.
    EXPECT_TRUE(made[4].startsWith(QStringLiteral("PrintReport(2) = TRUE")))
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

// Pages served from two local servers: `trusted` is named with --trust, the
// other is not. Each test's pages are made from one pattern with the other
// server's address filled in; the form and its data are served by both.
class TwoOrigins : public WebHostRun
{
protected:
    void SetUp() override
    {
        WebHostRun::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(trusted.isListening() && other.isListening());
        for (const char *name : {"control/invoice.qvf", "control/invoice.csv"}) {
            QFile file(m_dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            testsupport::LocalHttpServer::Reply reply;
            reply.body = file.readAll();
            trusted.route(QByteArray("/") + name, reply);
            other.route(QByteArray("/") + name, reply);
        }
        pdf = m_dir.filePath(QStringLiteral("written.pdf"));
    }

    static void page(testsupport::LocalHttpServer &server, const QByteArray &path,
                     const QString &html)
    {
        testsupport::LocalHttpServer::Reply reply;
        reply.body = html.toUtf8();
        reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        server.route(path, reply);
    }
    static void answer(testsupport::LocalHttpServer &server, const QByteArray &path, int status,
                       const QByteArray &location = {})
    {
        testsupport::LocalHttpServer::Reply reply;
        reply.status = status;
        if (!location.isEmpty())
            reply.headers = {{"Location", location}};
        server.route(path, reply);
    }
    // A page that makes a control and asks it to print its form into `pdf`
    // and close the host: `before` runs first; when `later` is set, `before`
    // runs a moment after the page has loaded (the host has seen it loaded)
    // and the calls wait half a second more (for a navigation `before`
    // started to settle).
    QString printingPage(const testsupport::LocalHttpServer &formServer,
                         const QString &before = {}, bool later = false) const
    {
        return QStringLiteral(
                   "<html><body><div id=\"x\" style=\"width:400px;height:300px\"></div>"
                   "<script>\n%1\n"
                   "function calls() {\n"
                   "  var c = TavrinXHost.create(document.getElementById(\"x\"));\n"
                   "  c.open(\"%2\"); c.setData(\"%3\");\n"
                   "  c.setCommand(\"process\", \"ShutDown\", \"\", \"\", \"\");\n"
                   "  c.setCommand(\"printer\", \"DeviceName\", \"\", \"PDF\", \"%4\");\n"
                   "  c.PrintReport(2);\n"
                   "}\n"
                   "%5\n</script></body></html>")
            .arg(later ? QString() : before,
                 formServer.url(QStringLiteral("/control/invoice.qvf")),
                 formServer.url(QStringLiteral("/control/invoice.csv")), pdf,
                 later ? QStringLiteral("window.addEventListener(\"load\", function () {\n"
                                        "  setTimeout(function () {\n%1\n"
                                        "    setTimeout(calls, 500);\n  }, 300);\n});")
                             .arg(before)
                       : QStringLiteral("calls();"));
    }
    // Runs the host on `start` with the trusted server named; the run ends
    // once the control has started (--grab).
    QString runTrusting(const QString &start)
    {
        return run({QStringLiteral("--log-calls"), QStringLiteral("--trust"),
                    trusted.url(QStringLiteral("/")), start, QStringLiteral("--grab"),
                    m_dir.filePath(QStringLiteral("grab.png"))});
    }
    // What the page at `address` shows when it has no trust: it is logged
    // untrusted (and never trusted), its calls that close the host or name a
    // file are refused, its print goes through the dialog (which the
    // unattended host cancels), nothing is written.
    void expectNothingTrusted(const QString &log, const QString &address)
    {
        EXPECT_TRUE(log.contains(QStringLiteral("page: %1 (untrusted)").arg(address)))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("page: %1 (trusted)").arg(address)))
            << log.toStdString();
        const QStringList made = calls(log);
        EXPECT_TRUE(made.contains(QStringLiteral(
            "setCommand(\"process\", \"ShutDown\", \"\", \"\", \"\") = FALSE (an untrusted page "
            "cannot close the host)")))
            << log.toStdString();
        EXPECT_TRUE(made.contains(
            QStringLiteral("setCommand(\"printer\", \"DeviceName\", \"\", \"PDF\", \"%1\") = "
                           "FALSE (an untrusted page cannot write files)")
                .arg(pdf)))
            << log.toStdString();
        EXPECT_TRUE(made.contains(QStringLiteral("PrintReport(2) = TRUE"))) << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf)) << log.toStdString();
    }

    // Runs the host on `start` with the trusted server named, shown as a
    // user sees it (its dialogs open and wait); returns once the call log
    // holds `marker`, the host has ended or the bound has passed.
    void startTrusting(const QString &start)
    {
        m_host.setProcessChannelMode(QProcess::SeparateChannels);
        m_host.setReadChannel(QProcess::StandardError);
        m_host.start(hostPath(), {QStringLiteral("--log-calls"), QStringLiteral("--trust"),
                                  trusted.url(QStringLiteral("/")), start});
    }
    bool waitForLog(const QString &marker, QString *log)
    {
        QDeadlineTimer deadline(kRunBound);
        while (!log->contains(marker) && !deadline.hasExpired()
               && m_host.state() != QProcess::NotRunning) {
            m_host.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            *log += QString::fromUtf8(m_host.readAllStandardError());
        }
        *log += QString::fromUtf8(m_host.readAllStandardError());
        return log->contains(marker);
    }
    // Lets a page's when(path, …) go on: the path answers 200 from now on.
    void release(const QByteArray &path)
    {
        testsupport::LocalHttpServer::Reply reply;
        reply.body = "go";
        trusted.route(path, reply);
    }
    // A trusted page with a control that makes `calls`, and when(path, then)
    // that runs `then` once the server answers `path` with 200 (the test
    // says when); `steps` runs at once.
    QString steppedPage(const QString &calls, const QString &steps) const
    {
        return QStringLiteral(
                   "<html><body><div id=\"x\" style=\"width:400px;height:300px\"></div>"
                   "<script>\n"
                   "function when(path, then) {\n"
                   "  var done = false;\n"
                   "  var timer = setInterval(function () {\n"
                   "    fetch(path).then(function (r) {\n"
                   "      if (r.status === 200 && !done) {\n"
                   "        done = true; clearInterval(timer); then();\n"
                   "      }\n"
                   "    });\n"
                   "  }, 50);\n"
                   "}\n"
                   "var c = TavrinXHost.create(document.getElementById(\"x\"));\n%1\n%2\n"
                   "</script></body></html>")
            .arg(calls, steps);
    }
    // The calls of a page that shows the invoice and closes the host.
    QString closingCalls(const testsupport::LocalHttpServer &server) const
    {
        return QStringLiteral("c.open(\"%1\"); c.setData(\"%2\");\n"
                              "c.setCommand(\"process\", \"ShutDown\", \"\", \"\", \"\");\n"
                              "c.printReport(0);")
            .arg(server.url(QStringLiteral("/control/invoice.qvf")),
                 server.url(QStringLiteral("/control/invoice.csv")));
    }

    testsupport::LocalHttpServer trusted;
    testsupport::LocalHttpServer other;
    QString pdf;
};

// A page that goes while one of its control's dialogs is open (a message box,
// the print dialog; an address changed by history.pushState with a box open
// first): the dialog closes, the host carries on with the next page, whose
// control shows its form and closes the host. The control is never deleted
// under its own dialog.
TEST_F(TwoOrigins, APageGoingWhileADialogOfItsControlIsOpenLeavesTheHostWorking)
{
    const QString printing = QStringLiteral(
        "c.open(\"%1\"); c.setData(\"%2\");\n"
        "c.setCommand(\"pdf\", \"DeSelect\", \"\", \"\", \"\");\nc.printReport(1);")
        .arg(trusted.url(QStringLiteral("/control/invoice.qvf")),
             trusted.url(QStringLiteral("/control/invoice.csv")));
    const QString away = QStringLiteral("location.href = \"/next.html\";");
    struct Row {
        const char *name;
        QString calls;
        QString marker;  // the log line of the open dialog
        bool pushState;
    } rows[] = {
        {"MessageBox", QStringLiteral("c.printReport(0);"),
         QStringLiteral("message: フォームファイルが設定されていません"), false},
        {"PrintDialog", printing, QStringLiteral("dialog: print"), false},
        {"PushStateFirst", QStringLiteral("c.printReport(0);"),
         QStringLiteral("message: フォームファイルが設定されていません"), true},
        // Each box's answer asks for the next: the page still goes.
        {"BoxAfterBox",
         QStringLiteral("function again() { c.AboutBox().then(again); }\nagain();"),
         QStringLiteral("dialog: about"), false},
    };
    page(trusted, "/next.html", steppedPage(closingCalls(trusted), QString()));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (const char *path : {"/go", "/go2"})
            answer(trusted, path, 404);
        const QString steps = row.pushState
            ? QStringLiteral("when(\"/go\", function () {\n"
                             "  history.pushState({}, \"\", \"/moved.html\");\n"
                             "  fetch(\"/pushed\");\n"
                             "  when(\"/go2\", function () { %1 });\n});")
                  .arg(away)
            : QStringLiteral("when(\"/go\", function () { %1 });").arg(away);
        page(trusted, "/first.html", steppedPage(row.calls, steps));
        const size_t before = trusted.requests().size();
        startTrusting(trusted.url(QStringLiteral("/first.html")));
        QString log;
        ASSERT_TRUE(waitForLog(row.marker, &log)) << log.toStdString();
        release("/go");
        if (row.pushState) {
            // The page changed its own address: the same document, whose
            // control and open box stay.
            const bool pushed = QTest::qWaitFor([&] {
                const auto seen = trusted.requests();
                return std::any_of(seen.begin() + qsizetype(before), seen.end(),
                                   [](const auto &r) { return r.target == "/pushed"; });
            }, kRunBound);
            EXPECT_TRUE(pushed);
            EXPECT_EQ(m_host.state(), QProcess::Running);
            log += QString::fromUtf8(m_host.readAllStandardError());
            EXPECT_EQ(log.count(QStringLiteral("page: ")), 1) << log.toStdString();
            release("/go2");
        }
        EXPECT_TRUE(m_host.waitForFinished(kRunBound));
        log += QString::fromUtf8(m_host.readAllStandardError());
        EXPECT_EQ(m_host.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("page: %1 (trusted)")
                                     .arg(trusted.url(QStringLiteral("/next.html")))))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("started: control 1"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("no control"))) << log.toStdString();
    }
}

// An untrusted page that opens box after box (each About box's answer asks
// for the next): three in a row are shown, the fourth offers to stop the
// page, which the unattended host takes; the page's later AboutBox calls are
// refused without a box and the run ends as ever. The control lies under an
// empty element, so that it starts only after its unpainted wait.
TEST_F(TwoOrigins, APageOpeningBoxAfterBoxIsStoppedAtTheFourth)
{
    page(other, "/boxes.html",
         QStringLiteral("<html><body><div id=\"x\" style=\"width:0;height:0\"></div>"
                        "<script>var c = TavrinXHost.create(document.getElementById(\"x\"));\n"
                        "var n = 0;\n"
                        "function again() { if (++n <= 8) c.AboutBox().then(again); }\n"
                        "again();\n</script></body></html>"));
    const QString log = runTrusting(other.url(QStringLiteral("/boxes.html")));
    EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("dialog: about\n")), 4) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("dialogs: the user stopped this page's dialogs")))
        << log.toStdString();
    const QStringList made = calls(log);
    EXPECT_EQ(made.count(QStringLiteral("AboutBox() = (no result)")), 4) << log.toStdString();
    EXPECT_EQ(made.count(QStringLiteral(
                  "AboutBox() = (no result) (the user stopped this page's dialogs)")),
              4)
        << log.toStdString();
}

// A document is told by its own start, not by its address: a page that
// reloads itself gets a fresh control, and a page that changes its address
// with history.pushState keeps the one it has. Either way the control shows
// the form and closes the host.
TEST_F(TwoOrigins, AReloadIsANewDocumentAndAnAddressChangedByThePageIsNot)
{
    const QString closing = closingCalls(trusted);
    struct Row {
        const char *name;
        QString calls;
        int documents;  // "page:" lines
    } rows[] = {
        {"Reload",
         QStringLiteral("if (!sessionStorage.getItem(\"reloaded\")) {\n"
                        "  sessionStorage.setItem(\"reloaded\", \"1\");\n"
                        "  c.open(\"%1\").then(function () { location.reload(); });\n"
                        "} else {\n%2\n}")
             .arg(trusted.url(QStringLiteral("/control/invoice.qvf")), closing),
         2},
        {"PushState",
         QStringLiteral("c.setPreviewZoom(100).then(function () {\n"
                        "  history.pushState({}, \"\", \"/elsewhere/moved.html\");\n%1\n});")
             .arg(closing),
         1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page(trusted, "/self.html", steppedPage(row.calls, QString()));
        startTrusting(trusted.url(QStringLiteral("/self.html")));
        EXPECT_TRUE(m_host.waitForFinished(kRunBound));
        const QString log = QString::fromUtf8(m_host.readAllStandardError());
        EXPECT_EQ(m_host.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(m_host.exitCode(), 0) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("page: %1 (trusted)")
                                .arg(trusted.url(QStringLiteral("/self.html")))),
                  row.documents)
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("refused"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("no control"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("call printReport(0) = TRUE")))
            << log.toStdString();
    }
}

// An untrusted page starts a navigation to a trusted address that never
// commits, then makes its calls: they stay the untrusted page's.
TEST_F(TwoOrigins, ANavigationThatNeverCommitsLendsNoTrust)
{
    answer(trusted, "/nothing", 204);
    const QString away = QStringLiteral("location.href = \"%1\";")
                             .arg(trusted.url(QStringLiteral("/nothing")));
    page(other, "/answered.html", printingPage(other, away, true));
    page(other, "/stopped.html",
         printingPage(other, away + QStringLiteral(" window.stop();"), true));
    for (const char *start : {"/answered.html", "/stopped.html"}) {
        SCOPED_TRACE(start);
        const QString log = runTrusting(other.url(QLatin1String(start)));
        expectNothingTrusted(log, other.url(QLatin1String(start)));
        // The address being navigated to was never a document here.
        EXPECT_FALSE(log.contains(trusted.url(QStringLiteral("/nothing")))) << log.toStdString();
    }
}

// Trust belongs to the document that ends up committed: a trusted address
// that redirects, or a trusted page that moves on while it loads, hands the
// other origin's page no trust.
TEST_F(TwoOrigins, TheCommittedDocumentsOriginDecides)
{
    page(other, "/target.html", printingPage(other));
    answer(trusted, "/redirect", 302, other.url(QStringLiteral("/target.html")).toUtf8());
    page(trusted, "/moves.html",
         QStringLiteral("<html><body><script>location.href = \"%1\";</script>"
                        "<p>moving on</p></body></html>")
             .arg(other.url(QStringLiteral("/target.html"))));
    for (const char *start : {"/redirect", "/moves.html"}) {
        SCOPED_TRACE(start);
        const QString log = runTrusting(trusted.url(QLatin1String(start)));
        expectNothingTrusted(log, other.url(QStringLiteral("/target.html")));
    }
}

// An untrusted page's home is an address: relative names never reach the
// folders around the host (the form lies in ../control of its folder).
TEST_F(TwoOrigins, AnUntrustedPagesRelativeNamesStayOnItsServer)
{
    page(other, "/webhost/home.html",
         QStringLiteral("<html><body><div id=\"x\" style=\"width:400px;height:300px\"></div>"
                        "<script>var c = TavrinXHost.create(document.getElementById(\"x\"));\n"
                        "c.SetHomePath(\"../../../../../../../../\");\n"
                        "c.SetHomePath(\"../control\");\n"
                        "c.open(\"invoice.qvf\");\n</script></body></html>"));
    const QString log = runTrusting(other.url(QStringLiteral("/webhost/home.html")));
    const QStringList made = calls(log);
    const QString refused = QStringLiteral(
        " = FALSE (an untrusted page's home can only be an http(s) address)");
    EXPECT_EQ(made.value(0), QStringLiteral("SetHomePath(\"../../../../../../../../\")") + refused)
        << log.toStdString();
    EXPECT_EQ(made.value(1), QStringLiteral("SetHomePath(\"../control\")") + refused)
        << log.toStdString();
    // The form is asked of the page's own server, which an untrusted page
    // may not do over plain http: the local copy beside the host is never read.
    EXPECT_TRUE(log.contains(QStringLiteral("replay open = FALSE"))) << log.toStdString();
    EXPECT_NE(m_host.exitCode(), 0);
}

// Addresses in everything the host writes lose their user information and
// query, and an argument of any size makes a short line.
TEST_F(TwoOrigins, TheLogShowsNoCredentialsAndBoundedArguments)
{
    const int closed = testsupport::closedLocalPort();
    page(other, "/secret.html",
         QStringLiteral("<html><body><div id=\"x\" style=\"width:400px;height:300px\"></div>"
                        "<script>var c = TavrinXHost.create(document.getElementById(\"x\"));\n"
                        "c.setData(\"a\".repeat(100000));\n"
                        "c.open(\"https://user:CALLSECRET@127.0.0.1:%1/f.qvf?token=CALLTOKEN\");\n"
                        "</script></body></html>")
             .arg(closed));
    QString start = other.url(QStringLiteral("/secret.html?token=PAGETOKEN"));
    start.replace(QStringLiteral("http://"), QStringLiteral("http://user:PAGESECRET@"));
    const QString log = runTrusting(start);
    for (const char *secret : {"CALLSECRET", "CALLTOKEN", "PAGESECRET", "PAGETOKEN"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("page: %1 (untrusted)")
                                 .arg(other.url(QStringLiteral("/secret.html")))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(100000 characters)) failed: setData: an argument "
                                            "is at most 4096 characters")))
        << log.toStdString();
    for (const QString &line : log.split(u'\n'))
        EXPECT_LT(line.size(), 1000) << line.left(100).toStdString();

    // A page that cannot be loaded is named the same way, with or without
    // the call log.
    const QString unreachable =
        QStringLiteral("http://user:PAGESECRET@127.0.0.1:%1/x.html?token=PAGETOKEN").arg(closed);
    const QString failed = run({unreachable});
    EXPECT_EQ(m_host.exitCode(), 1);
    EXPECT_TRUE(failed.contains(
        QStringLiteral("tavrinx7web: cannot load http://127.0.0.1:%1/x.html").arg(closed)))
        << failed.toStdString();
    EXPECT_FALSE(failed.contains(QStringLiteral("PAGESECRET"))) << failed.toStdString();
    EXPECT_FALSE(failed.contains(QStringLiteral("PAGETOKEN"))) << failed.toStdString();
}

} // namespace
