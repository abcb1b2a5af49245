/*
 * Turns a local path or a URL into package entries by handing either the path or the downloaded
 * bytes to the Excel output's zip reader. Both branches end in a helper that logs the filled list
 * and passes the reader's result through. A URL that is refused or not fetched returns before the
 * reader runs.
 */
#include "control/core/templatepackage.h"

#include "control/core/imagefetcher.h"
#include "engine/base/tracelog.h"
#include "platform/paths.h"

namespace control {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The trace names entries and their sizes; their contents stay out of logs.
int traced(int result, const std::vector<FileInfo> &entries)
{
    // Sizes are in bytes: text is encoded back to UTF-8 to be counted, work done only while
    // tracing is on.
    if (IsTraceLogEnabled()) {
        for (const FileInfo &e : entries) {
            WriteDebugLogLine(QStringLiteral("entry=%1 size=%2")
                                  .arg(e.name)
                                  .arg(e.binary ? e.data.size() : e.text.toUtf8().size()));
        }
        WriteDebugLogLine(QStringLiteral("entries=%1 result=%2").arg(entries.size()).arg(result));
    }
    return result;
}

} // namespace

int ReadTemplatePackage(const QString &path, std::vector<FileInfo> &entries,
                        ImageFetcher *fetcher, bool allowPlainHttp, QString *error)
{
    entries.clear();
    // The trace names a URL without its user information and query.
    if (IsTraceLogEnabled())
        WriteDebugLogLine(QStringLiteral("5 path=%1 ").arg(
            platform::isHttpUrl(path) ? UrlForLog(path) : path));
    if (!platform::isHttpUrl(path))
        return traced(output::excel::ReadZipFile(path, entries, error), entries);
    QByteArray body;
    QString why;
    const QString refusal = UrlRefusal(path, allowPlainHttp);
    // The order matters: a refused URL is never fetched, and a null fetcher is not called.
    if (!refusal.isEmpty()
        || !fetcher || !fetcher->fetch(path, output::excel::kMaxZipFileBytes, &body, &why)) {
        setError(error, refusal.isEmpty() ? why : refusal);
        return -2;
    }
    return traced(output::excel::ReadZipEntries(body, entries, error), entries);
}

} // namespace control
