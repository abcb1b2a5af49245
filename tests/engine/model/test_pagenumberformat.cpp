/*
 * Checks how a page number text is expanded, counted and validated. FormatPageNumberText fills
 * number fields from a list in order and leaves other conversions as text, CountPageNumberFields
 * counts those fields, and IsValidPageNumberFormat accepts formats with at most two of them. The
 * table rows run with page 2 of 3.
 */
#include "engine/base/pagenumbercheck.h"
#include "engine/base/pagenumberformat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char *name;
    const char16_t *format;
    const char16_t *expected;
};

// GoogleTest finds this function through the namespace of the struct and prints the row's name
// instead of its raw bytes.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

class PageFormat : public ::testing::TestWithParam<FormatCase> {};

// Page 2 of 3.
TEST_P(PageFormat, ExpandsOnlyNumbersAndPercent)
{
    const FormatCase &c = GetParam();
    // The first field takes 2 and the second 3. A third finds no number left and stays as written.
    EXPECT_EQ(FormatPageNumberText(QString::fromUtf16(c.format), {2, 3}),
              QString::fromUtf16(c.expected));
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, PageFormat,
    ::testing::Values(
        FormatCase{"default", u"PAGE = %d/%d", u"PAGE = 2/3"},
        FormatCase{"kanji", u"頁 %d", u"頁 2"},
        FormatCase{"width", u"%3d", u"  2"},
        FormatCase{"zeroPad", u"%03d/%03d", u"002/003"},
        FormatCase{"leftAlign", u"[%-3d]", u"[2  ]"},
        FormatCase{"percent", u"%d%%", u"2%"},
        // conversions that would read memory or write through printf stay text
        FormatCase{"string", u"%s %n %x", u"%s %n %x"},
        FormatCase{"surplus", u"%d %d %d", u"2 3 %d"},
        FormatCase{"dangling", u"100%", u"100%"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageFormatWidth, HugeWidthIsBounded)
{
    // The width does not fit in 32 bits. It is cut to 64, giving 63 blanks and the digit.
    const QString text = FormatPageNumberText(QStringLiteral("%99999999999d"), {7});
    EXPECT_EQ(text.size(), 64);
    EXPECT_TRUE(text.endsWith(u'7'));
}

TEST(PageFormatCount, CountsNumberFields)
{
    EXPECT_EQ(CountPageNumberFields(QStringLiteral("PAGE = %d/%d")), 2);
    // The second percent sign must not be read again with the following " d", which printf would
    // take for a number.
    EXPECT_EQ(CountPageNumberFields(QStringLiteral("%d%% done")), 1);
    EXPECT_EQ(CountPageNumberFields(QStringLiteral("%s")), 0);
}

TEST(PageFormatSign, NegativeNumbers)
{
    // The sign counts towards the width and stands before the zeros: four places give -005.
    EXPECT_EQ(FormatPageNumberText(QStringLiteral("%04d"), {-5}), QStringLiteral("-005"));
    EXPECT_EQ(FormatPageNumberText(QStringLiteral("%4d"), {-5}), QStringLiteral("  -5"));
}

// The check counts the fields the expansion fills, whatever else the text
// holds: a lone surrogate (not valid UTF-16) hides no third field.
TEST(PageFormatCheck, AcceptsOnlyWhatExpandsWithTwoFields)
{
    // The closing 0 is needed because fromUtf16 is called without a length.
    const char16_t lone[] = {u'%', u'd', u'%', u'd', u'%', u'd', 0xDC00, 0};
    const char16_t loneFirst[] = {0xD800, u'%', u'd', 0};
    // The check is stricter than the expansion: "100%" expands unchanged but is refused here. "%%"
    // passes without a number, while a text with no percent sign does not.
    const struct {
        QString format;
        bool valid;
    } rows[] = {
        {QString::fromUtf16(lone), false},
        {QString::fromUtf16(loneFirst), true},
        {QStringLiteral("PAGE = %d/%d"), true},
        {QStringLiteral("%03d%%"), true},
        {QStringLiteral("%-0-3d"), true},
        {QStringLiteral("%0d"), false},
        {QStringLiteral("%012d"), false},
        {QStringLiteral("%d %d %d"), false},
        {QStringLiteral("%s"), false},
        {QStringLiteral("100%"), false},
        {QStringLiteral("%%"), true},
        {QStringLiteral("no field"), false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(IsValidPageNumberFormat(row.format), row.valid) << row.format.toStdString();
        if (row.valid) {
            EXPECT_LE(CountPageNumberFields(row.format), 2);
        }
    }
}

} // namespace
