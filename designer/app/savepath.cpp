#include "designer/app/savepath.h"

#include "designer/app/startpaths.h"

namespace designer {

QString FormSavePath(const QString &path)
{
    if (HasExtension(path, QLatin1StringView(".qvf")))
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
