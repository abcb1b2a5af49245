/*
 * Renames references in two passes over the editor, both under the caller's step. Swapping A and B
 * goes A to marker 0, B to marker 1, then marker 0 to B and marker 1 to A.
 */
#include "engine/edit/dataobjectnames.h"

#include "engine/edit/formeditor.h"

int RenameDataObjectReferences(FormEditor &editor, const QStringList &before,
                               const QStringList &after, int step)
{
    const qsizetype count = std::min(before.size(), after.size());
    const auto marker = [](qsizetype place) {
        return QStringLiteral("@@@DataObject%1@@@\n").arg(place);
    };
    int changed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (before[i].isEmpty() || before[i] == after[i])
            continue;
        editor.ApplyDataObjectSetting(before[i], marker(i), step);
        changed = 1;
    }
    for (qsizetype i = 0; i < count; ++i) {
        // The same test as in the first pass, so exactly the names that got a marker lose it
        // again.
        if (before[i].isEmpty() || before[i] == after[i])
            continue;
        editor.ApplyDataObjectSetting(marker(i), after[i], step);
    }
    return changed;
}

QString TooManyDbFieldsMessage()
{
    return QStringLiteral("フィールド数が多すぎます。設定しなおしてください。");
}
