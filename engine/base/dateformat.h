#pragma once
// Dates and times from data text (2019/05/01, 20190501, 令和元年5月1日, 13:05:09,
// 130509) written in the form a format text chooses: Western or Japanese
// calendar, era names or initials, half-width or full-width digits, English
// month and weekday names. Dates cover the whole Gregorian range.

#include <QDate>
#include <QString>

// Formats one date or time. value and format must each hold 1 to 100
// characters; a value or format that cannot be handled gives value unchanged.
QString FormatDateText(const QString &value, const QString &format);

// Replaces the first date marker "\<format>" (format made of / y m d ｙ ｍ ｄ 年
// 月 日 和 暦) by today's date in that format; see the overload for the rules.
QString FormatCurrentDate(const QString &text);
QString FormatCurrentDate(const QString &text, const QDate &today);
