#pragma once
// Number text and number pictures. Amounts must print as a clerk writes
// them: no floating-point noise, rounding at a chosen digit, pictures with
// thousands separators, a leading yen sign ("\"), fixed decimals, zero
// suppression and the negative marks △ and ▲. Stateless; C locale always.

#include <QByteArray>
#include <QString>

// Decimal digits of |x| rounded at `decimals` places, without point or sign,
// at most 15 digits for magnitudes below 1e15 (larger numbers give all their
// integer digits). `decpt` gets the digits before the point (zero or
// negative for |x| < 1: leading zeros of the fraction are not in the digits),
// `sign` 1 for a negative x. A value that rounds to zero gives `decimals`
// zeros and decpt 0; infinity and NaN give an empty text.
QByteArray SafeFcvt(double x, int decimals, int *decpt, int *sign);

// The integer value of the digits before the point of SafeFcvt(x, 10),
// without sign (so 2.99999999999 gives 3).
double IntegerPartOf(double x);
// x plus the epsilon of its magnitude (minus for negative x), truncated
// toward zero to a 32-bit integer.
int RoundWithEpsilon(double x);
// The epsilon of x's magnitude (signed like x) when digit 15 or 16 of
// SafeFcvt(x, 10) is "9", else 0.
double RoundingEpsilon(double x);
// Rounds x to a multiple of 10^n (n = -2 keeps two decimals). Mode 0
// truncates, 5 rounds half away from zero, 9 rounds up away from zero.
void RoundAtDigit(int mode, double &x, int n);
// Rounding code 0 none, 1 truncate, 2 half up, 3 up (other codes truncate).
double RoundByMode(double x, int decimals, int code);
// Floor division of a packed rounding byte by 10: -8 gives tens -1, units 2.
void SplitDigitPair(int &tens, int &units, int packed);

// Shortest plain text of x: 0.1 + 0.2 gives "0.3"; at most six decimals.
QString NumberToText(double x);
// NumberToText(x + 0.0000001), for texts that are cut rather than rounded.
QString NumberToTextBiased(double x);
// Trims trailing blanks; with a ".", drops trailing "0"s and then the ".".
int TrimFractionZeros(QString &text);
// The value's digits right-aligned in `width` characters filled with "0";
// a longer number keeps its last `width` characters.
QString FormatZeroPadded(int value, int width);
// The number in the text: "," and "\" are skipped, △ or ▲ (and a blank after
// it) stand for the minus sign; 0 for a text of more than 30 characters or
// one that holds no number.
double TextToNumber(QStringView text);

// Fills the digit positions ("#", "Z", "P", "B") of a picture with x. A
// picture that cannot hold every digit or the minus sign gives "*" marks
// in the picture's whole width instead of a different amount.
QString FormatPictureDigits(double x, const QString &picture);
// Formats x with a picture of at most 30 characters.
QString FormatNumberUsing(double x, const QString &picture);
// Units FormatNumberInto may write.
constexpr int kFormattedNumberRoom = 32;
// The same text written at `out` (kFormattedNumberRoom units) where the
// picture and number allow it without a string of its own (the thousands
// picture "," on a whole number); its length, else -1 and nothing written.
int FormatNumberInto(double x, const QString &picture, char16_t *out);
