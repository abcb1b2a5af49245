#include "platform/http.h"
#include "tests/support/local_http_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::LocalHttpServer;

namespace {

HttpResponse get(const QString &url)
{
    HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = 5;
    request.stallTimeoutSeconds = 5;
    return platform::httpGet(request);
}

LocalHttpServer::Reply reply(int status, const QByteArray &body,
                             LocalHttpServer::Kind kind = LocalHttpServer::Kind::Normal)
{
    LocalHttpServer::Reply r;
    r.status = status;
    r.body = body;
    r.kind = kind;
    return r;
}

LocalHttpServer::Reply redirect(const QString &location)
{
    LocalHttpServer::Reply r = reply(302, "moved");
    r.headers.push_back({"Location", location.toUtf8()});
    return r;
}

QByteArray patternBytes(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 24);
    }
    return b;
}

} // namespace

TEST(Http, ReadsTheWholeBody)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    const QByteArray big = patternBytes(3 * 1024 * 1024 + 17);
    server.route("/big", reply(200, big));
    server.route("/stream", reply(200, big.left(200000), LocalHttpServer::Kind::NoLength));

    HttpResponse r = get(server.url("/big"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, big);

    // Without a length the body runs until the server closes the connection.
    r = get(server.url("/stream"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, big.left(200000));
}

TEST(Http, FailuresComeBackAsText)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/short", reply(200, "only a part", LocalHttpServer::Kind::ShortBody));
    server.route("/gone", reply(500, "broken"));

    struct Case {
        const char *name;
        QString url;
        QString expectedInError;
    };
    const Case cases[] = {
        {"missing page", server.url("/nothing"), QStringLiteral("404")},
        {"server error", server.url("/gone"), QStringLiteral("500")},
        {"body shorter than its length", server.url("/short"), QString()},
        {"nobody listening",
         QStringLiteral("http://127.0.0.1:%1/").arg(testsupport::closedLocalPort()), QString()},
        {"other scheme", QStringLiteral("ftp://127.0.0.1/file"), QStringLiteral("http")},
        {"local file scheme", QStringLiteral("file:///etc/hostname"), QStringLiteral("http")},
        {"not a URL", QStringLiteral("just words"), QStringLiteral("http")},
    };
    for (const Case &c : cases) {
        const HttpResponse r = get(c.url);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.body.isEmpty()) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        if (!c.expectedInError.isEmpty()) {
            EXPECT_TRUE(r.error.contains(c.expectedInError))
                << c.name << ": " << r.error.toStdString();
        }
    }
}

TEST(Http, FollowsRedirectsOnTheSameSiteOnly)
{
    LocalHttpServer server;
    LocalHttpServer other;
    ASSERT_TRUE(server.isListening() && other.isListening());
    server.route("/target", reply(200, "arrived"));
    server.route("/relative", redirect(QStringLiteral("/target")));
    server.route("/absolute", redirect(server.url("/target")));
    server.route("/otherport", redirect(other.url("/target")));
    server.route("/otherhost",
                 redirect(QStringLiteral("http://localhost:%1/target").arg(server.port())));
    server.route("/otherscheme",
                 redirect(QStringLiteral("https://127.0.0.1:%1/target").arg(server.port())));
    server.route("/loop", redirect(QStringLiteral("/loop")));
    other.route("/target", reply(200, "should not be read"));

    for (const char *path : {"/relative", "/absolute"}) {
        const HttpResponse r = get(server.url(QString::fromLatin1(path)));
        ASSERT_TRUE(r.ok) << path << ": " << r.error.toStdString();
        EXPECT_EQ(r.body, QByteArray("arrived"));
        EXPECT_EQ(r.finalUrl, server.url("/target"));
    }
    const qsizetype before = server.requests().size();
    for (const char *path : {"/otherport", "/otherhost", "/otherscheme"}) {
        const HttpResponse r = get(server.url(QString::fromLatin1(path)));
        EXPECT_FALSE(r.ok) << path;
        EXPECT_TRUE(r.error.contains(QStringLiteral("Redirect"))) << r.error.toStdString();
    }
    // Neither the other port nor the other names were ever asked.
    EXPECT_TRUE(other.requests().empty());
    EXPECT_EQ(server.requests().size(), size_t(before + 3));

    const HttpResponse loop = get(server.url("/loop"));
    EXPECT_FALSE(loop.ok);
    EXPECT_TRUE(loop.error.contains(QStringLiteral("redirects")));
}

TEST(Http, NeverSendsCredentialsOverPlainHttp)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/secret", reply(200, "data"));

    HttpRequest request;
    request.url = server.url("/secret");
    request.user = QStringLiteral("user");
    request.password = QStringLiteral("pass");
    HttpResponse r = platform::httpGet(request);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("plain http")));

    // Credentials written into the URL are credentials too.
    r = get(QStringLiteral("http://user:pass@127.0.0.1:%1/secret").arg(server.port()));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(server.requests().empty());
}

// Messages name the URL without its user information and query: neither the
// password nor a token in the query reaches a message or a log.
TEST(Http, FailuresNeverShowCredentialsOrQuery)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/gone", reply(500, "broken"));
    server.route("/away", redirect(QStringLiteral("https://elsewhere.test/x?token=hush")));
    const QString closed = QString::number(testsupport::closedLocalPort());
    const QString urls[] = {
        QStringLiteral("https://bob:hush@127.0.0.1:%1/x.qvf?token=hush").arg(closed),
        QStringLiteral("http://bob:hush@127.0.0.1:%1/x.qvf").arg(closed),
        server.url("/gone") + QStringLiteral("?token=hush#hush"),
        server.url("/away?token=hush"),
        QStringLiteral("ftp://bob:hush@127.0.0.1/x"),
    };
    for (const QString &url : urls) {
        const HttpResponse r = get(url);
        EXPECT_FALSE(r.ok) << url.toStdString();
        EXPECT_FALSE(r.error.isEmpty()) << url.toStdString();
        EXPECT_FALSE(r.error.contains(QStringLiteral("hush"))) << r.error.toStdString();
    }
}

TEST(Http, UrlForLogKeepsPathsAndDropsUserAndQuery)
{
    EXPECT_EQ(platform::UrlForLog(QStringLiteral("https://bob:pw@example.test:8443/a/b.qvf?k=v#f")),
              QStringLiteral("https://example.test:8443/a/b.qvf"));
    EXPECT_EQ(platform::UrlForLog(QStringLiteral("/forms/a b?.qvf")),
              QStringLiteral("/forms/a b?.qvf"));
    EXPECT_EQ(platform::UrlForLog(QStringLiteral("帳票/請求書.csv")),
              QStringLiteral("帳票/請求書.csv"));
    EXPECT_FALSE(platform::UrlForLog(QStringLiteral("https://bob:pw@[::1")).contains(u"pw"));
}

TEST(Http, StopsAtTheSizeLimit)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/data", reply(200, patternBytes(100001)));
    HttpRequest request;
    request.url = server.url("/data");
    request.maxBytes = 100000;
    HttpResponse r = platform::httpGet(request);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.tooLarge);
    EXPECT_TRUE(r.body.isEmpty());

    request.maxBytes = 100001;
    r = platform::httpGet(request);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body.size(), 100001);
}

TEST(Http, HeadAsksForTheStatusOnly)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/page", reply(200, "body"));
    HttpRequest request;
    request.url = server.url("/page");
    request.headOnly = true;
    const HttpResponse r = platform::httpGet(request);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, QByteArray("HEAD"));
}

TEST(Http, GivesUpOnAServerThatStopsTalking)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("/hang", reply(200, "", LocalHttpServer::Kind::Hang));
    HttpRequest request;
    request.url = server.url("/hang");
    request.stallTimeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    const HttpResponse r = platform::httpGet(request);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_LT(timer.elapsed(), 10000);
}

// A TLS server with a certificate no authority signed must be refused: there
// is no way to switch verification off.
TEST(Http, RefusesAnUnverifiedCertificate)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (openssl.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "openssl or python3 not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess maker;
    maker.setStandardOutputFile(QProcess::nullDevice());
    maker.setStandardErrorFile(QProcess::nullDevice());
    maker.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                  QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                  QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0);

    const QString script = QStringLiteral(
        "import http.server, ssl, sys\n"
        "httpd = http.server.HTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)\n"
        "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
        "ctx.load_cert_chain(sys.argv[1], sys.argv[2])\n"
        "httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)\n"
        "print(httpd.server_address[1], flush=True)\n"
        "httpd.serve_forever()\n");
    QProcess server;
    server.setWorkingDirectory(dir.path());
    server.start(python, {QStringLiteral("-c"), script, cert, key});
    ASSERT_TRUE(server.waitForStarted(5000));
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const int port = server.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);

    const HttpResponse r = get(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    server.kill();
    server.waitForFinished(5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << r.error.toStdString();
}
