#pragma once
// Numbers as PDF content writes them: C locale whatever the user's locale,
// fixed point, trailing zeros dropped ("0.12", "595", "-3.5").

#include <QByteArray>

namespace output::pdf {

// At most `decimals` places; values that round to zero are written "0".
QByteArray pdfNumber(double value, int decimals = 4);

// Exactly `decimals` places, as "%.3f" writes them in the C locale.
QByteArray pdfFixed(double value, int decimals);

// The same texts appended to `out` (decimals 0 to 6), without temporaries:
// page content writes thousands of numbers a page.
void appendPdfNumber(QByteArray &out, double value, int decimals);
void appendPdfFixed(QByteArray &out, double value, int decimals);

// The most characters either text takes (pdfFixed writes "0" for longer ones).
inline constexpr int kMaxPdfNumberLength = 64;
// Writes pdfNumber's text (trim) or pdfFixed's at out, which has room for
// kMaxPdfNumberLength characters; answers the end. Bytes after the end, inside
// that room, may be overwritten.
char *writePdfNumber(char *out, double value, int decimals, bool trim);

} // namespace output::pdf
