// Images from outside (image lists, data, macros, "@TemplateFile"): any bytes
// given to a decoder must decode within the limits or be refused. The first
// byte picks the decoder, as the file name's extension picks it; the rest is
// the file.

#include "engine/image/imageload.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    imageload::DecodedImage image;
    int transparent = 0;
    switch (data[0] % 6) {
    case 0: imageload::ReadDibFile(bytes, &image); break;
    case 1: imageload::LoadPngToDib(bytes, &image); break;
    case 2: imageload::ReadJpegImage(bytes, &image); break;
    case 3:
        imageload::ReadGifImage(bytes, &image);
        imageload::FindGifTransparentColor(bytes, &transparent);
        break;
    case 4: imageload::ReadTiffImage(bytes, &image); break;
    default: imageload::ReadPictureImage(bytes, &image); break;
    }
    return 0;
}
