#pragma once
// Number formats of text cells: the guess from a drawn text, the form item's
// display format ("using" format) turned into a number format, and the
// clean-up that lets a formatted text be stored as a number.

#include <QString>

namespace excel {

// One parsed display format of a form item, placed on the cell grid.
struct EXCLUSING {
    int x = 0;            // left of the item's rectangle, 0.1 mm
    int y = 0;            // top of the item's rectangle
    int column = 0;       // nearest grid column
    int row = 0;          // nearest sheet row (row base included)
    int textFlag = 0;     // 1: written as text
    int yenFlag = 0;
    int decimals = 0;
    int commaFlag = 0;
    int negativeMark = 0; // 0 "-", 1 "△", 2 "▲"
    QString prefix;       // at most 20 characters
    QString suffix;       // at most 20 characters
};

constexpr int kMaxAffixLength = 20;

// "C" keep as text, "/" date-like text, "" no format, else a number format.
QString GuessNumberFormat(const QString &text);
// 1 accepted (record filled), 0 refused ("0" followed by a digit 1-9 first).
int ParseDisplayFormat(EXCLUSING *record, const QString &format);
// The number format of a record, or "STR" for a text record.
QString FormatFromDisplayFormat(const EXCLUSING &record);
// 0 not a number, 1 integer, 2 decimal.
int ClassifyNumberText(const QString &text);
bool IsNumericText(const QString &text);
// "▲" (or else "△") of a format, other than at its start, is the minus sign of
// the text: every such mark in the text becomes "-". True when one was replaced.
bool ReplaceNegativeMark(const QString &format, QString *text);

// The formatted-number mode of a cell: record the item's display format at the
// cell (nullptr: none). 0 no format, 1 text format "@", 2 integer, 3 decimal;
// *text becomes the text to store, *format the number format.
int FormatNumberCell(const EXCLUSING *record, QString *text, QString *format);
// The raw mode: the format to set (empty: none) and the text to store.
QString RawNumberFormat(QString *text);

} // namespace excel
