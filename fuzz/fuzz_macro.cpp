// Macro texts from outside (forms and data written anywhere): any text must
// evaluate to a result or a message, and check to a list of findings, within
// the interpreter's limits. The first byte picks evaluation on an object,
// evaluation on a table row, or the design-time check; the rest is the text
// in UTF-8.

#include "engine/macro/macrocheck.h"
#include "engine/macro/macroerror.h"
#include "engine/macro/macrointerp.h"
#include "engine/run/showctrl.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static FunctionDiagnostics discard(nullptr);
    static CShowCtrl *engine = [] {
        auto *e = new CShowCtrl;
        e->m_pDiagnostics = &discard;
        return e;
    }();
    const QString row[] = {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("2024/1/1")};
    const quint16 flags[] = {0, 0x100, 0x80};
    switch (data[0] % 3) {
    case 0:
    case 1: {
        CMacroInterp context = data[0] % 3 == 0
            ? CMacroInterp::InitForObject(QStringLiteral("x"), 2)
            : CMacroInterp::InitForTable(9, QStringLiteral("Table"), 3, row, 3, row, 3, row,
                                         flags, 0, 1);
        try {
            context.Evaluate(text, 1, engine);
        } catch (const MacroError &) {
        }
        break;
    }
    default: {
        CMacroChecker checker;
        checker.SetEngine(engine);
        checker.CheckStatement(text);
        break;
    }
    }
    return 0;
}
