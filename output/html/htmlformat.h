#pragma once
// Number, colour and text helpers of the HTML writer. Positions reach the
// writer in 0.1 mm; style sheets take points, SVG and canvas drawing take
// pixels at 96 per inch. Every number is formatted in the C locale with five
// decimals, from single-precision values, so that pages compare byte for byte.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QString>

namespace html {

// 0.1 mm to points: value x 72 / 254, computed in double, kept as float.
float TenthMmToPt(int value);
// Points to pixels at 96 per inch, computed in double, kept as float.
float PtToPx(float value);
// 0.1 mm to pixels through points.
inline float TenthMmToPx(int value) { return PtToPx(TenthMmToPt(value)); }

// "%.5f" of a float.
QString NumberText(float value);
// "%.5f" of the points of a 0.1 mm value, not rounded first.
QString PtText(int value);
// The pixels of a 0.1 mm value: rounded half up at the fifth decimal, or up
// to a whole pixel (an excess below 0.00001 does not count); negative values
// are rounded by their magnitude.
QString PxText(int value, bool roundUp = false);
// Writes "%.Nf" of the value at `out`, N = decimals (1 to 9), in the C
// locale (the same characters as std::to_chars fixed and printf), and returns
// the end. `out` must have room for kFixedRoom characters (the longest a
// double gives); the glyph outlines write tens of thousands of these a page.
inline constexpr int kFixedRoom = 320;
char *AppendFixed(char *out, double value, int decimals);
// Appends PtText(value) followed by "pt" to `out`, without temporaries.
void AppendPtText(QString &out, int value);
// "#RRGGBB" of a COLORREF (0x00BBGGRR); empty for 0x1000000 and above.
QString ColorText(COLORREF colour);
// The 8-bit channel of a TRIVERTEX channel: its high byte.
int ChannelByte(COLOR16 channel);
COLORREF VertexColor(const TRIVERTEX &vertex);

// Element text: & " > < escaped (in that order, & first), and the two
// characters backslash and n become a line break element.
QString EscapeText(const QString &text);
// A value for a double-quoted attribute: & " ' < > escaped, control characters dropped.
QString EscapeAttribute(const QString &text);
// A name for a single-quoted CSS string inside a double-quoted style attribute.
QString CssStringText(const QString &text);

// Standard base64 in lines of 64 characters, each line ended by CR LF.
QString Base64Lines(const QByteArray &bytes);
// Base64Lines of a whole file; empty when the file cannot be read.
QString FileToBase64(const QString &path);

// A new UUID as 32 hexadecimal digits (deterministic runs draw from the fixed seed).
QString NewId();
// 1 when the path is an existing folder or could be made.
int EnsureFolder(const QString &path);

// A document name as a plain file name: no folder, drive or dot-only name.
QString PlainDocumentName(const QString &name);

} // namespace html
