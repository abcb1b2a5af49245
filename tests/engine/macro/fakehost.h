#pragma once
// A stand-in for the form engine: answers named references from a table of
// values, computed columns from another, and keeps sub-CSV tables. Values may
// hold {row}, {band}, {display}, {tablerow} and {acc}, replaced by what the
// interpreter handed over, so that tests can see the request.

#include "engine/macro/macrohost.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

class FakeHost : public MacroHost
{
public:
    QHash<QString, QString> items;
    QHash<QString, QString> computed;
    std::vector<std::vector<QStringList>> subCsv;  // table k-1, rows of cells
    // When set, asked before the table of items (for evaluations the engine starts).
    std::function<int(MacroVariableRequest &)> onVariable;
    std::vector<MacroVariableRequest> requests;

    int ExpandSystemVariables(MacroVariableRequest &request) override
    {
        requests.push_back(request);
        if (onVariable) {
            const int answer = onVariable(request);
            if (answer != 0)
                return answer;
        }
        const auto it = items.constFind(request.name);
        if (it == items.constEnd())
            return 0;
        QString value = *it;
        value.replace(QLatin1String("{row}"), QString::number(request.row));
        value.replace(QLatin1String("{band}"), QString::number(request.bandCode));
        value.replace(QLatin1String("{display}"), QString::number(request.displayFlag));
        value.replace(QLatin1String("{tablerow}"), QString::number(request.tableRowFlag));
        value.replace(QLatin1String("{acc}"), QString::number(request.accumulateMode));
        request.result = value;
        return 1;
    }

    int GetTableValueForMacro(int valueKind, const QString &name, QString &result, int row,
                              const QString *, int) override
    {
        lastComputedKind = valueKind;
        lastComputedRow = row;
        const auto it = computed.constFind(name);
        if (it == computed.constEnd())
            return 0;
        result = *it;
        return 1;
    }

    int ReferSubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) override
    {
        if (!valid(csvNo, keyColumn, dataColumn)) {
            text.clear();
            return 0;
        }
        for (const QStringList &cells : subCsv[csvNo - 1]) {
            if (cell(cells, keyColumn) == text) {
                text = cell(cells, dataColumn);
                return 1;
            }
        }
        text.clear();
        return 0;
    }

    int ReplaceBySubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) override
    {
        if (!valid(csvNo, keyColumn, dataColumn))
            return 0;
        for (const QStringList &cells : subCsv[csvNo - 1]) {
            const QString key = cell(cells, keyColumn);
            if (!key.isEmpty())
                text.replace(key, cell(cells, dataColumn));
        }
        return 1;
    }

    int lastComputedKind = -1;
    int lastComputedRow = -1;

private:
    bool valid(int csvNo, int keyColumn, int dataColumn) const
    {
        return csvNo >= 1 && csvNo <= int(subCsv.size()) && keyColumn >= 1 && keyColumn <= 255
               && dataColumn >= 1 && dataColumn <= 255;
    }
    static QString cell(const QStringList &cells, int column)
    {
        return column <= cells.size() ? cells.at(column - 1) : QString();
    }
};
