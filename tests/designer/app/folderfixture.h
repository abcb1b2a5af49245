#pragma once
// A work folder in a temporary folder, with the desktop's trash beside it
// (a data folder of its own for the test), files made by their relative
// paths and the folder read back as a sorted list.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace foldertest {

struct WorkFolder {
    WorkFolder()
    {
        oldDataHome = qgetenv("XDG_DATA_HOME");
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        QDir().mkpath(path());
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
    }
    ~WorkFolder()
    {
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", oldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString path() const { return dir.filePath(QStringLiteral("work")); }
    QString file(const QString &relative) const { return path() + u'/' + relative; }
    void touch(const QString &relative, const QByteArray &bytes = QByteArray("x")) const
    {
        const QString full = file(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    void touchAll(const QStringList &files) const
    {
        for (const QString &f : files)
            touch(f, f.toUtf8());
    }
    QByteArray read(const QString &relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file below the work folder, relative and sorted.
    QStringList files() const { return below(path()); }
    // The file names in the trash.
    QStringList trashed() const
    {
        QStringList names;
        for (const QString &f : below(dir.filePath(QStringLiteral("data/Trash/files"))))
            names << f;
        return names;
    }
    static QStringList below(const QString &root)
    {
        QStringList list;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            list << QDir(root).relativeFilePath(it.next());
        std::sort(list.begin(), list.end());
        return list;
    }

    QTemporaryDir dir;
    QByteArray oldDataHome;
    bool hadDataHome = false;
};

// A list of names written with blanks between them, sorted.
inline QStringList Split(const char *text)
{
    QStringList list = QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
    std::sort(list.begin(), list.end());
    return list;
}

// The list as one line, for readable failures.
inline std::string Line(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list.join(u' ').toStdString();
}

} // namespace foldertest
