// The designer's view settings file ("TavrinKqz.ini"): any bytes give the
// seven values, and what is written from them reads back the same.

#include "designer/view/viewsettings.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const designer::ViewSettings settings = designer::ParseViewSettings(bytes);
    if (designer::ParseViewSettings(designer::FormatViewSettings(settings)) != settings)
        std::abort();
    return 0;
}
