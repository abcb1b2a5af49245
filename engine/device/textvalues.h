#pragma once
// Number reading and scaling shared by the text helpers of the device.

#include <QStringView>

// The decimal integer at the start of the text as atoi/wtol read it: leading
// blanks, an optional sign, digits up to the first other character. No digits
// give 0; values beyond the int range are held at its limit.
int LeadingInteger(QStringView text);

// Windows MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDivRounded(int a, int b, int c);
