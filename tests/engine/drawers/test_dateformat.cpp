/*
 * Checks the formatting of date and time texts by a pattern, and the filling of a date marker
 * inside a longer text. FormatDateText reads a value in Western, era, digit-only or time form and
 * writes it by the pattern; a pair it can't handle gives the value back. FormatCurrentDate is
 * handed its day by the caller, so the results don't depend on the clock.
 */
#include "engine/base/dateformat.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char16_t *value;
    const char16_t *format;
    // Equal to the value where the pair is refused.
    const char16_t *expected;
};

// Era rows sit on both sides of each change of era, as 1989/01/07 and 1989/01/08 do. Two-digit
// years turn at 80 and 81: "800501" is 2080, "810501" is 1981. The pattern decides how six digits
// are read: "130509" is 13:05:09 for HH:MM but the year 2013 for yyyy.
const DateCase kCases[] = {
    // Western and era calendars.
    {u"2019/05/01", u"yyyy年mm月dd日", u"2019年05月01日"},
    {u"2019/05/01", u"和暦yy年mm月dd日", u"令和01年05月01日"},
    {u"2019/05/01", u"和暦ｙ年ｍ月ｄ日", u"令和元年５月１日"},
    {u"2019/04/30", u"和暦ｙ年", u"平成３１年"},
    {u"1989/01/07", u"和暦ｙ年", u"昭和６４年"},
    {u"1989/01/08", u"和暦ｙ年", u"平成元年"},
    {u"2019/04/30", u"W暦yy.mm.dd", u"H31.04.30"},
    {u"20190501", u"W暦yy.mm.dd", u"R01.05.01"},
    {u"1926/12/24", u"W暦y", u"T15"},
    {u"1926/12/25", u"和暦y", u"昭和1"},
    {u"1912/07/30", u"和暦ｙ", u"大正元"},
    {u"1868/09/08", u"和暦ｙ", u"明治元"},
    {u"1868/09/07", u"和暦yyyy", u"\u3000\u30001868"},
    {u"1868/09/07", u"W暦yyyy", u"\u30001868"},
    {u"2019/05/01", u"和年yy", u"01"},
    {u"2019/05/01", u"(W暦yy)", u"(R01)"},
    {u"2019/05/01", u"ｙｙｙｙ/ｙｙ", u"２０１９/１９"},
    {u"2019/05/01", u"和暦ｙｙ", u"令和０１"},
    // Japanese and digit-only input.
    {u"令和元年5月1日", u"yyyy/mm/dd", u"2019/05/01"},
    {u"平成31年4月", u"yyyy-mm-dd", u"2019-04-01"},
    {u"昭和64年1月7日", u"W暦yy", u"S64"},
    {u"2020年2月29日", u"mm/dd", u"02/29"},
    {u"0年2月1日", u"yyyy", u"0年2月1日"},
    {u"190501", u"yyyy/mm/dd", u"2019/05/01"},
    {u"810501", u"yyyy/mm/dd", u"1981/05/01"},
    {u"800501", u"yyyy/mm/dd", u"2080/05/01"},
    {u"90501", u"yyyy", u"2009"},
    {u"2019-5-1", u"yyyy.m.d", u"2019.5.1"},
    {u"19.5.1", u"yyyy", u"2019"},
    {u"1234567", u"yyyy", u"1234567"},
    {u"abc", u"yyyy", u"abc"},
    // Times.
    {u"130509", u"HH:MM", u"13:05"},
    {u"130509", u"yyyy", u"2013"},
    {u"130509", u"SS", u"09"},
    {u"9:5:3", u"HH時MM分SS秒", u"09時05分03秒"},
    {u"9:5:3", u"ＨＨ：ＭＭ", u"０９：０５"},
    {u"9:5", u"H-M-S", u"9-5-0"},
    {u"123:5:3", u"HH", u"23"},
    {u"9:5:3", u"HHH", u"9:5:3"},
    {u"9:5:3", u"ＨＨＨ", u"０９９"},
    // Names.
    {u"2019/05/01", u"month dth", u"May 1st"},
    {u"2019/05/01", u"mmp", u"May"},
    {u"2019/02/22", u"mmp dth", u"Feb. 22nd"},
    {u"2019/12/13", u"mmm dth", u"Dec 13th"},
    {u"2019/13/01", u"month", u"2019/13/01"},
    {u"2019/05/32", u"dth", u"2019/05/32"},
    {u"2019/05/01", u"(週)", u"(水)"},
    {u"2019/05/01", u"Weekday, month dth", u"Wednesday, month dth"},
    {u"2019/05/01", u"Weekday.", u"Wed."},
    // Weekdays are named from 1970-01-02 to 2038-01-19.
    {u"1969/12/31", u"週", u"＿"},
    {u"1970/01/01", u"Weekday", u"＿"},
    {u"1970/01/02", u"週", u"金"},
    {u"2038/01/19", u"Weekday", u"Tuesday"},
    {u"2038/01/20", u"週", u"＿"},
    {u"2040/01/01", u"Weekday", u"＿"},
    {u"1600/01/01", u"Weekday.", u"＿"},
    {u"2019/02/30", u"週", u"土"},
    {u"2019/00/10", u"週", u"＿"},
    {u"2019/13/10", u"週", u"2019/13/10"},
    // Refusals give the value unchanged.
    {u"2019/05/01", u"yyy", u"2019/05/01"},
    {u"2019/05/01", u"mmmm", u"2019/05/01"},
    {u"2019/05/01", u"ddd", u"2019/05/01"},
    {u"2019/05/01", u"", u"2019/05/01"},
    {u"令和元年5月1日", u"yyy", u"令和元年5月1日"},
};

TEST(DateFormat, Table)
{
    for (const DateCase &c : kCases) {
        EXPECT_EQ(FormatDateText(QString::fromUtf16(c.value), QString::fromUtf16(c.format)),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.value).toStdString() << " | "
            << QString::fromUtf16(c.format).toStdString();
    }
}

TEST(DateFormat, ArgumentLengthLimits)
{
    // 10 + 91 = 101 characters; the value must come back whole, blanks included.
    const QString longValue = u"2019/05/01"_qs + QString(91, QChar(u' '));
    EXPECT_EQ(longValue.size(), 101);
    EXPECT_EQ(FormatDateText(longValue, u"yyyy"_qs), longValue);
    EXPECT_EQ(FormatDateText(u"2019/05/01"_qs, QString(101, QChar(u'y'))), u"2019/05/01"_qs);
    EXPECT_EQ(FormatDateText(QString(), u"yyyy"_qs), QString());
}

TEST(DateFormat, HugeTimesFormatWithoutLimit)
{
    // A single H writes the whole hour number, so 7 pattern characters grow to 39; HH keeps the
    // last two digits, as "123:5:3" shows in the table.
    EXPECT_EQ(FormatDateText(u"123456789:0:0"_qs, u"H H H H"_qs),
              u"123456789 123456789 123456789 123456789"_qs);
}

// A marker is a backslash followed by a pattern in angle brackets. The backslash stays in the
// result, where it can serve as the path separator.
TEST(CurrentDate, ReplacesTheFirstMarker)
{
    const QDate day(2024, 1, 15);
    EXPECT_EQ(FormatCurrentDate(u"請求書\\<yyyymmdd>.pdf"_qs, day), u"請求書\\20240115.pdf"_qs);
    // This pattern is not filled in: the brackets go and its letters stay as plain text.
    EXPECT_EQ(FormatCurrentDate(u"a\\<yy-mm>b"_qs, day), u"a\\yy-mmb"_qs);
    // Without a closing bracket the opening one is still dropped and the rest is left unformatted.
    EXPECT_EQ(FormatCurrentDate(u"a\\<yymm"_qs, day), u"a\\yymm"_qs);
    EXPECT_EQ(FormatCurrentDate(u"no marker <x>"_qs, day), u"no marker <x>"_qs);
    // 2024 is year 6 of the era. The second marker keeps its brackets.
    EXPECT_EQ(FormatCurrentDate(u"\\<和暦ｙ年ｍ月>\\<yy>"_qs, day), u"\\令和６年１月\\<yy>"_qs);
    EXPECT_EQ(FormatCurrentDate(u"x\\<yyyy/mm/dd>"_qs, QDate(1989, 1, 8)), u"x\\1989/01/08"_qs);
}

} // namespace
