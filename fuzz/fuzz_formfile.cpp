// Form files from outside: any bytes read as a form must give a clean result.

#include "engine/run/showctrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.qvf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    static FunctionDiagnostics discard(nullptr);
    CShowCtrl engine;
    engine.m_pDiagnostics = &discard;
    engine.ReadFormFile(path, nullptr, 1);
    return 0;
}
