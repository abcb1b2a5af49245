// The font-folder scan reads a face's head, OS/2, post and name tables
// itself: any bytes, as a plain file or any face of a collection, give a face
// or a refusal, never a read outside the bytes.

#include "engine/device/fontanalyze.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that a read past them is caught.
    const std::vector<uchar> bytes(data, data + size);
    for (int index : {-1, 0, 1, 7}) {
        FONTFACE face;
        if (ReadFaceTables(bytes.data(), qint64(bytes.size()), index, &face)
            && (face.unitsPerEm < 16 || face.unitsPerEm > 16384))
            __builtin_trap();
    }
    return 0;
}
