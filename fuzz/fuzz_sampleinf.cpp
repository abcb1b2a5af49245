// Test-data descriptions (".inf") from a form's TestData folder: any bytes
// give twenty numbers.

#include "output/docs/samplesource.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const samplesource::InfValues values = samplesource::parseInfValues(bytes);
    (void)values;
    return 0;
}
