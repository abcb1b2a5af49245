#include "designer/app/savepath.h"

#include "designer/app/startpaths.h"

namespace designer {

QString FormSavePath(const QString &path)
{
    // Only the two spellings the designer writes count as the extension:
    // "invoice.Qvf" is a name of its own and gains one.
    if (path.size() > 4 && (path.endsWith(QLatin1StringView(".qvf"))
                            || path.endsWith(QLatin1StringView(".QVF"))))
        return path;
    return path + QStringLiteral(".qvf");
}

QString FormTitle(const QString &path)
{
    // Windows paths from old forms use either separator.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(slash + 1);
    if (HasExtension(name, QLatin1StringView(".qvf")))
        name.chop(4);
    return name;
}

} // namespace designer
