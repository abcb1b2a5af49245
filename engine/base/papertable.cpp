/*
 * Looks up paper sizes by exact name in a fixed table, with the user-defined name handled before
 * the table is searched.
 */
#include "engine/base/papertable.h"

const std::array<PAPERSIZE_ITEM, 13> &PaperTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Inch sizes are multiplied by 254: 15x11 becomes 3810 by 2794.
    static const std::array<PAPERSIZE_ITEM, 13> table = {{
        {u"Letter", 2159, 2794},
        {u"Legal", 2159, 3556},
        {u"A3", 2970, 4200},
        {u"A4", 2100, 2970},
        {u"A5", 1480, 2100},
        {u"B4", 2570, 3640},
        {u"B5", 1820, 2570},
        {u"はがき", 1000, 1480},
        {u"往復はがき", 2000, 1480},
        {u"連続紙 10x11 ｲﾝﾁ", 2540, 2794},
        {u"連続紙 10x14 ｲﾝﾁ", 2540, 3556},
        {u"連続紙 11x17 ｲﾝﾁ", 2794, 4318},
        {u"連続紙 15x11 ｲﾝﾁ", 3810, 2794},
    }};
    return table;
}

bool IsKnownPaperName(const QString &name)
{
    if (name == QStringView(kUserPaperName))
        return true;
    for (const PAPERSIZE_ITEM &item : PaperTable()) {
        if (name == QStringView(item.name))
            return true;
    }
    return false;
}

PaperSize GetPaperSizeByName(const QString &name, int userWidth, int userLength)
{
    // The caller's size is returned unchecked, zero or negative values included.
    if (name == QStringView(kUserPaperName))
        return {userWidth, userLength};
    for (const PAPERSIZE_ITEM &item : PaperTable()) {
        if (name == QStringView(item.name))
            return {item.width, item.length};
    }
    return {2100, 2970};
}
