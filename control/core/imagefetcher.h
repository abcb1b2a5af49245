#pragma once
// Images and templates named by http(s) URLs. URLs come from forms and data
// files, that is from outside: only http and https, under 512 characters,
// plain http only where the host allows it, bodies read to their end under a
// size limit and with time limits (the one libcurl transport of platform/).

#include "platform/http.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class ImageFetcher {
public:
    virtual ~ImageFetcher() = default;
    // The whole body of `url`, at most `maxBytes`; false with *error set.
    virtual bool fetch(const QString &url, qint64 maxBytes, QByteArray *body,
                       QString *error) = 0;
};

// The libcurl transport (verified TLS, same-site redirects, time limits).
std::shared_ptr<ImageFetcher> MakeHttpFetcher();

namespace control {

// URLs of this many characters or more are never fetched.
inline constexpr int kMaxUrlLength = 512;
// Largest body taken for one image or template.
inline constexpr qint64 kMaxUrlBodyBytes = qint64(64) << 20;

// Why `url` may not be fetched, or an empty text.
QString UrlRefusal(const QString &url, bool allowPlainHttp);

// Reads one image URL for the engine's image cache: the checks above, then a
// gzip-compressed ".bmp" body is inflated (bounded) and a ".bmp" must begin
// "BM". False when nothing usable arrived.
bool FetchImageBytes(ImageFetcher &fetcher, const QString &url, bool allowPlainHttp,
                     QByteArray *bytes, QString *error = nullptr);

// Inflates gzip data whole; false when damaged or larger than `maxBytes`.
bool Gunzip(const QByteArray &in, qint64 maxBytes, QByteArray *out);

// The URL as messages and the trace log may show it: no user information,
// no query (one rule for the whole system).
using platform::UrlForLog;

} // namespace control
