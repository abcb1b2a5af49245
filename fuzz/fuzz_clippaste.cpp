// Clipboard text pasted into the designer comes from any program: any text
// laid out as static texts must stay within the layout's bounds. The first
// two bytes pick the cell width (column units) and the row height (points);
// the rest is UTF-16 text.

#include "engine/edit/clipboardtext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int width = ClipboardCellWidth(data[0]);
    const int height = ClipboardRowHeight(data[1]);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data + 2),
                                            qsizetype((size - 2) / 2));
    const std::vector<ClipboardStatic> statics =
        LayOutClipboardText(text, POINT{0, 0}, width, height);
    if (statics.size() > std::size_t(kMaxClipboardStatics))
        std::abort();
    for (const ClipboardStatic &s : statics) {
        if (s.text.isEmpty() || s.text.size() > 10000 || s.rect.left < 0 || s.rect.top > 0
            || s.rect.right < s.rect.left || s.rect.bottom > s.rect.top)
            std::abort();
    }
    return 0;
}
