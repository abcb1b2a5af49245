// A page's call as the web host receives it: the input is split at NUL bytes
// into a method name, its arguments and a page address (UTF-8). The rules for
// pages decide every call without crashing, and oversized calls are errors
// whoever makes them.

#include "control/web/webcallpolicy.h"

#include <QByteArray>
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
    for (bool trusted : {false, true}) {
        const WebCallPolicy::Verdict verdict = WebCallPolicy(trusted).Check(name, arguments);
        if (oversized != !verdict.error.isEmpty())
            std::abort();
        // A trusted page is only ever bounded, never refused.
        if (trusted && verdict.error.isEmpty() && !verdict.allowed)
            std::abort();
    }

    QString error;
    const std::optional<QUrl> origin = PageTrust::ParseOrigin(address, &error);
    if (!origin && error.isEmpty())
        std::abort();
    const PageTrust trust(QUrl::fromLocalFile(QStringLiteral("/srv/pages/start.html")),
                          origin ? QList<QUrl>{*origin} : QList<QUrl>{});
    const QUrl page(address);
    trust.IsTrusted(page);
    // Nothing outside the start folder is trusted as a local file.
    if (page.isLocalFile() && trust.IsTrusted(page)
        && !page.toLocalFile().startsWith(QStringLiteral("/srv/pages/")))
        std::abort();
    return 0;
}
