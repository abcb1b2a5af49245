#pragma once
// The four-state customer barcode of the Japanese postal service: postal code
// and address number in 20 code values with a check value, 67 bars of four
// heights on a fixed pitch (a bar and a gap each one pitch).

#include "engine/barcode/barlist.h"

#include <QString>

#include <vector>

// Bar types, by their extent from the symbol's centre line in pitches.
enum class CustomerBar {
    Long = 1,      // 3 above to 3 below
    Ascender = 2,  // 3 above to 1 below
    Descender = 3, // 1 above to 3 below
    Timing = 4,    // 1 above to 1 below
};

// Extent of a bar type above and below the centre line, in pitches.
struct CustomerBarExtent {
    int above;
    int below;
};
CustomerBarExtent CustomerBarExtentOf(CustomerBar type);

constexpr int kCustomerDataValues = 20;   // code values before the check value
constexpr int kCustomerBarCount = 67;     // start 2, 21 values of 3, stop 2
constexpr int kCustomerPitchCount = 133;  // 67 bars and the 66 gaps between them
constexpr int kCustomerPad = 14;          // CC4, filling up to 20 values

// Code values: "0"-"9" 0-9, "-" 10, CC1..CC8 11..18.
struct CustomerSymbol {
    std::vector<int> values;            // 20 data values and the check value
    int check = 0;
    std::vector<CustomerBar> bars;      // the 67 bars in drawing order
    BarcodeRefusal refusal = BarcodeRefusal::None;

    bool ok() const { return refusal == BarcodeRefusal::None; }
};

// Encodes the data: letters become a control code and a digit, values past
// the twentieth are dropped (a letter that would take the 20th and 21st keeps
// only its control code), fewer are padded with CC4.
CustomerSymbol EncodeCustomerBarcode(const QString &data);

// The check value of 20 values: 19 - (sum mod 19), 0 instead of 19.
int CustomerCheckValue(const std::vector<int> &values);

// The three bar types of a code value 0..18.
const CustomerBar *CustomerValueBars(int value);

// The pitch in drawing units for a pitch base L (frame length along the run /
// 133), with the y axis up. Normal variant: L below 4.8 refused (-1), up to 6.0
// truncated to whole units, 6 above. Variant F: L kept within 4.6 .. 6.9
// (below 4.6 refused). himetric: the units are 0.01 mm; variant F then keeps L
// within 46 .. 69 and never refuses, the normal variant applies its limits
// times ten and keeps whole 0.1 mm.
double CustomerPitch(double pitchBase, bool variantF, bool himetric);

// Device pixels per pitch when printing at dpi dots per inch, pitchBase the
// frame length / 133 in device pixels: the smallest n >= 1 whose pitch lies
// within 4.8 .. 6.9 (0.1 mm), lowered while it exceeds the pitch base and
// (n - 1) pixels stay at least 4.0. Where no n falls within the range, the n
// whose pitch lies nearest to it (the smaller on a tie).
int CustomerPixelsPerPitch(int dpi, double pitchBase);
