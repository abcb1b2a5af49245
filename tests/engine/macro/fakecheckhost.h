#pragma once
// A form for the macro checker: tags with their owner codes and an optional table.

#include "engine/macro/macrocheck.h"

#include <QHash>
#include <QString>

class FakeCheckHost : public MacroCheckHost
{
public:
    int FindTagOwner(const QString &tag, int detailed) const override
    {
        (void)detailed;
        return owners.value(tag, 0);
    }
    int MacroCheckTableColumnCount() const override { return tableColumns; }

    QHash<QString, int> owners;  // 1 item, 2 grid, 3 chart, 9 stamp
    int tableColumns = -1;
};
