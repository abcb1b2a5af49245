// Renumbering of the "[n]" column references of column macros.

#include "engine/base/columnrefs.h"

// Text references count columns from 1 while a, b and c count from 0, hence the + 1 throughout.
int RenumberMacroColumns(QString &text, bool move, int mode, int a, int b, int c)
{
    (void)move;
    const auto ref = [](int n) { return QStringLiteral("[%1]").arg(n); };
    const auto shiftMark = [](int n) { return QStringLiteral("[<<<@@%1@@>>>]").arg(n); };
    const auto deadMark = [](int n) { return QStringLiteral("[<<<##%1##>>>]").arg(n); };
    // Two passes, so that no reference moves twice.
    const auto shift = [&](int first, int last, int d) {
        // Shift marks contain no plain "[n]". Replacing directly in one rising pass would turn [2]
        // into [3] and then into [4].
        for (int n = first; n <= last; ++n)
            text.replace(ref(n), shiftMark(n));
        for (int n = first; n <= last; ++n)
            text.replace(shiftMark(n), ref(n + d));
    };
    int answer = 1;
    if (mode == 0) {
        if (text.contains(ref(a + 1))) {
            // Marked before the shift, which brings [a+2] down to [a+1]. With a 1 and c 3, [2] is
            // marked, [3] becomes [2] and [4] becomes [3].
            text.replace(ref(a + 1), deadMark(a + 1));
            answer = 0;
        }
        shift(a + 2, c + 1, -1);
    } else if (mode == 1) {
        shift(a + 1, c + 1, +1);
    } else if (mode == 2) {
        text.replace(deadMark(a + 1), ref(b + 1));
    }
    return answer;
}

QString BrokenMacroColumnsMessage(int count)
{
    return QStringLiteral("マクロに変換できない列が%1件あり、修正しています。\n"
                          "[[x] → [<<<##x##>>>]")
        .arg(count);
}
