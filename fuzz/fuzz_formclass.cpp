// A control form's listing reads every ".qvf" of its folder: whatever a
// file holds, it is classed -1, 0 or 1 and nothing else happens.

#include "fuzzinput.h"
#include "ui/run/formclass.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("form.qvf"));
    if (path.isEmpty())
        return 0;
    const int c = rundialogs::ClassifyForm(path);
    if (c < -1 || c > 1)
        std::abort();
    return 0;
}
