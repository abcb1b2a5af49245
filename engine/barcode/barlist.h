#pragma once
// What every bar symbology shares before anything is drawn: the bar list, the
// character tests that refuse data, the alphabet lookups and the module-width
// rule. Encoders here return their bars in modules; the bar painter gets them
// in drawing units through ScaleBarList once the module width is known.

#include <QString>

#include <vector>

// One bar or space of a bar list, in reading order.
// In an encoder's BarSymbol: width in modules (narrow 1, wide the ratio R) and
// length in guard extensions (0 ordinary bar, -1 a data bar that ends one
// extension short of the text side). After ScaleBarList both are drawing units.
struct BARCODEDATA {
    int bar = 0;         // 1 a bar (drawn), 0 a space (only advances)
    double width = 0.0;  // along the run
    double length = 0.0; // reach beyond the bar zone toward the text; negative ends short
};

using BarList = std::vector<BARCODEDATA>;

// Why an encoder gave no symbol.
enum class BarcodeRefusal {
    None,
    Empty,         // no data
    TooLong,       // beyond the 127-character working buffer (CODE39: 125)
    Length,        // the symbology needs another length (or an even one)
    Character,     // a character the symbology or its test does not take
    CheckDigit,    // the check digit is not the computed one
    NumberSystem,  // UPC-E other than number system 0
    StartStop,     // NW7 start or stop character missing or misplaced
    Settings,      // sizes, levels or versions outside their ranges
    Capacity,      // the data does not fit the symbol
    ThinModule,    // the module would be narrower than one unit
};

// An encoded bar symbol: everything a bar drawer needs besides the frame.
struct BarSymbol {
    BarList bars;               // widths in modules, lengths in guard extensions
    double moduleCount = 0.0;   // frame length along the run / moduleCount = module width
    QString text;               // the human-readable text, as the drawer writes it
    bool extendedGuards = false; // data bars shortened by the guard extension e
    int textShiftDivisor = 0;   // extended guards: the text frame moves by f / this
    bool textShiftAlongRun = false; // orientation 0 also moves the text along the run (JAN13)
    BarcodeRefusal refusal = BarcodeRefusal::None;

    bool ok() const { return refusal == BarcodeRefusal::None; }
};

// The longest data the bar drawers take: their working buffer holds 127
// characters and the terminator; CODE39 adds its two asterisks there.
constexpr int kBarDataLimit = 127;
constexpr int kCode39DataLimit = 125;

// Character tests on one UTF-16 unit (the third class set of the platform).
bool PassesHalfWidthTest(char16_t c);  // refuses what is not half-width
bool PassesCode128Test(char16_t c);    // refuses full-width and katakana
bool PassesCustomerTest(char16_t c);   // refuses non half-width, symbols, full-width katakana

// Position (from 0) of c in alphabet, comparing whole 16-bit codes; -1 when absent.
int IndexOfSymbolChar(const char16_t *alphabet, char16_t c);

inline constexpr char16_t kDigitAlphabet[] = u"0123456789";
inline constexpr char16_t kNw7Alphabet[] = u"0123456789-$:/.+ABCDabcd";
inline constexpr char16_t kCode39Alphabet[] = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
inline constexpr char16_t kCustomerAlphabet[] = u"0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// x truncated toward zero to a whole unit, after lifting a value that lies a
// representation error below a whole number onto it (2.9999999999 -> 3), as
// the system's rounding-down routine does.
double TruncateUnits(double x);

// The outcome of the module-width rule for one symbol.
struct ModuleWidth {
    double width = 0.0;       // the module to draw with, in drawing units
    bool refused = false;     // below one unit with the y axis up: warning box, result 0
    bool thinWarning = false; // below 3.18 units: warning box under the symbol
};

// Applies the module-width rule to the raw module m = frame length / count.
// ySign +1 (drawing units, y up) refuses m < 1; ySign -1 (device pixels)
// raises it to 1. Without fit the width is truncated to whole units.
// thinModuleWarning is always set by the drawing entry; the control clears it.
ModuleWidth ApplyModuleWidthRule(double m, int ySign, bool fit, bool thinModuleWarning);

// Narrower than this (in 0.1 mm) modules are flagged with the warning box.
constexpr double kThinModuleLimit = 3.18;

// The bar list in drawing units: widths times the module width, lengths times
// the guard extension.
BarList ScaleBarList(const BarList &modules, double moduleWidth, double extension);

// Sum of the widths of a list (its length along the run in the list's units).
double BarListLength(const BarList &bars);

// Appends elements for a pattern of digits, alternating bar and space from
// firstBar: each digit is that many modules ("0" and "1" patterns use
// AppendBinaryPattern instead).
void AppendWidthPattern(BarList &bars, const char *widths, bool firstBar, double length = 0.0);

// Appends one module-wide element per pattern character: "1" a bar, "0" a space.
void AppendBinaryPattern(BarList &bars, const char *pattern, double length = 0.0);
