#pragma once
// Reading http and https URLs. Certificates and host names are always
// verified (no option turns that off), credentials are never sent over plain
// http, and a redirect may only stay on the same scheme, host and port.
// A read either delivers the whole body or fails with a text saying why.

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace platform {

struct HttpRequest {
    QString url;
    // Sent only over https; with plain http the request is refused.
    QString user;
    QString password;
    bool headOnly = false;             // ask for the status only (HEAD)
    int connectTimeoutSeconds = 30;
    int stallTimeoutSeconds = 60;      // fail when nothing arrives for this long
    int totalTimeoutSeconds = 0;       // 0: no limit on the whole transfer
    qint64 maxBytes = 0;               // 0: no limit; a longer body fails
    int maxRedirects = 10;
    // When set, the body is written into this open file (emptied first) as
    // it arrives, instead of being held in HttpResponse::body: a large
    // download then costs disk, not memory.
    QFileDevice *bodyFile = nullptr;
};

struct HttpResponse {
    bool ok = false;        // whole body received and status 2xx
    int status = 0;         // last HTTP status, 0 when none arrived
    bool tooLarge = false;  // the body passed maxBytes
    QByteArray body;        // empty unless ok, and always when written to bodyFile
    QString finalUrl;       // after same-origin redirects
    QString error;          // why not ok, readable by a user
};

HttpResponse httpGet(const HttpRequest &request);

// The URL as messages and trace lines may show it: without user
// information (a password), query and fragment. Every text that names a URL
// read from outside goes through this; a local path comes back unchanged.
QString UrlForLog(const QString &url);

} // namespace platform
