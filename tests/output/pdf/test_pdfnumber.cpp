#include "output/pdf/pdfnumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using output::pdf::appendPdfFixed;
using output::pdf::appendPdfNumber;
using output::pdf::pdfFixed;
using output::pdf::pdfNumber;

QByteArray appended(double value, int decimals, bool fixed)
{
    QByteArray out("x");
    fixed ? appendPdfFixed(out, value, decimals) : appendPdfNumber(out, value, decimals);
    return out.mid(1);
}

// The quick writer gives the exact texts of the formatting it replaces:
// halves, tiny negatives, large values, non-finite values and random ones.
TEST(PdfNumber, AppendedTextsEqualTheFormattedOnes)
{
    std::vector<double> values = {0,      -0.0,    0.125,  -0.125, 2.5,   0.005,  -0.004,
                                  1.005,  599.995, 1e6,    -1e6,   1e13,  12345.6789,
                                  0.0001, 7016.535, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  // every count of whole digits, the last pair odd or even
                                  9,      10,      99,     100,    999.999, 1000.0004, 54321.5,
                                  123456.75, 9999999.5, 12345678.25, 999999999.875,
                                  99999999999.99, 123456789012.0, -0.996, -9.9999};
    std::mt19937 random(60);
    std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
    for (int i = 0; i < 20000; ++i)
        values.push_back(coordinate(random));
    for (double v : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            ASSERT_EQ(appended(v, decimals, false), pdfNumber(v, decimals)) << v << " " << decimals;
            ASSERT_EQ(appended(v, decimals, true), pdfFixed(v, decimals)) << v << " " << decimals;
        }
    }
}

} // namespace
