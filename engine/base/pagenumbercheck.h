#pragma once
// The check a page-number format passes before the designer keeps it. The
// format is typed by the user and later expanded for every page, so only what
// FormatPageNumberText expands is accepted: "%d" with the flags "0" and "-"
// and a field width, and "%%".

#include <QString>

// The message shown for a refused format.
QString PageNumberFormatMessage();

// True when the format may be stored: not empty, holding a "%", at most two
// "%d" conversions and no other conversion; a "%0" must be followed by one
// width digit and "d" ("%03d"), so "%0d" is refused.
bool IsValidPageNumberFormat(const QString &format);

// The sample the page-number page shows: the format for page 1 of 3.
QString PageNumberSample(const QString &format);
