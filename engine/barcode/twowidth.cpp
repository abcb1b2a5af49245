/*
 * Draws three symbologies as lists of alternating bars and spaces, each narrow (1 module) or wide
 * (the ratio). Each encoder checks length and characters, appends pattern strings from the tables,
 * and sets a module count computed by formula rather than by adding up the list. The width
 * functions divide a frame length by that same formula, so a change to a pattern's element count
 * must be carried into its formula too. A refusal returns a fresh symbol holding just the reason,
 * never a half-built list.
 */
#include "engine/barcode/twowidth.h"

namespace {

// ITF digits: five elements, "1" wide.
const char *const kItfDigits[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};

// Codabar, in the order of "0123456789-$:/.+ABCD": seven elements bar first.
const char *const kNw7Patterns[20] = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
    "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
    "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

// Code 39 in the order of kCode39Alphabet: nine elements bar first, "1" wide.
const char *const kCode39Patterns[44] = {
    "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "000110100", "100001001", "001001001",
    "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110",
    "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010010100", "010101000", "010100010",
    "010001010", "000101010"};

// Each call starts with a bar again. A pattern with an odd number of elements therefore ends in a
// bar, and the caller must add a space before the next pattern; the four-element ITF start already
// ends in a space.
void AppendTwoWidth(BarList &bars, const char *pattern, double ratio)
{
    bool bar = true;
    for (const char *p = pattern; *p; ++p) {
        bars.push_back({bar ? 1 : 0, *p == '1' ? ratio : 1.0, 0.0});
        bar = !bar;
    }
}

BarSymbol Refused(BarcodeRefusal why)
{
    BarSymbol s;
    s.refusal = why;
    return s;
}

// Positions 16 to 19 are "A"-"D" and those from 20 on their small letters; a character not found
// gives a negative index and so fails as well.
bool IsNw7StartStop(char16_t c)
{
    const int i = IndexOfSymbolChar(kNw7Alphabet, c);
    return i >= 16;
}

int Nw7PatternIndex(char16_t c)
{
    const int i = IndexOfSymbolChar(kNw7Alphabet, c);
    return i >= 20 ? i - 4 : i; // "a"-"d" draw as "A"-"D"
}

double TruncatedUnlessFit(double m, bool fit)
{
    return fit ? m : TruncateUnits(m);
}

} // namespace

double EffectiveRatio(double ratio, bool fit)
{
    return (fit && ratio >= 2.0 && ratio <= 3.0) ? ratio : 3.0;
}

double ITFModuleCount(int n, double ratio)
{
    // A digit has two wide and three narrow elements, the start four narrow, the stop one wide and
    // two narrow. Four digits at ratio 3 take 9 x 4 + 3 + 6 = 45 modules.
    return (2.0 * ratio + 3.0) * n + ratio + 6.0;
}

double Code39ModuleCount(int n, double ratio)
{
    // An inner character takes three wide and six narrow elements plus the gap after it. The two
    // asterisks add 6R + 12 and one gap, which makes the 13. With n = 3 and ratio 3 this is 9 + 7
    // + 13 + 18 = 47.
    return 3.0 * ratio * (n - 2) + 7.0 * (n - 2) + 13.0 + 6.0 * ratio;
}

double NW7ModuleCount(int n, double ratio)
{
    // The same scheme with two wide and five narrow elements per inner character, and three wide
    // and four narrow in the start and stop. With n = 3 and ratio 3 this is 6 + 6 + 9 + 18 = 39.
    return 2.0 * ratio * (n - 2) + 6.0 * (n - 2) + 9.0 + 6.0 * ratio;
}

double ITFModuleWidth(double frameLength, int n, bool fit, double ratio)
{
    return TruncatedUnlessFit(frameLength / ITFModuleCount(n, ratio), fit);
}

double NW7ModuleWidth(double frameLength, int n, bool fit, double ratio)
{
    return TruncatedUnlessFit(frameLength / NW7ModuleCount(n, ratio), fit);
}

double Code39ModuleWidth(double frameLength, int n, bool fit, double ratio)
{
    return TruncatedUnlessFit(frameLength / Code39ModuleCount(n, ratio), fit);
}

BarSymbol EncodeITF(const QString &data, int plannedLength, double ratio)
{
    if (data.isEmpty())
        return Refused(BarcodeRefusal::Empty);
    if (data.size() > kBarDataLimit)
        return Refused(BarcodeRefusal::TooLong);
    const int n = plannedLength >= 0 ? plannedLength : int(data.size());
    // Digits are drawn in pairs, so an odd count has no symbol.
    if (n % 2 != 0 || n == 0)
        return Refused(BarcodeRefusal::Length);

    BarSymbol s;
    s.moduleCount = ITFModuleCount(n, ratio);
    AppendTwoWidth(s.bars, "0000", ratio);
    for (int i = 0; i < n; i += 2) {
        // Also catches a planned length beyond the data, before either digit of the pair is read.
        if (i + 1 >= data.size())
            return Refused(BarcodeRefusal::Length); // a pair without its second digit
        const char16_t a = data[i].unicode();
        const char16_t b = data[i + 1].unicode();
        const int da = IndexOfSymbolChar(kDigitAlphabet, a);
        const int db = IndexOfSymbolChar(kDigitAlphabet, b);
        if (da < 0 || db < 0 || !PassesHalfWidthTest(a) || !PassesHalfWidthTest(b))
            return Refused(BarcodeRefusal::Character);
        // The first digit sets the bars and the second the spaces between them. "12" at ratio 3
        // joins 10001 and 01001 into the widths 3 1 1 3 1 1 1 1 3 3, together 18 modules.
        for (int k = 0; k < 5; ++k) {
            s.bars.push_back({1, kItfDigits[da][k] == '1' ? ratio : 1.0, 0.0});
            s.bars.push_back({0, kItfDigits[db][k] == '1' ? ratio : 1.0, 0.0});
        }
    }
    AppendTwoWidth(s.bars, "100", ratio);
    s.text = data;
    return s;
}

BarSymbol EncodeNW7(const QString &data, int plannedLength, double ratio)
{
    if (data.isEmpty())
        return Refused(BarcodeRefusal::Empty);
    if (data.size() > kBarDataLimit)
        return Refused(BarcodeRefusal::TooLong);
    const int n = plannedLength >= 0 ? plannedLength : int(data.size());
    if (n < 2 || !IsNw7StartStop(data[0].unicode()))
        return Refused(BarcodeRefusal::StartStop);
    int stop = -1;
    for (int i = 1; i < data.size(); ++i) {
        if (IsNw7StartStop(data[i].unicode())) {
            stop = i;
            break;
        }
    }
    // The first start or stop character after the opening one must be exactly the last planned
    // one. "A12B34" with a planned length of 4 passes and is cut to "A12B"; with its own length of
    // 6 it is refused. This also keeps n within the data.
    if (stop != n - 1)
        return Refused(BarcodeRefusal::StartStop);

    BarSymbol s;
    const QStringView used = QStringView(data).left(n);
    for (QChar qc : used) {
        const char16_t c = qc.unicode();
        const int i = Nw7PatternIndex(c);
        if (i < 0 || !PassesHalfWidthTest(c))
            return Refused(BarcodeRefusal::Character);
        AppendTwoWidth(s.bars, kNw7Patterns[i], ratio);
        // The gap follows the last character too, but the module count leaves that final one out.
        s.bars.push_back({0, 1.0, 0.0});
    }
    s.moduleCount = NW7ModuleCount(n, ratio);
    s.text = used.toString();
    return s;
}

BarSymbol EncodeCode39(const QString &data, int plannedLength, double ratio)
{
    if (data.isEmpty())
        return Refused(BarcodeRefusal::Empty);
    if (data.size() > kCode39DataLimit)
        return Refused(BarcodeRefusal::TooLong);
    // The asterisks are added after the length test, so the limit applies to the caller's data
    // alone.
    const QString framed = u'*' + data + u'*';
    const int n = plannedLength >= 0 ? plannedLength + 2 : int(framed.size());

    BarSymbol s;
    for (int k = 0; k < framed.size(); ++k) {
        const char16_t c = framed[k].unicode();
        const int i = IndexOfSymbolChar(kCode39Alphabet, c);
        if (i < 0 || !PassesHalfWidthTest(c))
            return Refused(BarcodeRefusal::Character);
        AppendTwoWidth(s.bars, kCode39Patterns[i], ratio);
        s.bars.push_back({0, 1.0, 0.0});
    }
    s.moduleCount = Code39ModuleCount(n, ratio);
    s.text = framed;
    return s;
}
