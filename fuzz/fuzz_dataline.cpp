// Data lines from outside: a line split into views of itself must give the
// fields the splitter into texts gives, in every dialect. The first byte
// chooses tab separation, doubled quotes and kept blanks; the rest is the
// line, read as Shift-JIS as a data file would be.

#include "engine/data/csvsplit.h"
#include "platform/codepage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool tab = data[0] & 1;
    const bool doubled = data[0] & 2;
    const bool keepBlanks = data[0] & 4;
    int replaced = 0;
    const QString line = platform::decodeTextReplacing(reinterpret_cast<const char *>(data + 1),
                                                       qsizetype(size - 1),
                                                       platform::TextCode::ShiftJis, &replaced);
    QStringList texts;
    QString cut = line;
    const int count = SplitDataLineWith(texts, csvsplit::kMaxDataFields, cut, tab, doubled,
                                        keepBlanks);
    std::vector<QStringView> views;
    QString unescaped;
    const int viewCount = SplitDataLineViews(views, csvsplit::kMaxDataFields, line, unescaped,
                                             tab, doubled, keepBlanks);
    if (count != viewCount || texts.size() != qsizetype(views.size()))
        std::abort();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i] != views[size_t(i)])
            std::abort();
    }
    return 0;
}
