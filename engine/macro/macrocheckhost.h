#pragma once
// What the design-time macro checker asks of the loaded form. The checker
// knows nothing of the form's classes; the engine object implements this, and
// tests implement it with a fake. Nothing here changes the form.

#include <QString>

class MacroCheckHost
{
public:
    virtual ~MacroCheckHost() = default;

    // The kind of object that carries the tag, searching the objects in list
    // order, then the data objects. Not detailed: 1 image, text field, barcode
    // or data object, 2 grid, 3 chart, 9 approval stamp, 0 none. Detailed:
    // 4 image, 2 text field, 3 barcode, 5 grid, 1 a "@T@" tag at a table or a
    // grid, 7 chart, 8 a "@C@" tag at a cross table, 9 stamp, 6 data object.
    virtual int FindTagOwner(const QString &tag, int detailed) const = 0;

    // Number of columns of the form's table; -1 when the form has no table.
    virtual int MacroCheckTableColumnCount() const = 0;
};
