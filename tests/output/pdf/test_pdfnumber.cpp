#include "output/pdf/pdfnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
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

namespace {

// The memo gives the writer's text for every value, those it keeps, those
// it drops (too long, or pushed out by another value at the same place) and
// those it must not keep (non-finite), asked in turn and again.
TEST(PdfNumber, MemoTextsEqualTheWrittenOnes)
{
    std::vector<double> values = {0,       -0.0,    0.004,   -0.004,  5867.96, -103.94,
                                  1417.32, 12345.67, -1234.5, 1e13,   99999.995,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 random(61);
    std::uniform_real_distribution<double> coordinate(-8000.0, 8000.0);
    for (int i = 0; i < 5000; ++i)
        values.push_back(std::round(coordinate(random) * 1000.0) / 1000.0);
    auto memo = std::make_unique<output::pdf::PdfNumberMemo>();
    for (int round = 0; round < 3; ++round) {
        for (double v : values) {
            char expected[output::pdf::kMaxPdfNumberLength];
            char written[output::pdf::kMaxPdfNumberLength];
            const char *expectedEnd = output::pdf::writePdfNumber(expected, v, 2, true);
            const char *writtenEnd = memo->write(written, v);
            ASSERT_EQ(QByteArray(written, writtenEnd - written),
                      QByteArray(expected, expectedEnd - expected))
                << v << " round " << round;
        }
    }
}

} // namespace
