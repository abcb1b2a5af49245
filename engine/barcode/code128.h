#pragma once
// CODE128 A/B/C (ISO/IEC 15417) and EAN128 (GS1-128). The data carries the
// special characters as eight written tokens, which stand for control
// characters U+00A0 to U+00A7 inside the encoder; code sets change only where
// the data asks for it.

#include "engine/barcode/barlist.h"

#include <QString>
#include <QStringList>

// The eight tokens in the order of their control characters U+00A0..U+00A7:
// "<FN1>", "<FN2>", "<FN3>", "<FN4>", "<CDA>", "<CDB>", "<CDC>", "<SFT>".
const QStringList &Code128TokenNames();

constexpr char16_t kCode128Fn1 = 0x00A0;
constexpr char16_t kCode128Fn2 = 0x00A1;
constexpr char16_t kCode128Fn3 = 0x00A2;
constexpr char16_t kCode128Fn4 = 0x00A3;
constexpr char16_t kCode128CodeA = 0x00A4;
constexpr char16_t kCode128CodeB = 0x00A5;
constexpr char16_t kCode128CodeC = 0x00A6;
constexpr char16_t kCode128Shift = 0x00A7;

// Every occurrence of each token replaced by its control character.
QString ReplaceCode128Tokens(const QString &text);
// Every token (tokens true) or every control character (tokens false) removed.
QString RemoveCode128Marks(const QString &text, bool tokens);
// How many of the eight control characters the text holds.
int CountCode128Controls(QStringView text);

enum class Code128Set { A = 1, B = 2, C = 3 };

// The symbol value of one character in a code set (set C: the control
// characters only; digit pairs are valued by the encoder); -1 when the set
// has none for it.
int Code128Value(Code128Set set, char16_t c);

// The six bar and space widths (in modules) of symbol value 0..105.
const char *Code128Pattern(int value);

// An encoded CODE128 symbol: the bar list and the symbol values it draws
// (start character first, then the data, the check character; no stop).
struct Code128Symbol : BarSymbol {
    std::vector<int> values;
};

// startSet: the code set of the start character. plannedLength: the planned
// length in written characters (a token counts five), negative for none.
// ean128: the GS1-128 mode: parentheses are left out of the bars but kept in
// the human-readable text.
Code128Symbol EncodeCode128(const QString &data, Code128Set startSet, int plannedLength,
                            bool ean128 = false);

// GS1-128: the data must begin with "<FN1>"; starts in set C when at least
// four digits follow it (parentheses aside), else in set B.
Code128Symbol EncodeEAN128(const QString &data, int plannedLength);
