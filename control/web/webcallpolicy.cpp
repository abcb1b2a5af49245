#include "control/web/webcallpolicy.h"

#include "control/core/dispatch.h"
#include "engine/base/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFileOutputDevice(const QString &name)
{
    return name.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0
           || name.compare(QStringLiteral("EXCEL"), Qt::CaseInsensitive) == 0;
}

// A name that reaches the local file system rather than the page's server:
// absolute paths, file: addresses and Windows names (the latter are not found
// anyway, refusing them keeps the rule simple to state).
bool isLocalName(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'/') || t.startsWith(u'\\') || t.startsWith(u'~'))
        return true;
    if (t.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return true;
    return t.size() >= 2 && t.at(1) == u':' && t.at(0).isLetter();
}

bool startsWithWebScheme(const QString &text)
{
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
           || text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

int defaultPort(const QString &scheme)
{
    return scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
}

} // namespace

namespace {

// A local file's path as the trust rule compares it: canonical where the file
// exists (links resolved), else absolute and cleaned.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString asFolder(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool isLocalPage(const QUrl &page)
{
    return page.isLocalFile() && page.host().isEmpty();
}

} // namespace

PageTrust::PageTrust(const QUrl &startPage, const QList<QUrl> &origins) : m_origins(origins)
{
    if (!isLocalPage(startPage))
        return;
    const QString given = startPage.toLocalFile();
    // The folder the user named, and the one a linked start page lies in:
    // pages are compared canonical, so both folders are too.
    m_startFolders.append(asFolder(comparablePath(QFileInfo(given).absolutePath())));
    const QString target = QFileInfo(comparablePath(given)).absolutePath();
    const QString targetFolder = asFolder(comparablePath(target));
    if (!m_startFolders.contains(targetFolder))
        m_startFolders.append(targetFolder);
}

bool PageTrust::IsTrusted(const QUrl &page) const
{
    if (page.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) == 0) {
        if (!isLocalPage(page))
            return false;
        // Canonical: a link inside the folder does not lead out of it unseen.
        const QString path = comparablePath(page.toLocalFile());
        for (const QString &folder : m_startFolders) {
            if (path.startsWith(folder))
                return true;
        }
        return false;
    }
    const QString scheme = page.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    for (const QUrl &origin : m_origins) {
        if (origin.scheme() == scheme
            && origin.host().compare(page.host(), Qt::CaseInsensitive) == 0
            && origin.port(defaultPort(scheme)) == page.port(defaultPort(scheme)))
            return true;
    }
    return false;
}

bool WebCallPolicy::IsWebAddress(const QString &text)
{
    const QString t = text.trimmed();
    if (!startsWithWebScheme(t))
        return false;
    const QUrl url(t);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<QUrl> PageTrust::ParseOrigin(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        *error = QStringLiteral("--trust %1: not an http(s) origin such as "
                                "https://example.com").arg(text);
        return std::nullopt;
    }
    if ((!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty()) {
        *error = QStringLiteral("--trust %1: an origin has no path, query or user").arg(text);
        return std::nullopt;
    }
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    origin.setPort(url.port(defaultPort(scheme)));
    return origin;
}

WebCallPolicy::Verdict WebCallPolicy::Check(const QString &name,
                                            const QVariantList &arguments) const
{
    Verdict verdict;
    if (name.size() > kMaxNameLength) {
        verdict.allowed = false;
        verdict.error = QStringLiteral("a method name is at most %1 characters")
                            .arg(kMaxNameLength);
        return verdict;
    }
    if (arguments.size() > kMaxArguments) {
        verdict.allowed = false;
        verdict.error = QStringLiteral("%1: at most %2 arguments").arg(name).arg(kMaxArguments);
        return verdict;
    }
    for (const QVariant &argument : arguments) {
        if (argument.toString().size() > kMaxArgumentLength) {
            verdict.allowed = false;
            verdict.error = QStringLiteral("%1: an argument is at most %2 characters")
                                .arg(name).arg(kMaxArgumentLength);
            return verdict;
        }
    }
    const control::DispatchEntry *entry = control::FindMethod(name);
    // Unknown names and wrong counts are the control's to report.
    if (m_trusted || !entry || arguments.size() != entry->paramCount())
        return verdict;

    const auto refuse = [&](const QString &reason) {
        verdict.allowed = false;
        verdict.reason = reason;
        if (entry->result == control::ResultKind::Bool)
            verdict.result = false;
        return verdict;
    };
    const auto text = [&](int i) { return arguments.at(i).toString(); };
    const QString method = QString::fromUtf16(entry->name);
    if (method == u"setCommand") {
        const QString operation = text(0), property = text(1);
        if (operation == u"printer" && property == u"DeviceName" && isFileOutputDevice(text(3)))
            return refuse(QStringLiteral("an untrusted page cannot write files"));
        if (operation == u"excel" && property == u"path")
            return refuse(QStringLiteral("an untrusted page cannot write files"));
        if (operation == u"process" && property == u"ShutDown")
            return refuse(QStringLiteral("an untrusted page cannot close the host"));
        return verdict;
    }
    if (method == u"printReport") {
        qint16 mode = 0;
        if (!control::ToShort(arguments.at(0), &mode))
            return verdict;
        // The preview, "no output", and printing through the print dialog
        // (the control asks with it for 1 and 2 on an untrusted page); the
        // modes that write files without the user's say are refused.
        if (mode != 0 && mode != 3 && mode != -1 && mode != 1 && mode != 2)
            return refuse(QStringLiteral("an untrusted page cannot print or write files"));
        return verdict;
    }
    if (entry->paramCount() == 1 && entry->param(0) == control::ParamKind::Text) {
        const QString name = text(0);
        // The home is where relative names are read from: for an untrusted
        // page only a web address, so that "../x" never walks the host's disk.
        if (method == u"SetHomePath") {
            if (IsWebAddress(name))
                return verdict;
            return refuse(QStringLiteral("an untrusted page's home can only be an http(s) "
                                         "address"));
        }
        // Whatever the name looks like, the control's resolver decides where
        // it is read from; a name that looks local is refused all the same.
        if (isLocalName(name) || !ResolvesToWeb(name, m_home))
            return refuse(QStringLiteral("an untrusted page cannot read local files"));
    }
    return verdict;
}

bool WebCallPolicy::ResolvesToWeb(const QString &name, const QString &home)
{
    QString folder, file;
    return ResolveFormPath(folder, file, name,
                           home.isEmpty() ? std::nullopt : std::optional<QString>(home))
        == 1;
}
