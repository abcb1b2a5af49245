/*
 * Fetches one URL with libcurl, which is loaded at run time. httpGet first checks the URL and the
 * credentials, then sets up one curl session and runs it once per address, following redirects
 * itself so that it can compare each target with the origin it started from. Body data flows from
 * curl through writeBody into a Sink on httpGet's stack, which fills either the response or the
 * caller's file and records why it stopped. Error texts pass URLs through UrlForLog.
 */
#include "platform/http.h"

#include "platform/sharedlibrary.h"

#include <QFileDevice>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

// libcurl, opened and initialised on the first fetch.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    QString error;  // why there is no libcurl; empty when loaded
};

// The function pointers may be used only when `error` is empty. httpGet checks that before
// anything else, and the helpers below rely on it.
const Curl &curl()
{
    // A static local is initialised once even when several threads fetch at the same time, so
    // curl_global_init runs a single time.
    static const Curl api = [] {
        Curl c;
        c.error = OpenSharedLibrary("libcurl.so.4",
                                    {{"curl_global_init", c.global_init},
                                     {"curl_easy_init", c.easy_init},
                                     {"curl_easy_setopt", c.easy_setopt},
                                     {"curl_easy_perform", c.easy_perform},
                                     {"curl_easy_getinfo", c.easy_getinfo},
                                     {"curl_easy_cleanup", c.easy_cleanup},
                                     {"curl_easy_strerror", c.easy_strerror},
                                     {"curl_free", c.free},
                                     {"curl_url", c.url},
                                     {"curl_url_set", c.url_set},
                                     {"curl_url_get", c.url_get},
                                     {"curl_url_cleanup", c.url_cleanup}});
        if (c.error.isEmpty())
            c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return api;
}

// What two URLs must share for a redirect between them to be followed, plus whether the URL itself
// carries a name or password.
struct Origin {
    QString scheme;
    QString host;
    QString port;
    bool hasUserInfo = false;
    bool valid = false;
};

// A part the URL lacks and a part that is empty both give an empty string. curl allocates the
// value, so it has to go back through curl_free.
QString urlPart(CURLU *u, CURLUPart part, unsigned flags = 0)
{
    char *value = nullptr;
    if (curl().url_get(u, part, &value, flags) != CURLUE_OK || !value)
        return QString();
    QString s = QString::fromUtf8(value);
    curl().free(value);
    return s;
}

Origin originOf(const QByteArray &url)
{
    Origin o;
    const Curl &c = curl();
    std::unique_ptr<CURLU, decltype(c.url_cleanup)> u(c.url(), c.url_cleanup);
    // With no flags curl does not guess a scheme, so an address without one fails here and the
    // result stays invalid.
    if (!u || c.url_set(u.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK)
        return o;
    o.scheme = urlPart(u.get(), CURLUPART_SCHEME).toLower();
    o.host = urlPart(u.get(), CURLUPART_HOST).toLower();
    // Fills in the scheme's own port when the URL names none, so that an https address without a
    // port and one with :443 compare as equal.
    o.port = urlPart(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    o.hasUserInfo = !urlPart(u.get(), CURLUPART_USER).isEmpty()
        || !urlPart(u.get(), CURLUPART_PASSWORD).isEmpty();
    o.valid = (o.scheme == QLatin1String("http") || o.scheme == QLatin1String("https"))
        && !o.host.isEmpty();
    return o;
}

struct Sink {
    QByteArray *body = nullptr;
    QFileDevice *file = nullptr;  // takes the body instead, when set
    qint64 written = 0;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    bool fileFailed = false;

    // A new answer (the first, or one after a redirect) starts the body over.
    bool restart()
    {
        // The count goes back to zero too, so maxBytes applies to each answer and not to the sum
        // over redirects. False means the file could not be emptied, and httpGet then stops before
        // sending the request.
        written = 0;
        body->clear();
        return !file || (file->seek(0) && file->resize(0));
    }
};

// curl calls this for each piece of the body, and any return value other than the piece's size
// ends the transfer. The limit is tested before storing: with maxBytes 100 and 90 written, a piece
// of 10 is taken and a piece of 11 is refused whole.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    if (sink->maxBytes > 0 && sink->written + qint64(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    if (sink->file) {
        if (sink->file->write(data, qint64(n)) != qint64(n)) {
            sink->fileFailed = true;
            return 0;
        }
    } else {
        sink->body->append(data, qsizetype(n));
    }
    sink->written += qint64(n);
    return n;
}

// A proxy cannot reach this machine's loopback addresses, so they always go direct.
QByteArray noProxyList()
{
    // The option this feeds replaces what curl would read from the environment, so the user's own
    // exceptions have to be carried over here. The lower-case variable wins when both are set.
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty())
        list = qgetenv("NO_PROXY");
    if (!list.isEmpty())
        list += ',';
    return list + "localhost,127.0.0.1,::1";
}

} // namespace

QString UrlForLog(const QString &url)
{
    if (!url.contains(QLatin1String("://")))
        return url;  // a local path is shown as it is
    const QUrl parsed(url);
    // The text is not echoed, because the parts to hide cannot be located in an address that does
    // not parse.
    if (!parsed.isValid())
        return QStringLiteral("(invalid address)");
    return parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

// Each failure returns with `ok` false and `error` set. `status` may still hold the server's
// answer, for example 200 when the body was too large.
HttpResponse httpGet(const HttpRequest &request)
{
    HttpResponse r;
    const Curl &c = curl();
    if (!c.error.isEmpty()) {
        r.error = c.error;
        return r;
    }

    QByteArray url = request.url.toUtf8();
    // Stays the origin of the first URL for the whole call, while `url` moves on with each
    // redirect.
    const Origin origin = originOf(url);
    if (!origin.valid) {
        r.error = QStringLiteral("Not an http or https URL: %1").arg(UrlForLog(request.url));
        return r;
    }
    const bool hasCredentials = !request.user.isEmpty() || !request.password.isEmpty();
    // Covers credentials given in the request and those written into the URL, and refuses before
    // any connection is made.
    if (origin.scheme == QLatin1String("http") && (hasCredentials || origin.hasUserInfo)) {
        r.error = QStringLiteral("Credentials are not sent over plain http: %1")
                      .arg(UrlForLog(request.url));
        return r;
    }

    std::unique_ptr<CURL, decltype(c.easy_cleanup)> session(c.easy_init(), c.easy_cleanup);
    if (!session) {
        r.error = QStringLiteral("Could not start an http session");
        return r;
    }
    CURL *h = session.get();
    char errorBuffer[CURL_ERROR_SIZE];
    const QByteArray noProxy = noProxyList();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    // curl keeps pointers to this sink and to errorBuffer, so both must outlive every transfer of
    // the loop.
    Sink sink;
    sink.body = &r.body;
    sink.file = request.bodyFile;
    sink.maxBytes = request.maxBytes;

    c.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked below
    c.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(h, CURLOPT_NOPROXY, noProxy.constData());
    c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(request.connectTimeoutSeconds));
    // Gives up when the speed stays below 1 byte per second for the given number of seconds.
    if (request.stallTimeoutSeconds > 0) {
        c.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        c.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(request.stallTimeoutSeconds));
    }
    c.easy_setopt(h, CURLOPT_TIMEOUT, long(request.totalTimeoutSeconds));
    c.easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    c.easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    c.easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (request.headOnly)
        c.easy_setopt(h, CURLOPT_NOBODY, 1L);

    // One pass per address. The session is reused, so curl can keep the connection open between
    // hops.
    for (int hop = 0;; ++hop) {
        const Origin here = originOf(url);
        // Scheme changes are refused, so credentials only ever travel over https.
        if (here.scheme == QLatin1String("https") && hasCredentials) {
            c.easy_setopt(h, CURLOPT_USERNAME, user.constData());
            c.easy_setopt(h, CURLOPT_PASSWORD, password.constData());
            c.easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
        c.easy_setopt(h, CURLOPT_URL, url.constData());
        if (!sink.restart()) {
            r.error = QStringLiteral("Cannot write the download of %1: %2")
                          .arg(UrlForLog(request.url), sink.file->errorString());
            return r;
        }
        // curl may leave the buffer untouched on some errors, so it is cleared to avoid showing an
        // earlier hop's text or stack garbage.
        errorBuffer[0] = '\0';
        const CURLcode rc = c.easy_perform(h);
        long status = 0;
        c.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        r.status = int(status);
        r.finalUrl = QString::fromUtf8(url);
        if (rc != CURLE_OK) {
            r.tooLarge = sink.tooLarge;
            // A stop made by writeBody reaches this point as curl's general write error; the
            // sink's flags give the real reason.
            if (sink.fileFailed) {
                r.error = QStringLiteral("Cannot write the download of %1: %2")
                              .arg(UrlForLog(request.url), sink.file->errorString());
            } else if (sink.tooLarge) {
                r.error = QStringLiteral("%1 is larger than %2 bytes")
                              .arg(UrlForLog(request.url))
                              .arg(request.maxBytes);
            } else {
                QString detail = QString::fromUtf8(errorBuffer);
                if (detail.isEmpty())
                    detail = QString::fromUtf8(c.easy_strerror(rc));
                r.error = QStringLiteral("Could not read %1: %2")
                              .arg(UrlForLog(QString::fromUtf8(url)), detail);
            }
            r.body.clear();
            return r;
        }
        if (status >= 300 && status < 400) {
            char *location = nullptr;
            // curl has already turned a relative Location into a full URL. The string belongs to
            // the session, so it is copied before the next transfer. A 3xx without a target, such
            // as 304, ends as an error.
            c.easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
            if (!location) {
                r.error = QStringLiteral("%1 answered %2 without a new location")
                              .arg(UrlForLog(QString::fromUtf8(url)))
                              .arg(status);
                r.body.clear();
                return r;
            }
            const QByteArray next(location);
            const Origin there = originOf(next);
            if (!there.valid || there.scheme != origin.scheme || there.host != origin.host
                || there.port != origin.port) {
                r.error = QStringLiteral("Redirect to another site refused: %1 -> %2")
                              .arg(UrlForLog(QString::fromUtf8(url)),
                                   UrlForLog(QString::fromUtf8(next)));
                r.body.clear();
                return r;
            }
            // With maxRedirects 10, hops 0 to 9 may each lead on and the eleventh redirect fails;
            // with 0 the first one does.
            if (hop >= request.maxRedirects) {
                r.error =
                    QStringLiteral("Too many redirects from %1").arg(UrlForLog(request.url));
                r.body.clear();
                return r;
            }
            url = next;
            continue;
        }
        if (status < 200 || status >= 300) {
            r.error = QStringLiteral("%1 answered with HTTP status %2")
                          .arg(UrlForLog(QString::fromUtf8(url)))
                          .arg(status);
            r.body.clear();
            return r;
        }
        r.ok = true;
        return r;
    }
}

} // namespace platform
