#pragma once
// Helpers shared by the fuzz targets: the input written to a private file,
// for readers that take a path.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Writes the bytes to `name` in a folder private to this process; returns
// its path, or an empty text when it could not be written.
inline QString WriteFuzzInput(const std::uint8_t *data, std::size_t size, const QString &name)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (size)
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    return path;
}
