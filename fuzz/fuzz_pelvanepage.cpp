// The sample pages take the folder they are written in, any name the file
// system allows, into their script literals: whatever the name, every page
// must encode in Shift-JIS, keep one call per line and end its script
// elements only where the page does.

#include "tools/pelvane/samplepages.h"

#include "platform/codepage.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = u'/'
        + QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const pelvane::SamplePage &row : pelvane::SamplePages()) {
        bool ok = false;
        const QString page = platform::decodeText(pelvane::SamplePageBytes(row, folder),
                                                  platform::TextCode::ShiftJis, true, &ok);
        if (!ok)
            __builtin_trap();
        // The resize script, the control's script and the calls.
        const qsizetype scripts = row.resize ? 3 : 2;
        if (page.count(QStringLiteral("</script"), Qt::CaseInsensitive) != scripts
            || page.count(QStringLiteral("<!--")) != (row.resize ? 1 : 0))
            __builtin_trap();
        const qsizetype calls = 3 + (row.direct ? 1 : 0) + (row.data2 ? 1 : 0);
        if (page.count(QStringLiteral("\n\tdocument.TavrinX.")) != calls
            || page.count(u'\n') != 21 - (row.resize ? 0 : 5) + calls - 3 + (row.direct ? 1 : 0))
            __builtin_trap();
    }
    return 0;
}
