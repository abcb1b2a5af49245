// A page-number format is typed by the user: whatever the check accepts must
// expand without reading past the numbers, and a refused format is never
// expanded. The input is UTF-16 text.

#include "engine/base/pagenumbercheck.h"
#include "engine/base/pagenumberformat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString format = QString::fromUtf16(reinterpret_cast<const char16_t *>(data),
                                              qsizetype(size / 2));
    if (!IsValidPageNumberFormat(format))
        return 0;
    if (CountPageNumberFields(format) > 2)
        std::abort();
    const QString sample = PageNumberSample(format);
    // Each field adds at most 64 characters of width for the two characters
    // "%d" it replaces; nothing else grows.
    if (sample.size() > format.size() + 2 * 64)
        std::abort();
    return 0;
}
