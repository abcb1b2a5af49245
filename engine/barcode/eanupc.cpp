#include "engine/barcode/eanupc.h"

namespace {

// Number sets A (odd), B (even) and C (right-hand), "1" a bar module.
const char *const kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char *const kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char *const kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};

// EAN-13: the sets of digits 2 to 7 chosen by the leading digit.
const char *const kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E, number system 0: the sets of the six digits chosen by the check digit.
const char *const kUpcEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                     "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

constexpr double kDataBar = -1.0; // data bars end one guard extension short

bool IsDigitChar(QChar c)
{
    return c.unicode() < 0x80 && PassesHalfWidthTest(c.unicode())
           && IndexOfSymbolChar(kDigitAlphabet, c.unicode()) >= 0;
}

// The required length checks shared by the four symbols: the data (or its
// planned length) must be `required` long and hold exactly that many digits.
BarcodeRefusal CheckDigits(const QString &data, int plannedLength, int required)
{
    if (data.isEmpty())
        return BarcodeRefusal::Empty;
    if (data.size() > kBarDataLimit)
        return BarcodeRefusal::TooLong;
    const int length = plannedLength >= 0 ? plannedLength : int(data.size());
    if (length != required)
        return BarcodeRefusal::Length;
    for (int i = 0; i < required; ++i) {
        if (i >= data.size() || !IsDigitChar(data[i]))
            return BarcodeRefusal::Character;
    }
    // Only the check digit may stand from its position to the end.
    if (data.size() != required)
        return BarcodeRefusal::Length;
    return BarcodeRefusal::None;
}

int DigitAt(const QString &s, int i)
{
    return s[i].unicode() - '0';
}

void AppendDigit(BarList &bars, const char *const set[10], int digit, double length)
{
    AppendBinaryPattern(bars, set[digit], length);
}

BarSymbol Refused(BarcodeRefusal why)
{
    BarSymbol s;
    s.refusal = why;
    return s;
}

} // namespace

int Modulo10CheckDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const char16_t c = digits[i].unicode();
        if (c < '0' || c > '9')
            return -1;
        sum += (c - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

QString ExpandUpcE(QStringView d)
{
    if (d.size() != 6)
        return {};
    for (QChar c : d) {
        if (c < u'0' || c > u'9')
            return {};
    }
    const QString s = d.toString();
    const char16_t last = s[5].unicode();
    if (last <= '2')
        return QStringLiteral("0") + s.mid(0, 2) + s[5] + QStringLiteral("0000") + s.mid(2, 3);
    if (last == '3')
        return QStringLiteral("0") + s.mid(0, 3) + QStringLiteral("00000") + s.mid(3, 2);
    if (last == '4')
        return QStringLiteral("0") + s.mid(0, 4) + QStringLiteral("00000") + s[4];
    return QStringLiteral("0") + s.mid(0, 5) + QStringLiteral("0000") + s[5];
}

double GuardExtension(double moduleWidth, bool extendedGuards)
{
    return extendedGuards ? TruncateUnits(4.0 * moduleWidth) : 0.0;
}

BarSymbol EncodeJan13(const QString &data, int plannedLength, bool extendedGuards)
{
    const BarcodeRefusal why = CheckDigits(data, plannedLength, 13);
    if (why != BarcodeRefusal::None)
        return Refused(why);
    if (Modulo10CheckDigit(QStringView(data).left(12)) != DigitAt(data, 12))
        return Refused(BarcodeRefusal::CheckDigit);

    BarSymbol s;
    s.moduleCount = kJan13ModuleCount;
    s.extendedGuards = extendedGuards;
    BarList &b = s.bars;
    b.push_back({0, 5.0, 0.0});
    AppendBinaryPattern(b, "101");
    const char *parity = kEan13Parity[DigitAt(data, 0)];
    for (int i = 1; i <= 6; ++i)
        AppendDigit(b, parity[i - 1] == 'A' ? kSetA : kSetB, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "01010");
    for (int i = 7; i <= 12; ++i)
        AppendDigit(b, kSetC, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "101");
    if (extendedGuards) {
        s.text = data.left(1) + u' ' + data.mid(1, 6) + u' ' + data.mid(7, 6);
        s.textShiftDivisor = 2;
        s.textShiftAlongRun = true;
    } else {
        s.text = data;
    }
    return s;
}

BarSymbol EncodeJan8(const QString &data, int plannedLength, bool extendedGuards)
{
    const BarcodeRefusal why = CheckDigits(data, plannedLength, 8);
    if (why != BarcodeRefusal::None)
        return Refused(why);
    if (Modulo10CheckDigit(QStringView(data).left(7)) != DigitAt(data, 7))
        return Refused(BarcodeRefusal::CheckDigit);

    BarSymbol s;
    s.moduleCount = kJan8ModuleCount;
    s.extendedGuards = extendedGuards;
    BarList &b = s.bars;
    AppendBinaryPattern(b, "101");
    for (int i = 0; i < 4; ++i)
        AppendDigit(b, kSetA, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "01010");
    for (int i = 4; i < 8; ++i)
        AppendDigit(b, kSetC, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "101");
    s.text = data;
    if (extendedGuards)
        s.textShiftDivisor = 4;
    return s;
}

BarSymbol EncodeUpcA(const QString &data, int plannedLength, bool extendedGuards)
{
    const BarcodeRefusal why = CheckDigits(data, plannedLength, 12);
    if (why != BarcodeRefusal::None)
        return Refused(why);
    if (Modulo10CheckDigit(QStringView(data).left(11)) != DigitAt(data, 11))
        return Refused(BarcodeRefusal::CheckDigit);

    BarSymbol s;
    s.moduleCount = kUpcAModuleCount;
    s.extendedGuards = extendedGuards;
    BarList &b = s.bars;
    b.push_back({0, 9.0, 0.0});
    AppendBinaryPattern(b, "101");
    // The first digit and the check digit are as long as the guards.
    AppendDigit(b, kSetA, DigitAt(data, 0), 0.0);
    for (int i = 1; i < 6; ++i)
        AppendDigit(b, kSetA, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "01010");
    for (int i = 6; i < 11; ++i)
        AppendDigit(b, kSetC, DigitAt(data, i), kDataBar);
    AppendDigit(b, kSetC, DigitAt(data, 11), 0.0);
    AppendBinaryPattern(b, "101");
    b.push_back({0, 9.0, 0.0});
    if (extendedGuards) {
        s.text = data.left(1) + QStringLiteral("  ") + data.mid(1, 5) + u' ' + data.mid(6, 5)
                 + QStringLiteral("  ")
                 + data.mid(11, 1);
        s.textShiftDivisor = 3;
    } else {
        s.text = data;
    }
    return s;
}

BarSymbol EncodeUpcE(const QString &data, int plannedLength, bool extendedGuards)
{
    BarcodeRefusal why = CheckDigits(data, plannedLength, 8);
    if (why == BarcodeRefusal::None && data[0] != u'0')
        why = BarcodeRefusal::NumberSystem;
    if (why != BarcodeRefusal::None)
        return Refused(why);
    const QString upcA = ExpandUpcE(QStringView(data).mid(1, 6));
    if (Modulo10CheckDigit(upcA) != DigitAt(data, 7))
        return Refused(BarcodeRefusal::CheckDigit);

    BarSymbol s;
    s.moduleCount = kUpcEModuleCount;
    s.extendedGuards = extendedGuards;
    BarList &b = s.bars;
    b.push_back({0, 9.0, 0.0});
    AppendBinaryPattern(b, "101");
    const char *parity = kUpcEParity[DigitAt(data, 7)];
    for (int i = 1; i <= 6; ++i)
        AppendDigit(b, parity[i - 1] == 'A' ? kSetA : kSetB, DigitAt(data, i), kDataBar);
    AppendBinaryPattern(b, "010101");
    b.push_back({0, 7.0, 0.0});
    if (extendedGuards) {
        s.text = data.left(1) + u' ' + data.mid(1, 6) + u' ' + data.mid(7, 1);
        s.textShiftDivisor = 4;
    } else {
        s.text = data;
    }
    return s;
}
