// An embedded face is cut from the font file fontconfig chose: any bytes,
// as any face of a collection, give a cut face or a one-line refusal, never
// a read outside the bytes.

#include "platform/fontsubset.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that a read past them is caught.
    const std::vector<char> bytes(data, data + size);
    static const std::vector<QByteArray> kTables{"cmap", "glyf", "head", "hhea", "hmtx",
                                                 "loca", "maxp"};
    for (int index : {-1, 0, 1}) {
        QString error;
        const QByteArray cut = platform::SubsetTrueTypeFace(
            QByteArrayView(bytes.data(), qsizetype(bytes.size())), index, {0, 1, 3, 70000},
            {U'A', U'あ', 0x10FFFF}, kTables, &error);
        if (cut.isEmpty() == error.isEmpty() || error.contains(u'\n'))
            __builtin_trap();
    }
    return 0;
}
