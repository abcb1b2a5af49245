/*
 * Supplies both sides a drawer talks to: a host that answers its questions and a device that takes
 * its drawing calls. TestHost hands out its ItemMacroHost, which looks a macro name up in the
 * table a test has filled, while its other answers come from fields the test sets beforehand.
 * RecordedPage attaches a CFDC to a recording device, and its helpers go through that log in order
 * to pick out calls or to tell which pen, brush or font was in force at one of them. That state is
 * known from the log alone, so clearing it between a selection and a draw loses the selection.
 */
#pragma once
// Shared pieces of the object-drawer tests: a page on the recording device
// (MM_LOMETRIC at 254 dpi, so one form unit is one device pixel), a drawer
// host whose macro items come from a table, and small log filters.

#include "engine/drawers/drawerhost.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/macro/macrohost.h"
#include "platform/dc/recordingdc.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

class ItemMacroHost : public MacroHost
{
public:
    QHash<QString, QString> items;  // "{row}" in a value becomes the row asked for
    std::vector<int> rows;          // the row of every reference asked

    int ExpandSystemVariables(MacroVariableRequest &request) override
    {
        // Noted before the lookup, so references to unknown names count too. For those the result
        // is left alone and 0 is returned.
        rows.push_back(request.row);
        const auto it = items.constFind(request.name);
        if (it == items.constEnd())
            return 0;
        // Works on a copy so that the table keeps its "{row}" for the next reference: "A{row}"
        // gives "A3" for row 3.
        QString value = *it;
        value.replace(QLatin1String("{row}"), QString::number(request.row));
        request.result = value;
        return 1;
    }
    int GetTableValueForMacro(int, const QString &, QString &, int, const QString *,
                              int) override
    {
        return 0;
    }
    int ReferSubCsv(int, int, int, QString &) override { return 0; }
    int ReplaceBySubCsv(int, int, int, QString &) override { return 0; }
};

class TestHost : public DrawerHost
{
public:
    ItemMacroHost macros;
    int bandOffset = 0;
    int crossRowTop = 0;
    bool crossTable = false;
    QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 6)};
    QStringList errors;

    MacroHost *macroHost() override { return &macros; }
    int GetBandOffset(int, int) override { return bandOffset; }
    bool HasMainCrossTable() const override { return crossTable; }
    int CrossTableRowTop(int) override { return crossRowTop; }
    QDateTime CurrentDateTime() const override { return now; }
    void ReportMacroError(int printType, const QString &tag, const QString &message) override
    {
        errors << QStringLiteral("%1:%2:%3").arg(printType).arg(tag, message);
    }
};

struct RecordedPage {
    platform::RecordingDC rec{254.0, QSize(4000, 4000)};
    CFDC dc;

    RecordedPage()
    {
        dc.AttachDC(&rec);
        dc.SetMapMode(MM_LOMETRIC);
        rec.setLogQueries(false);
        // Cleared last, so that a test's log starts without the set-up calls above.
        rec.clear();
    }

    QStringList calls(const QString &prefix) const { return rec.callsStartingWith(prefix); }
    // Drawing calls only: lines, shapes, fills and text.
    QStringList drawing() const
    {
        static const QRegularExpression kinds(QStringLiteral(
            "^(MoveTo|LineTo|Polyline|Polygon|Rectangle|RoundRect|Ellipse|Arc|GradientFill|"
            "TextOut|ExtTextOut|DrawText)\\("));
        QStringList out;
        for (const QString &call : rec.calls())
            if (kinds.match(call).hasMatch())
                out << call;
        return out;
    }
    // The pen in force when the n-th call starting with `prefix` was made.
    QString penAt(const QString &prefix, int n = 0) const { return stateAt(prefix, n, "pen:"); }
    QString brushAt(const QString &prefix, int n = 0) const
    {
        return stateAt(prefix, n, "brush:");
    }
    QString fontAt(const QString &prefix, int n = 0) const { return stateAt(prefix, n, "font:"); }

private:
    // Remembers the latest selection of the wanted kind and returns it at call n, counted from 0,
    // that starts with the prefix. The result is empty if nothing of that kind was selected before
    // it.
    QString stateAt(const QString &prefix, int n, const char *kind) const
    {
        QString current;
        const QString select = QStringLiteral("SelectObject(") + QLatin1String(kind);
        const QString stock = QStringLiteral("SelectStockObject(");
        int seen = 0;
        for (const QString &call : rec.calls()) {
            if (call.startsWith(select)) {
                // "SelectObject(" is 13 characters long; dropping one more for the closing bracket
                // leaves text such as "pen:...".
                current = call.mid(13, call.size() - 14);
            } else if (call.startsWith(stock)) {
                const int index = call.mid(stock.size()).chopped(1).toInt();
                // Stock objects share one numbering: 0 to 5 are brushes and 6 to 8 are pens.
                if (QLatin1String(kind) == QLatin1String("pen:") && index >= 6 && index <= 8)
                    current = QStringLiteral("stock%1").arg(index);
                if (QLatin1String(kind) == QLatin1String("brush:") && index <= 5)
                    current = QStringLiteral("stock%1").arg(index);
            } else if (call.startsWith(prefix) && seen++ == n) {
                return current;
            }
        }
        return QStringLiteral("(no such call)");
    }
};
