#pragma once
// Expansion of a page-number format text. The format comes from the form
// file, so it is never handed to printf: only "%d" (with the flags "0" and
// "-" and a field width) and "%%" are expanded; every other character,
// other "%" sequences included, is copied as it is.

#include <QString>
#include <initializer_list>

// Fills the "%d" conversions from left to right with the numbers given; a
// conversion beyond the numbers is copied as written. Field widths above 64
// are taken as 64.
QString FormatPageNumberText(const QString &format, std::initializer_list<long long> numbers);

// Number of "%d" conversions the format holds ("%%" does not count).
int CountPageNumberFields(const QString &format);
