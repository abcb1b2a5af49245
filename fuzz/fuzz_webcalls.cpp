// A page's call as the web host receives it: the input is split at NUL bytes
// into a method name, its arguments and a page address (UTF-8). The rules for
// pages decide every call without crashing, oversized calls are errors
// whoever makes them, an untrusted page's home is only ever an address, every
// name an untrusted page may give is one that the control's own resolvers
// (ResolveFormPath for data, the engine's home-path rule for forms) read as
// an http(s) address under the page's home, and no local page outside the
// start folder is trusted.

#include "control/web/webcallpolicy.h"

#include "control/core/dispatch.h"
#include "engine/base/textfile.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QDir>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const QString name = QString::fromUtf8(parts.value(0));
    QVariantList arguments;
    for (qsizetype i = 1; i + 1 < parts.size(); ++i)
        arguments.append(QString::fromUtf8(parts.at(i)));
    const QString address = parts.size() > 1 ? QString::fromUtf8(parts.constLast()) : QString();

    bool oversized = name.size() > WebCallPolicy::kMaxNameLength
                     || arguments.size() > WebCallPolicy::kMaxArguments;
    for (const QVariant &argument : arguments)
        oversized = oversized || argument.toString().size() > WebCallPolicy::kMaxArgumentLength;
    const control::DispatchEntry *entry = control::FindMethod(name);
    const bool oneName = entry && entry->paramCount() == 1 && arguments.size() == 1
                         && entry->param(0) == control::ParamKind::Text;
    // No home, a local page's folder, a web page's folder.
    const QString homes[] = {QString(), QStringLiteral("/srv/pages"),
                             QStringLiteral("https://example.com/app/")};
    for (bool trusted : {false, true}) {
        for (const QString &home : homes) {
            const WebCallPolicy::Verdict verdict =
                WebCallPolicy(trusted, home).Check(name, arguments);
            if (oversized != !verdict.error.isEmpty())
                std::abort();
            // A trusted page is only ever bounded, never refused.
            if (trusted && verdict.error.isEmpty() && !verdict.allowed)
                std::abort();
            if (trusted || !oneName || !verdict.allowed || !verdict.error.isEmpty())
                continue;
            const QString given = arguments.at(0).toString();
            const QString method = QString::fromUtf16(entry->name);
            if (method == u"SetHomePath") {
                if (!WebCallPolicy::IsWebAddress(given))
                    std::abort();
                continue;
            }
            // Asked of the resolvers themselves: the data path and the form
            // path are both addresses, and a name that is not one itself lies
            // under the page's web home.
            QString folder, file;
            const std::optional<QString> withHome =
                home.isEmpty() ? std::nullopt : std::optional<QString>(home);
            if (ResolveFormPath(folder, file, given, withHome) != 1
                || !platform::isHttpUrl(folder + u'/' + file))
                std::abort();
            if (!platform::isHttpUrl(given) && !folder.startsWith(home.chopped(1)))
                std::abort();
            FormDocument doc;
            doc.header.m_strHomePath = home;
            QString resolved;
            ResolveHomePath(doc, resolved, given, {});
            if (!platform::isHttpUrl(resolved) || doc.header.m_bFromUrl != 1)
                std::abort();
        }
    }

    QString error;
    const std::optional<QUrl> origin = PageTrust::ParseOrigin(address, &error);
    if (!origin && error.isEmpty())
        std::abort();
    const PageTrust trust(QUrl::fromLocalFile(QStringLiteral("/srv/pages/start.html")),
                          origin ? QList<QUrl>{*origin} : QList<QUrl>{});
    const QUrl page(address);
    // Nothing outside the start folder is trusted as a local file: the path
    // compared cleaned (as the rule compares it), and a file: address with a
    // host (a network share) is never trusted.
    if (page.isLocalFile() && trust.IsTrusted(page)
        && (!page.host().isEmpty()
            || !QDir::cleanPath(page.toLocalFile()).startsWith(QStringLiteral("/srv/pages/"))))
        std::abort();
    return 0;
}
