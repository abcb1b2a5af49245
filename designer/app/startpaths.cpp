/*
 * Sorts the designer's arguments into a form path, a data path or an error, the first argument's
 * ending deciding which.
 */
#include "designer/app/startpaths.h"

namespace designer {

bool HasExtension(const QString &name, QLatin1StringView extension)
{
    // The size test is strict, so a bare ".qvf" does not count as a form.
    return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
}

StartPaths ParseStartArguments(const QStringList &arguments)
{
    StartPaths paths;
    if (arguments.isEmpty())
        return paths;
    // Arguments past the second are measured too, though no path is taken from them.
    for (const QString &argument : arguments) {
        if (argument.size() > kMaxStartPathLength) {
            paths.error = QStringLiteral("a path on the command line is longer than %1 characters")
                              .arg(kMaxStartPathLength);
            return paths;
        }
    }
    const QString &first = arguments.first();
    if (HasExtension(first, QLatin1StringView(".qvf"))) {
        paths.form = first;
        if (arguments.size() > 1)
            paths.data = arguments.at(1);
    } else if (HasExtension(first, QLatin1StringView(".csv"))) {
        paths.data = first;
    }
    return paths;
}

} // namespace designer
