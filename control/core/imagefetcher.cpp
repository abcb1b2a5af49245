/*
 * Fetches one body by URL and hands it on only after checks on the address, the size and, for a
 * path ending in ".bmp", the content. FetchImageBytes runs the steps in order: UrlRefusal judges
 * the text before a request goes out, the given ImageFetcher loads the body, and Gunzip unpacks a
 * compressed bitmap. The size limit applies twice, to the body as received and to its unpacked
 * form. Messages worded here show an address only through UrlForLog.
 */
#include "control/core/imagefetcher.h"

#include "platform/http.h"
#include "platform/paths.h"

#include <QUrl>

#include <zlib.h>

namespace {

class HttpFetcher : public ImageFetcher {
public:
    bool fetch(const QString &url, qint64 maxBytes, QByteArray *body, QString *error) override
    {
        platform::HttpRequest request;
        request.url = url;
        request.maxBytes = maxBytes;
        request.connectTimeoutSeconds = 20;
        request.stallTimeoutSeconds = 30;
        request.totalTimeoutSeconds = 120;
        platform::HttpResponse response = platform::httpGet(request);
        // On failure *body keeps what it held; `error` may be null.
        if (!response.ok) {
            if (error)
                *error = response.error;
            return false;
        }
        *body = std::move(response.body);
        return true;
    }
};

bool endsWithBmp(const QString &url)
{
    // Only the path counts: "a.bmp?v=2" names a bitmap, "a.png?f=x.bmp" does not.
    QString path = QUrl(url).path();
    return path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<ImageFetcher> MakeHttpFetcher()
{
    return std::make_shared<HttpFetcher>();
}

namespace control {

QString UrlRefusal(const QString &url, bool allowPlainHttp)
{
    // Length comes first, and its message gives just the count, so an overlong text is neither
    // parsed nor shown: 511 characters pass, 512 are refused.
    if (url.size() >= kMaxUrlLength)
        return QStringLiteral("URL of %1 characters is too long (at most %2)")
            .arg(url.size()).arg(kMaxUrlLength - 1);
    if (!platform::isHttpUrl(url))
        return QStringLiteral("only http and https addresses are read: %1").arg(UrlForLog(url));
    if (!allowPlainHttp && url.startsWith(QStringLiteral("http:"), Qt::CaseInsensitive))
        return QStringLiteral("plain http is not allowed by this host: %1").arg(UrlForLog(url));
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("not a valid address: %1").arg(UrlForLog(url));
    return QString();
}

bool Gunzip(const QByteArray &in, qint64 maxBytes, QByteArray *out)
{
    z_stream stream{};
    // 16 added to the window bits makes zlib take the gzip wrapper only; zlib-wrapped or raw
    // deflate data fail.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    out->clear();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    stream.avail_in = uInt(in.size());
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        out->append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Tested after each chunk, so a small input that unpacks hugely is given up at most 65536
        // bytes past the limit.
        if (out->size() > maxBytes) {
            result = Z_MEM_ERROR;
            break;
        }
        // A full chunk may leave output pending inside zlib with no input left, so only a chunk
        // with room to spare proves the data cut short.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            result = Z_DATA_ERROR;  // truncated
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        out->clear();
        return false;
    }
    return true;
}

bool FetchImageBytes(ImageFetcher &fetcher, const QString &url, bool allowPlainHttp,
                     QByteArray *bytes, QString *error)
{
    bytes->clear();
    const QString refusal = UrlRefusal(url, allowPlainHttp);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QByteArray body;
    if (!fetcher.fetch(url, kMaxUrlBodyBytes, &body, error))
        return false;
    if (endsWithBmp(url)) {
        // The gzip signature is looked for under ".bmp" names only; other bodies pass on as
        // received.
        if (body.startsWith("\x1f\x8b")) {
            QByteArray inflated;
            if (!Gunzip(body, kMaxUrlBodyBytes, &inflated)) {
                if (error)
                    *error = QStringLiteral("damaged gzip body: %1").arg(UrlForLog(url));
                return false;
            }
            body = std::move(inflated);
        }
        // A bitmap's header must be there in the bytes that arrived.
        if (body.size() < 14 || !body.startsWith("BM")) {
            if (error)
                *error = QStringLiteral("no bitmap: %1").arg(UrlForLog(url));
            return false;
        }
    }
    if (body.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty body: %1").arg(UrlForLog(url));
        return false;
    }
    *bytes = std::move(body);
    return true;
}

} // namespace control
