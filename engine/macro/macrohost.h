#pragma once
// What the macro interpreter asks of the form engine. The interpreter knows
// nothing of the form itself: item values, system variables, computed table and
// grid columns and the sub-CSV tables all come through this interface, which the
// engine object implements. Tests implement it with a fake.

#include <QString>

// One request for a named reference ("[Tag]", "[@Page]", "[Table(3)]" ...).
struct MacroVariableRequest {
    QString name;            // the reference without its brackets
    QString result;          // receives the value
    int row = 0;             // record number (counted from 1) the value is wanted for
    int tableRowFlag = 0;    // set when the caller evaluates inside a table row
    int bandCode = 0;        // band of the object whose macro asks
    int accumulateMode = 0;  // the caller's accumulate mode, handed through unchanged
    int displayFlag = 0;     // 1 when the reference names the evaluating object itself
};

class MacroHost
{
public:
    virtual ~MacroHost() = default;

    // 1 when the name was resolved (result set), 0 when nothing answers to it,
    // -1 when it names a table-linked object that has no record for the row.
    virtual int ExpandSystemVariables(MacroVariableRequest &request) = 0;

    // Value of a computed table or grid column named like "Table(3)" or "Grid(2:5)";
    // rowValues/valueCount are the caller's current row. 1 when result was set.
    virtual int GetTableValueForMacro(int valueKind, const QString &name, QString &result,
                                      int row, const QString *rowValues, int valueCount) = 0;

    // .refer: text holds the key on entry and the found value (or empty) on exit;
    // 1 when a row matched.
    virtual int ReferSubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) = 0;

    // .pluralReplace: replaces in place; 1 when the arguments were valid.
    virtual int ReplaceBySubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) = 0;
};
