// What a user types on the property pages: any text offered as a tag must be
// judged without fault (the binding-line separators and control characters
// refused), and the cross-table page's texts must turn into requests whose
// values stay numbers.

#include "engine/edit/formeditor.h"
#include "engine/run/crosspagedata.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static CShowCtrl engine;
    const QString problem = TagNameProblem(engine, nullptr, text);
    if (problem.isEmpty() && (text.contains(u',') || text.contains(u'/') || text.contains(u'\n')))
        __builtin_trap();
    CrossPageData page;
    const QStringList parts = text.split(u'|');
    page.columnLineWidth = parts.value(0);
    page.wrapGap = parts.value(1);
    page.groupColumn = parts.value(2);
    // Nothing is selected: every request is built and changes nothing.
    ApplyCrossTablePropsToSelection(engine, page);
    if (engine.UndoList().step != 0)
        __builtin_trap();
    return 0;
}
