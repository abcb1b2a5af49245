/*
 * Encodes an address string into code values and four-state bars, and works out the pitch to draw
 * them at. EncodeCustomerBarcode fills exactly 20 values, appends the check value and only then
 * looks up three bars per value between the start and stop pairs. The two pitch functions are
 * independent of the encoder: CustomerPitch answers in drawing units and can refuse with -1, while
 * CustomerPixelsPerPitch answers in whole device pixels and gives at least 1.
 */
#include "engine/barcode/customer.h"

#include <algorithm>
#include <cmath>

namespace {

using B = CustomerBar;

// The postal table: values 0-9, "-", CC1..CC8.
const CustomerBar kValueBars[19][3] = {
    {B::Long, B::Timing, B::Timing},          // 0
    {B::Long, B::Long, B::Timing},            // 1
    {B::Long, B::Descender, B::Ascender},     // 2
    {B::Descender, B::Long, B::Ascender},     // 3
    {B::Long, B::Ascender, B::Descender},     // 4
    {B::Long, B::Timing, B::Long},            // 5
    {B::Descender, B::Ascender, B::Long},     // 6
    {B::Ascender, B::Long, B::Descender},     // 7
    {B::Ascender, B::Descender, B::Long},     // 8
    {B::Timing, B::Long, B::Long},            // 9
    {B::Timing, B::Long, B::Timing},          // -
    {B::Descender, B::Ascender, B::Timing},   // CC1
    {B::Descender, B::Timing, B::Ascender},   // CC2
    {B::Ascender, B::Descender, B::Timing},   // CC3
    {B::Timing, B::Descender, B::Ascender},   // CC4
    {B::Ascender, B::Timing, B::Descender},   // CC5
    {B::Timing, B::Ascender, B::Descender},   // CC6
    {B::Timing, B::Timing, B::Long},          // CC7
    {B::Long, B::Long, B::Long},              // CC8
};

constexpr int kCC1 = 11;
constexpr int kHyphen = 10;

} // namespace

CustomerBarExtent CustomerBarExtentOf(CustomerBar type)
{
    switch (type) {
    case CustomerBar::Long:
        return {3, 3};
    case CustomerBar::Ascender:
        return {3, 1};
    case CustomerBar::Descender:
        return {1, 3};
    case CustomerBar::Timing:
        return {1, 1};
    }
    return {1, 1};
}

const CustomerBar *CustomerValueBars(int value)
{
    return (value >= 0 && value < 19) ? kValueBars[value] : nullptr;
}

int CustomerCheckValue(const std::vector<int> &values)
{
    int sum = 0;
    for (int v : values)
        sum += v;
    // Makes the sum plus the check value a multiple of 19. For the data "1" the values are 1 and
    // nineteen pads of 14, sum 267; 267 % 19 = 1, so the check value is 18. A remainder of 0 gives
    // 19, which has no row in the table and becomes 0.
    const int check = 19 - sum % 19;
    return check == 19 ? 0 : check;
}

CustomerSymbol EncodeCustomerBarcode(const QString &data)
{
    CustomerSymbol s;
    if (data.isEmpty()) {
        s.refusal = BarcodeRefusal::Empty;
        return s;
    }
    if (data.size() > kBarDataLimit) {
        s.refusal = BarcodeRefusal::TooLong;
        return s;
    }
    for (QChar qc : data) {
        // Characters after the twentieth value are not examined, so an unsupported one there does
        // not cause a refusal.
        if (int(s.values.size()) >= kCustomerDataValues)
            break;
        const char16_t c = qc.unicode();
        const int index = IndexOfSymbolChar(kCustomerAlphabet, c);
        if (index < 0 || !PassesCustomerTest(c)) {
            s.refusal = BarcodeRefusal::Character;
            s.values.clear();
            return s;
        }
        if (index <= kHyphen) {
            s.values.push_back(index);
            continue;
        }
        // A to J: CC1 and 0-9; K to T: CC2 and 0-9; U to Z: CC3 and 0-5.
        const int letter = index - 11;
        // "A" has index 11, so letter is 0 and gives CC1 and 0; "Z" has index 36, so letter is 25
        // and gives CC3 and 5.
        s.values.push_back(kCC1 + letter / 10);
        if (int(s.values.size()) < kCustomerDataValues)
            s.values.push_back((index - 1) % 10);
    }
    while (int(s.values.size()) < kCustomerDataValues)
        s.values.push_back(kCustomerPad);
    s.check = CustomerCheckValue(s.values);
    s.values.push_back(s.check);

    s.bars = {B::Long, B::Descender};
    for (int v : s.values) {
        // No range check is needed: digits, hyphen, control codes, pad and check value all lie
        // within 0 to 18.
        const CustomerBar *bars = kValueBars[v];
        s.bars.insert(s.bars.end(), bars, bars + 3);
    }
    s.bars.push_back(B::Descender);
    s.bars.push_back(B::Long);
    return s;
}

double CustomerPitch(double pitchBase, bool variantF, bool himetric)
{
    const double L = pitchBase;
    if (!std::isfinite(L))
        return -1.0;
    if (variantF) {
        if (himetric)
            return std::clamp(L, 46.0, 69.0);
        if (L < 4.6)
            return -1.0;
        return std::min(L, 6.9);
    }
    const double scale = himetric ? 10.0 : 1.0;
    if (L < 4.8 * scale)
        return -1.0;
    // With scale 1, 5.7 gives 5; in himetric units 57 is brought to 5.7, truncated to 5 and
    // returned as 50.
    if (L <= 6.0 * scale)
        return TruncateUnits(L / scale) * scale;
    return 6.0 * scale;
}

int CustomerPixelsPerPitch(int dpi, double pitchBase)
{
    if (dpi <= 0)
        return 1;
    // Size of one device pixel in 0.1 mm, since an inch is 254 of these units.
    const double pixel = 254.0 / dpi;
    int n = 0;
    // 6.9 / pixel bounds the search, so it ends at every resolution.
    const int last = std::max(1, int(std::floor(6.9 / pixel)));
    // At 600 dpi a pixel is about 0.423: 11 pixels give 4.66, too small, and 12 give 5.08, so n is
    // 12.
    for (int k = 1; k <= last; ++k) {
        const double pitch = k * pixel;
        if (pitch >= 4.8 && pitch <= 6.9) {
            n = k;
            break;
        }
    }
    if (n == 0) {
        // No whole number of pixels lands in the range: take the nearest pitch.
        const int below = std::max(1, int(std::floor(4.8 / pixel)));
        const int above = below + 1;
        // The second term counts when a single pixel is already wider than 6.9, because below is
        // then forced to 1. At 72 dpi one pixel (3.53) misses the range by 1.27 and two (7.06) by
        // 0.16, so n is 2.
        const double gapBelow = std::max(0.0, 4.8 - below * pixel)
                                + std::max(0.0, below * pixel - 6.9);
        const double gapAbove = std::max(0.0, above * pixel - 6.9);
        n = gapAbove < gapBelow ? above : below;
    }
    // Shrinks the pitch to fit the frame, but not under 4.0. At 600 dpi with a pitch base of 9, n
    // falls from 12 to 10 and stops, since 9 pixels would give 3.81.
    while (n > pitchBase && n > 1 && (n - 1) * pixel >= 4.0)
        --n;
    return n;
}
