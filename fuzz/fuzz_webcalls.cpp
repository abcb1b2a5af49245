// A page's call as the web host receives it: the input is split at NUL bytes
// into a method name, its arguments and a page address (UTF-8). The rules for
// pages decide every call without crashing, oversized calls are errors
// whoever makes them, an untrusted page never names a local file or home, and
// no local page outside the start folder is trusted.

#include "control/web/webcallpolicy.h"

#include "control/core/dispatch.h"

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
    for (bool trusted : {false, true}) {
        for (bool webHome : {false, true}) {
            const WebCallPolicy::Verdict verdict =
                WebCallPolicy(trusted, webHome).Check(name, arguments);
            if (oversized != !verdict.error.isEmpty())
                std::abort();
            // A trusted page is only ever bounded, never refused.
            if (trusted && verdict.error.isEmpty() && !verdict.allowed)
                std::abort();
            if (trusted || !oneName || !verdict.allowed || !verdict.error.isEmpty())
                continue;
            // An untrusted page's names are addresses, or relative names
            // under its own web home; its home is only ever an address.
            const QString given = arguments.at(0).toString();
            if (WebCallPolicy::IsWebAddress(given))
                continue;
            const QString method = QString::fromUtf16(entry->name);
            const QString t = given.trimmed();
            if (method == u"SetHomePath" || !webHome || t.startsWith(u'/')
                || t.startsWith(u'\\') || t.startsWith(u'~')
                || t.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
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
