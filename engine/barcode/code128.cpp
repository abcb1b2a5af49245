/*
 * Turns data with written tokens into the bars, symbol values and module count of one symbol.
 * EncodeEAN128 checks the prefix and picks the start set, then hands over to EncodeCode128, which
 * does the encoding for both. Tokens become single control characters first, because the length
 * estimate and the main loop work one character at a time. The loop values a character in the
 * current set, draws it, adds it to the weighted sum and lets ChangeSet pick the set for the next
 * one. A refusal returns a fresh symbol, so partly built bars are dropped.
 */
#include "engine/barcode/code128.h"

namespace {

const char *const kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232"};

// Seven elements and 13 modules, against six elements and 11 modules for a value pattern; the
// extra element makes the symbol end on a bar.
const char *const kStopPattern = "2331112";

constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;

// Values of the control characters per set (-1: refused in that set).
const int kControlValues[3][8] = {
    {102, 97, 96, 101, -1, kCodeB, kCodeC, kShift},
    {102, 97, 96, 100, kCodeA, -1, kCodeC, kShift},
    {102, -1, -1, -1, kCodeA, kCodeB, -1, -1},
};

bool IsControl(char16_t c)
{
    return c >= kCode128Fn1 && c <= kCode128Shift;
}

bool IsAsciiDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

void AppendValue(BarList &bars, int value)
{
    // A value pattern has six elements and so ends on a space, which is why each value can start
    // with a bar again.
    AppendWidthPattern(bars, kPatterns[value], true);
}

qsizetype IndexOfControl(QStringView s, char16_t control, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i].unicode() == control)
            return i;
    }
    return -1;
}

// The number of characters set C will encode in pairs, estimated from the
// CODE C, CODE A and CODE B controls the data holds.
int EstimatePairedDigits(QStringView s, Code128Set startSet)
{
    int total = 0;
    // A start in set C opens the first run at once; otherwise it opens at the first CODE C
    // control, and without one the result is 0.
    qsizetype begin = startSet == Code128Set::C ? 0 : IndexOfControl(s, kCode128CodeC, 0);
    while (begin >= 0) {
        qsizetype end = IndexOfControl(s, kCode128CodeA, begin + 1);
        if (end < 0)
            end = IndexOfControl(s, kCode128CodeB, begin + 1);
        if (end < 0)
            end = s.size();
        // The run includes its opening CODE C control, so controls are subtracted to leave the
        // digits: "12" and "34" after a CODE C give 5 - 1 = 4.
        total += int(end - begin) - CountCode128Controls(s.mid(begin, end - begin));
        if (end >= s.size())
            break;
        begin = IndexOfControl(s, kCode128CodeC, end + 1);
    }
    return total;
}

Code128Symbol Refused(BarcodeRefusal why)
{
    Code128Symbol s;
    s.refusal = why;
    return s;
}

// The set after value v was encoded in set `set`.
void ChangeSet(Code128Set &set, int v, bool &shiftPending, Code128Set &beforeShift)
{
    // A shift holds for one value: the call that sees it switches the set, and the next call puts
    // the old set back before it looks at v.
    if (shiftPending) {
        set = beforeShift;
        shiftPending = false;
    }
    // The same number means different things per set. 101 is FN4 in set A and 100 is FN4 in set B,
    // so neither changes its own set; in set C, 98 and 99 are digit pairs and are not tested
    // there.
    switch (set) {
    case Code128Set::A:
        if (v == kShift) {
            beforeShift = set;
            set = Code128Set::B;
            shiftPending = true;
        } else if (v == kCodeB) {
            set = Code128Set::B;
        } else if (v == kCodeC) {
            set = Code128Set::C;
        }
        break;
    case Code128Set::B:
        if (v == kShift) {
            beforeShift = set;
            set = Code128Set::A;
            shiftPending = true;
        } else if (v == kCodeA) {
            set = Code128Set::A;
        } else if (v == kCodeC) {
            set = Code128Set::C;
        }
        break;
    case Code128Set::C:
        if (v == kCodeA)
            set = Code128Set::A;
        else if (v == kCodeB)
            set = Code128Set::B;
        break;
    }
}

} // namespace

const QStringList &Code128TokenNames()
{
    static const QStringList names = {
        QStringLiteral("<FN1>"), QStringLiteral("<FN2>"), QStringLiteral("<FN3>"),
        QStringLiteral("<FN4>"), QStringLiteral("<CDA>"), QStringLiteral("<CDB>"),
        QStringLiteral("<CDC>"), QStringLiteral("<SFT>")};
    return names;
}

QString ReplaceCode128Tokens(const QString &text)
{
    QString s = text;
    const QStringList &names = Code128TokenNames();
    // The position in the name list is the offset from kCode128Fn1, so the list must keep the
    // order of the control constants and of the columns in kControlValues.
    for (int i = 0; i < names.size(); ++i)
        s.replace(names[i], QString(QChar(char16_t(kCode128Fn1 + i))));
    return s;
}

QString RemoveCode128Marks(const QString &text, bool tokens)
{
    QString s = text;
    if (tokens) {
        for (const QString &name : Code128TokenNames())
            s.remove(name);
    } else {
        s.removeIf([](QChar c) { return IsControl(c.unicode()); });
    }
    return s;
}

int CountCode128Controls(QStringView text)
{
    int n = 0;
    for (QChar c : text)
        n += IsControl(c.unicode()) ? 1 : 0;
    return n;
}

int Code128Value(Code128Set set, char16_t c)
{
    // The enum starts at 1 while the rows of the table start at 0.
    const int setIndex = int(set) - 1;
    if (IsControl(c))
        return kControlValues[setIndex][c - kCode128Fn1];
    switch (set) {
    case Code128Set::A:
        if (c >= 0x20 && c <= 0x5F)
            return c - 0x20;
        // Codes 1 to 31 follow on as values 65 to 95. Value 64 would belong to code 0, which is
        // refused here.
        if (c >= 0x01 && c <= 0x1F)
            return c - 0x01 + 65;
        return -1;
    case Code128Set::B:
        return (c >= 0x20 && c <= 0x7F) ? c - 0x20 : -1;
    case Code128Set::C:
        return -1;
    }
    return -1;
}

const char *Code128Pattern(int value)
{
    return (value >= 0 && value < 106) ? kPatterns[value] : nullptr;
}

Code128Symbol EncodeCode128(const QString &data, Code128Set startSet, int plannedLength,
                            bool ean128)
{
    if (data.isEmpty())
        return Refused(BarcodeRefusal::Empty);
    // The limit applies to the data as written: a token counts five characters, and parentheses
    // count too.
    if (data.size() > kBarDataLimit)
        return Refused(BarcodeRefusal::TooLong);

    QString s = ReplaceCode128Tokens(data);
    QString text;
    if (ean128) {
        // The readable text is taken before the parentheses go, so it keeps them while the bars do
        // not.
        text = RemoveCode128Marks(s, false);
        const qsizetype before = s.size();
        s.remove(u'(');
        s.remove(u')');
        if (plannedLength >= 0)
            plannedLength -= int(before - s.size());
    } else {
        text = RemoveCode128Marks(s, false);
    }

    const int paired = EstimatePairedDigits(s, startSet);
    // A pair of digits takes one symbol, and a token planned as five characters also takes one,
    // hence half of paired and 4 per control come off. "<CDC>1234" planned as 9 gives 9 - 2 - 4 =
    // 3 symbols: the control, 12 and 34.
    const int n = plannedLength >= 0
                      ? plannedLength - paired / 2 - 4 * CountCode128Controls(s)
                      : int(s.size()) - paired / 2;

    Code128Symbol sym;
    // 35 is the start character (11), the check character (11) and the stop pattern (13). With a
    // planned length the count follows the plan, so it can differ from the sum of the bar widths.
    sym.moduleCount = 11.0 * n + 35.0;
    sym.text = text;

    Code128Set set = startSet;
    Code128Set beforeShift = set;
    bool shiftPending = false;
    // Start values are 103 for set A, 104 for B and 105 for C.
    const int start = 102 + int(startSet);
    int sum = start;
    AppendValue(sym.bars, start);
    sym.values.push_back(start);
    int weight = 1;
    // The weight counts symbols, not characters: a digit pair moves i by two but weight by one.
    for (qsizetype i = 0; i < s.size(); ++i, ++weight) {
        const char16_t c = s[i].unicode();
        // The eight controls stand for tokens and pass whatever their class;
        // characters beyond Latin-1 are refused rather than read by their low byte.
        if (!IsControl(c) && (c > 0xFF || !PassesCode128Test(c)))
            return Refused(BarcodeRefusal::Character);
        int v = -1;
        if (set == Code128Set::C && IsAsciiDigit(c)) {
            // Set C needs digits in twos, so "123" is refused at the 3 unless a control has
            // changed the set before it.
            if (i + 1 >= s.size() || !IsAsciiDigit(s[i + 1].unicode()))
                return Refused(BarcodeRefusal::Character);
            v = (c - '0') * 10 + (s[i + 1].unicode() - '0');
            ++i;
        } else {
            v = Code128Value(set, c);
        }
        if (v < 0)
            return Refused(BarcodeRefusal::Character);
        sum += weight * v;
        AppendValue(sym.bars, v);
        sym.values.push_back(v);
        ChangeSet(set, v, shiftPending, beforeShift);
    }
    // The start value enters the sum with weight 1, like the first data symbol. "12" in set C
    // gives 105 + 1 * 12 = 117, and 117 % 103 = 14.
    const int check = sum % 103;
    AppendValue(sym.bars, check);
    sym.values.push_back(check);
    AppendWidthPattern(sym.bars, kStopPattern, true);
    return sym;
}

Code128Symbol EncodeEAN128(const QString &data, int plannedLength)
{
    // The written token is required here; a bare U+00A0 at the front does not pass.
    if (!data.startsWith(u"<FN1>"))
        return Refused(data.isEmpty() ? BarcodeRefusal::Empty : BarcodeRefusal::Character);
    QString t = ReplaceCode128Tokens(data);
    t.remove(u'(');
    t.remove(u')');
    // Drops the leading FN1 control so that the digit test starts at the data: "<FN1>(01)04"
    // becomes "0104" and selects set C.
    t.remove(0, 1);
    bool fourDigits = t.size() >= 4;
    for (int i = 0; fourDigits && i < 4; ++i)
        fourDigits = IsAsciiDigit(t[i].unicode());
    // The original data is passed on, because EncodeCode128 replaces the tokens itself and needs
    // the parentheses for the readable text.
    return EncodeCode128(data, fourDigits ? Code128Set::C : Code128Set::B, plannedLength, true);
}
