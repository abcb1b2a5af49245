// Packed containers from outside: any bytes opened as a packed form must be
// unpacked whole or refused, within the unpacked limit, and its lines read.

#include "engine/base/packedform.h"
#include "engine/base/textfile.h"
#include "fuzzinput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray text;
    ReadZipEntryToGlobal(bytes, text, QString());

    const QString path = WriteFuzzInput(data, size, QStringLiteral("fuzz.qvf"));
    if (path.isEmpty())
        return 0;
    CTextFile file;
    if (file.Open(path, "r", CTextFile::kOptionPacked + CTextFile::kCodeAutoData)) {
        QString line;
        while (file.ReadLine(line)) {
        }
    }
    return 0;
}
