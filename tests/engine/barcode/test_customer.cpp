// The customer barcode: code values, check value, bar types read back from a
// painted symbol, pitches and pixels per pitch.

#include "engine/barcode/customer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the customer barcode from its values to its painted bars, and then the arithmetic that
// sizes it. A symbol is 20 data values and a check value, three bars each, between two start and
// two stop bars: 21 x 3 + 4 = 67. Values 0 to 9 are the digits, 10 is the hyphen, and 11 to 18 are
// the control codes, of which 14 fills unused places. Values() builds such a padded list without
// the check.
std::vector<int> Values(std::initializer_list<int> head, int padding)
{
    std::vector<int> v(head);
    v.insert(v.end(), padding, 14);
    return v;
}

TEST(CustomerBarcode, PostalCodeAndAddressNumber)
{
    const CustomerSymbol s = EncodeCustomerBarcode(QStringLiteral("11300333-2-1"));
    ASSERT_TRUE(s.ok());
    // Twelve values and eight pads sum to 37 + 8 x 14 = 149. 149 mod 19 is 16, so the check that
    // brings the sum to a multiple of 19 is 3.
    std::vector<int> expected = Values({1, 1, 3, 0, 0, 3, 3, 3, 10, 2, 10, 1}, 8);
    expected.push_back(3);
    EXPECT_EQ(s.values, expected);
    EXPECT_EQ(s.check, 3);
    EXPECT_EQ(s.bars.size(), std::size_t(kCustomerBarCount));
}

struct ValueCase {
    const char *name;
    const char16_t *data;
    std::vector<int> head; // the first values; the rest up to 20 are CC4
};

// A letter takes two values: a control code for its group of ten and its place in that group. Z is
// letter 25 counted from 0, hence 13 and 5. The cut at twenty values may fall between the two.
const ValueCase kValueCases[] = {
    {"letters are control code and digit", u"AKZ", {11, 0, 12, 0, 13, 5}},
    {"a letter at the twentieth value keeps only its control code",
     u"1234567890123456789A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
    {"values past the twentieth are dropped", u"1234567890123456789012345",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
};

TEST(CustomerBarcode, ValuesOfLettersAndLongData)
{
    for (const ValueCase &c : kValueCases) {
        const CustomerSymbol s = EncodeCustomerBarcode(QString::fromUtf16(c.data));
        ASSERT_TRUE(s.ok()) << c.name;
        std::vector<int> expected = c.head;
        expected.resize(kCustomerDataValues, kCustomerPad);
        EXPECT_EQ(std::vector<int>(s.values.begin(), s.values.end() - 1), expected) << c.name;
        // The check is recomputed over the padded and cut list, so it has to cover the pads and
        // leave out whatever was dropped.
        EXPECT_EQ(s.values.back(), CustomerCheckValue(expected)) << c.name;
    }
}

TEST(CustomerBarcode, RefusesWhatThePostalAlphabetLacks)
{
    for (const char16_t *data : {u"113a", u"113 0033", u"１130033", u"113+0033", u""})
        EXPECT_FALSE(EncodeCustomerBarcode(QString::fromUtf16(data)).ok());
}

TEST(CustomerBarcode, CheckValueNeverNineteen)
{
    // A sum that is already a multiple of 19 needs 0, as there are just 19 values, 0 to 18. For 18
    // the missing amount is 1.
    EXPECT_EQ(CustomerCheckValue(std::vector<int>(20, 0)), 0);
    EXPECT_EQ(CustomerCheckValue({18}), 1);
}

// Paints the bars with a pitch of 4 pixels around a centre line and classes
// every bar by how far it reaches above and below that line.
std::string ClassedBars(const CustomerSymbol &s)
{
    const int p = 4;
    const int centre = 40;
    // Each bar takes two pitches, one dark and one light, with a pitch of margin at both ends.
    QImage image((2 * kCustomerBarCount + 2) * p, 2 * centre, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = p;
    for (CustomerBar bar : s.bars) {
        const CustomerBarExtent e = CustomerBarExtentOf(bar);
        painter.fillRect(x, centre - e.above * p, p, (e.above + e.below) * p, Qt::black);
        x += 2 * p;
    }
    // Painting has to end before the pixels are read back.
    painter.end();
    std::string types;
    for (int i = 0; i < kCustomerBarCount; ++i) {
        // Samples the middle of bar i: with p = 4 the second bar starts at 12 and is read at
        // column 14.
        const int column = p + 2 * p * i + p / 2;
        int top = centre;
        while (top > 0 && qGray(image.pixel(column, top - 1)) < 128)
            --top;
        int bottom = centre;
        while (bottom < image.height() && qGray(image.pixel(column, bottom)) < 128)
            ++bottom;
        // A bar reaches far on a side when it passes two pitches, here 8 pixels. Both sides give
        // type 1, above alone 2, below alone 3, neither 4.
        const bool tall = centre - top > 2 * p;
        const bool deep = bottom - centre > 2 * p;
        types += tall ? (deep ? '1' : '2') : (deep ? '3' : '4');
    }
    return types;
}

TEST(CustomerBarcode, PaintedBarsFollowThePostalTable)
{
    // The postal table: bar types of "0"-"9", "-" and CC1-CC8.
    const char *const table[19] = {"144", "114", "132", "312", "123", "141", "321",
                                   "213", "231", "411", "414", "324", "342", "234",
                                   "432", "243", "423", "441", "111"};
    // This text yields the values 0 to 14, so the digits, the hyphen and CC1 to CC4 are each
    // compared. They sum to 133 = 7 x 19 with the pads, so the check value is 0.
    const CustomerSymbol s = EncodeCustomerBarcode(QStringLiteral("0123456789-AKU"));
    ASSERT_TRUE(s.ok());
    std::string expected = "13";
    for (int v : s.values)
        expected += table[v];
    expected += "31";
    EXPECT_EQ(ClassedBars(s), expected);
    // Spelled out for one of them: start, "1", "-", CC4, stop.
    const CustomerSymbol one = EncodeCustomerBarcode(QStringLiteral("1-"));
    const std::string bars = ClassedBars(one);
    EXPECT_EQ(bars.substr(0, 2), "13");
    EXPECT_EQ(bars.substr(2, 3), "114");
    EXPECT_EQ(bars.substr(5, 3), "414");
    EXPECT_EQ(bars.substr(8, 3), "432");
    // The stop follows 2 start bars and 21 x 3 value bars, hence offset 65.
    EXPECT_EQ(bars.substr(65, 2), "31");
}

struct PitchCase {
    const char *name;
    double frame;
    bool variantF;
    bool himetric;
    double pitch; // -1 refused
};

// The frame is divided by 133, the pitches of 67 bars and the 66 gaps between them: 700 / 133 =
// 5.26. The normal variant cuts this to 5 and F keeps it. In 0.01 mm the F pitch of 5000 / 133 =
// 37.6 is raised to 46, where in 0.1 mm units too small a pitch is refused.
const PitchCase kPitchCases[] = {
    {"798 units: pitch 6", 798, false, false, 6},
    {"700 units: pitch 5", 700, false, false, 5},
    {"600 units: refused", 600, false, false, -1},
    {"1000 units: at most 6", 1000, false, false, 6},
    {"F keeps the fraction", 700, true, false, 700.0 / 133},
    {"F refuses below 4.6", 600, true, false, -1},
    {"F at most 6.9", 1000, true, false, 6.9},
    {"F in 0.01 mm: at least 46", 5000, true, true, 46},
    {"F in 0.01 mm: at most 69", 10000, true, true, 69},
    {"normal in 0.01 mm: whole 0.1 mm", 7000, false, true, 50},
};

TEST(CustomerBarcode, PitchFromTheFrame)
{
    for (const PitchCase &c : kPitchCases)
        EXPECT_DOUBLE_EQ(CustomerPitch(c.frame / kCustomerPitchCount, c.variantF, c.himetric),
                         c.pitch)
            << c.name;
}

struct PixelCase {
    int dpi;
    double pitchBase;
    int pixels;
};

TEST(CustomerBarcode, PixelsPerPitchWhenPrinting)
{
    // At 600 dpi a pixel is 0.423 units of 0.1 mm, so 12 pixels make 5.08. With a base of 5 the
    // count stops at 10 pixels (4.23), because 9 would give 3.81, under 4.0.
    const PixelCase cases[] = {
        {600, 100, 12}, {300, 100, 6}, {96, 100, 2}, {203, 100, 4},
        // No whole number of pixels lands within 4.8 to 6.9: the nearest.
        {30, 100, 1}, {60, 100, 1}, {108, 100, 2},
        // A pitch base of 11 pixels lowers 12 while 11 pixels stay 4.0 or more.
        {600, 11, 11}, {600, 5, 10},
    };
    for (const PixelCase &c : cases)
        EXPECT_EQ(CustomerPixelsPerPitch(c.dpi, c.pitchBase), c.pixels) << c.dpi;
    // For each resolution at least one pixel must remain, and one pixel fewer than the result must
    // not pass 6.9, so the result overshoots the limit by less than a pixel.
    for (int dpi = 1; dpi <= 2400; ++dpi) {
        const int n = CustomerPixelsPerPitch(dpi, 1000);
        EXPECT_GE(n, 1);
        EXPECT_LE((n - 1) * 254.0 / dpi, 6.9) << dpi;
    }
}

} // namespace
