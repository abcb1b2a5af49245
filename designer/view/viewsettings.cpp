#include "designer/view/viewsettings.h"

#include "engine/base/formgrammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace designer {

ViewSettings ParseViewSettings(const QByteArray &text, ViewSettings base)
{
    base.gridColour = -1;
    base.gridStyle = 0;
    base.dropBinding = 0;
    const QStringList lines = QString::fromLocal8Bit(text).split(u'\n');
    // A file ending in a line break has no further line after it.
    const qsizetype count = lines.size() - (text.endsWith('\n') ? 1 : 0);
    auto pair = [](QStringView line, int *first, int *second) {
        const qsizetype comma = line.indexOf(u',');
        *first = formfile::parseInt(comma < 0 ? line : line.left(comma));
        *second = comma < 0 ? 0 : formfile::parseInt(line.mid(comma + 1));
    };
    for (qsizetype n = 0; n < std::min<qsizetype>(count, 5); ++n) {
        const QStringView line = QStringView(lines[n]).left(kViewSettingsLineLength);
        switch (n) {
        case 0: pair(line, &base.rulersFromPaperEdge, &base.printerAreaFrame); break;
        case 1: pair(line, &base.bindingHoles, &base.bindingHoleEdge); break;
        case 2: base.gridColour = formfile::parseInt(line); break;
        case 3: base.gridStyle = formfile::parseInt(line); break;
        case 4: base.dropBinding = formfile::parseInt(line); break;
        default: break;
        }
    }
    return base;
}

QByteArray FormatViewSettings(const ViewSettings &s)
{
    return QStringLiteral("%1,%2\n%3,%4\n%5,\n%6,\n%7\n")
        .arg(s.rulersFromPaperEdge)
        .arg(s.printerAreaFrame)
        .arg(s.bindingHoles)
        .arg(s.bindingHoleEdge)
        .arg(s.gridColour)
        .arg(s.gridStyle)
        .arg(s.dropBinding)
        .toLatin1();
}

QString ViewSettingsWritePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QLatin1String(kViewSettingsFile));
}

QStringList ViewSettingsReadPaths()
{
    return {ViewSettingsWritePath(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kViewSettingsFile))};
}

ViewSettings ReadViewSettings(QString *warning)
{
    for (const QString &path : ViewSettingsReadPaths()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (file.size() > kViewSettingsMaxBytes) {
            if (warning)
                *warning = path + QStringLiteral(": larger than %1 bytes, not read")
                                      .arg(kViewSettingsMaxBytes);
            continue;
        }
        return ParseViewSettings(file.read(kViewSettingsMaxBytes));
    }
    return ViewSettings{};
}

bool WriteViewSettings(const ViewSettings &settings, QString *error)
{
    const QString path = ViewSettingsWritePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FormatViewSettings(settings)) < 0
        || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": not written: ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace designer
