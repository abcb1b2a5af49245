// Expressions of the macro language: conditions, comparisons, sums, products,
// factors, function calls and terms. Each level reads while it moves the cursor
// and returns the number of its value, leaving the text in textRegister.

#include "engine/macro/macrointerp.h"

#include "engine/macro/macrointernal.h"
#include "engine/base/numtext.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace macro_detail;

namespace {

// Abs to Tan must stay together in this order, because ParseFunction picks their messages with
// which - Abs.
enum Function { Round, Abs, Log10, Sin, Cos, Tan, MinData, MaxData, Val, Vtoa, RepeatString, Sum };

// The names include the "(", so stepping over a match puts the cursor behind the bracket, and a
// name without one is not taken for a function.
const struct {
    QStringView name;
    Function function;
} kFunctions[] = {
    {u"round(", Round}, {u"abs(", Abs}, {u"log10(", Log10}, {u"sin(", Sin}, {u"cos(", Cos},
    {u"tan(", Tan}, {u"mindata(", MinData}, {u"maxdata(", MaxData}, {u"val(", Val},
    {u"vtoa(", Vtoa}, {u"repeatString(", RepeatString}, {u"SUM(", Sum},
};

// Characters that end an unquoted word. "(" is not among them, so a name and its bracket stay in
// one word; "," is, although the checker may read on over it in CheckBareWord.
bool endsBareWord(char16_t c)
{
    switch (c) {
    case u' ': case u'!': case u'%': case u'&': case u'\'': case u')': case u'*': case u'+':
    case u',': case u'-': case u'/': case u'<': case u'=': case u'>': case u'|':
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- comparison

double CMacroInterp::ParseComparison()
{
    double v = ParseSum();
    // Kept now because reading the right side overwrites isNumber; textRegister is copied below
    // for the same reason.
    bool leftNumeric = isNumber;
    skipBlanks();
    while (ch() == u'=' || ch() == u'<' || ch() == u'>' || ch() == u'!') {
        const char16_t op = ch();
        const QString leftText = textRegister;
        ++m_pos;
        skipBlanks();
        bool inclusive = false;
        // "<=" and ">=" include equality. After "=" a second "=" is just stepped over, so "=="
        // means the same as "=".
        if (ch() == u'=') {
            // "!=" reads as "!" here, which the checker points out.
            if (op == u'!')
                report(QStringLiteral(u"!=　は使えません"));
            ++m_pos;
            inclusive = op == u'<' || op == u'>';
        }
        const double r = ParseSum();
        const bool rightNumeric = isNumber;
        int order;
        // Two numbers compare by value, anything else as text by character code. So 9 < 10 holds,
        // but '9' < '10' does not, since "9" sorts behind "1".
        if (leftNumeric && rightNumeric) {
            order = v < r ? -1 : (v > r ? 1 : 0);
        } else {
            order = QString::compare(leftText, textRegister, Qt::CaseSensitive);
            // Unequal texts end the whole comparison here with 0; a following "&" or further
            // comparison is left unread at the cursor.
            if (op == u'=' && order != 0)
                return 0;
        }
        bool result = false;
        switch (op) {
        case u'=': result = order == 0; break;
        case u'!': result = order != 0; break;
        case u'<': result = inclusive ? order <= 0 : order < 0; break;
        case u'>': result = inclusive ? order >= 0 : order > 0; break;
        }
        // The result becomes the left side of the next comparison. 3>2>1 first gives 1, then tests
        // 1>1 and ends as 0.
        v = result ? 1 : 0;
        if (ch() == u'&') {
            ++m_pos;
            const double rest = ParseComparison();
            // A bitwise "and" of 32-bit integers, not a logical one: 1=1&2 is 1 & 2, which is 0.
            // The recursion takes everything after the "&" as its right side.
            v = toInt32(v) & toInt32(rest);
        }
        // Once a text has stood on the right, the later comparisons of this chain go by text, with
        // that operand's text as their left side.
        if (!rightNumeric)
            leftNumeric = false;
        skipBlanks();
    }
    return v;
}

// ---------------------------------------------------------------- sum

double CMacroInterp::ParseSum()
{
    // Remembers whether text mode was on before the current right operand, which decides below
    // whether the left side still has to be written out as a number.
    bool textModeSeen = textMode;
    double v = ParseProduct();
    if (textMode)
        textModeSeen = true;
    bool leftAllNumbers = isNumber;
    skipBlanks();
    while (ch() == u'+' || ch() == u'-') {
        const char16_t op = ch();
        // Holds the text of the last operand, not of the running sum. In 1+2+'A' it is "2" while v
        // is 3, which is why the branch below writes v and gets "3A".
        const QString leftText = textRegister;
        ++m_pos;
        skipBlanks();
        // "+=" and "-=" read like "+" and "-".
        if (ch() == u'=')
            ++m_pos;
        const double r = ParseProduct();
        const bool rightNumeric = isNumber;
        if (op == u'-') {
            v -= r;
        } else if (!textMode) {
            // Outside text mode a right operand that is a text, such as an item's value, still
            // joins as text. With a number on the right only v changes.
            if (!rightNumeric) {
                textRegister = leftText + textRegister;
                isNumber = 0;
            }
            v += r;
        } else {
            // "1 + 'A'" reads 1A: a number on the left is written as a number
            // when the text begins only with the right operand.
            if (!rightNumeric && !textModeSeen && leftAllNumbers)
                textRegister = NumberToText(v) + textRegister;
            else
                textRegister = leftText + textRegister;
            v += r;
        }
        // Checked after each operator, so a text growing over many joins is met on the way and not
        // just at the end.
        checkValueLength(textRegister.size());
        // Reached only after a "+" or "-"; otherwise the "&" is left to ParseComparison. 1+4&3 is
        // 5 & 3, which is 1.
        if (ch() == u'&') {
            ++m_pos;
            const double rest = ParseSum();
            v = toInt32(v) & toInt32(rest);
        }
        if (textMode)
            textModeSeen = true;
        if (!rightNumeric)
            leftAllNumbers = false;
    }
    return v;
}

// ---------------------------------------------------------------- product

double CMacroInterp::ParseProduct()
{
    skipBlanks();
    // A missing operand counts as 0 and leaves textRegister, isNumber and the cursor at the "," as
    // they were.
    if (atEnd() || ch() == u',')
        return 0;
    double v = ParseFactor();
    skipBlanks();
    while (ch() == u'*' || ch() == u'/' || ch() == u'%') {
        const char16_t op = ch();
        ++m_pos;
        const double r = ParseFactor();
        if (op == u'*') {
            v *= r;
        } else if (op == u'/') {
            // Division by zero gives 0 instead of infinity, and so does the remainder below.
            v = r == 0 ? 0 : v / r;
        } else {
            // The remainder works on 32-bit integers and takes the sign of the left side: -7 % 3
            // is -1.
            const std::int32_t a = toInt32(v);
            const std::int32_t b = toInt32(r);
            // -1 as divisor is left out: INT_MIN % -1 overflows, and the answer is 0.
            v = (b == 0 || b == -1) ? 0 : a % b;
        }
        // Outside text mode the result counts as a number even when an operand was a text.
        // textRegister still holds the text of an operand, not of the result.
        if (!textMode)
            isNumber = 1;
        skipBlanks();
    }
    return v;
}

// ---------------------------------------------------------------- factor

double CMacroInterp::ParseFactor()
{
    // Function arguments come back here through ParseSum, so the guard and the step count meet
    // each level of nested calls.
    NestingGuard nesting;
    countStep();
    skipBlanks();
    if (ch() == u')' || ch() == u']') {
        const QString message = ch() == u')' ? QStringLiteral(u"意味のない　')'が有ります")
                                              : QStringLiteral(u"意味のない　']'が有ります");
        problem(message, message);
        // Steps over the one stray bracket and then reads a factor from what follows.
        ++m_pos;
    }
    int force = 0;  // 1: "$[" makes the reference a text, 2: "#[" a number
    if ((ch() == u'$' || ch() == u'#') && chAt(m_pos + 1) == u'[') {
        // The checker accepts the sign and lets it set nothing.
        if (!m_check) {
            force = ch() == u'$' ? 1 : 2;
            // Set before the reference is read, so that the sum around it joins texts after "$["
            // and adds numbers after "#[". isNumber has to wait until the end, since reading the
            // reference sets it.
            textMode = force == 1 ? 1 : 0;
        }
        ++m_pos;
    }
    bool negative = false;
    if (ch() == u'-') {
        negative = true;
        ++m_pos;
    }
    double v;
    if (ch() == u'[') {
        // The cursor must stand behind the "[" for an item name, but still on the "<" for a
        // variable, which is why only this branch steps forward.
        ++m_pos;
        v = ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
    } else if (ch() == u'<') {
        v = ApplyMethodChain(ApplyValueMethods(RefStart::Variable));
    } else if (ParsePrimary(v)) {
        v = ApplyMethodChain(v);
    } else if (ch() == u'(') {
        // A "(" as the last character has nothing to read, so the factor ends here as 0.
        if (m_pos + 1 >= m_len) {
            problem(QStringLiteral(u"( が閉じてない"), QStringLiteral(u"( が閉じてない。３"));
            ++m_pos;
            return 0;
        }
        ++m_pos;
        // The bracket may hold a whole condition, not just a sum. Methods written behind the ")"
        // then apply to its value.
        v = ParseIf(false);
        if (ch() == u')') {
            ++m_pos;
            v = ApplyMethodChain(v);
        } else if (atEnd()) {
            problem(QStringLiteral(u"( が閉じてないA"), QStringLiteral(u"( が閉じてない。２"));
        }
    } else {
        // Whatever is no reference, function or bracket is left to ParseTerm: quoted texts and
        // bare words.
        v = ParseTerm();
    }
    if (force == 1)
        isNumber = 0;
    else if (force == 2)
        isNumber = 1;
    return negative ? -v : v;
}

// ---------------------------------------------------------------- term

double CMacroInterp::ParseTerm()
{
    skipBlanks();
    if (atEnd())
        return 0;
    if (ch() == u'[') {
        ++m_pos;
        return ApplyValueMethods(RefStart::ItemName);
    }
    // Cleared so that an empty word does not keep the text of the operand before it.
    textRegister.clear();
    if (ch() == u'\'') {
        // A quoted text switches text mode on, so a "+" after it joins. Its number is 0, which
        // leaves the running sum unchanged.
        textMode = 1;
        isNumber = 0;
        ++m_pos;
        textRegister = readQuoted(nullptr);
        return 0;
    }
    const int start = m_pos;
    while (m_pos < m_len && !endsBareWord(m_s[m_pos]))
        ++m_pos;
    // Must run before the length is taken, because it may move m_pos further on over a number with
    // commas.
    if (m_check)
        CheckBareWord(start);
    const int length = m_pos - start;
    // Nothing was read and the cursor has not moved. Callers that loop must step on themselves, as
    // mindata and maxdata do.
    if (length == 0) {
        isNumber = 1;
        return 0;
    }
    textRegister = slice(start, m_pos);
    // Words of up to 24 characters count as numbers; longer ones stay texts with the value 0.
    if (length < 25) {
        isNumber = 1;
        return TextToNumber(textRegister);
    }
    isNumber = 0;
    return 0;
}

// ---------------------------------------------------------------- functions

bool CMacroInterp::ParsePrimary(double &value)
{
    if (ch() == u'(')
        return false;
    bool bracket = false;
    // A "(" before the next blank is needed for a call, but does not prove one here: in 1+abs(2)
    // the scan finds it, no name matches at the "1", and ParseTerm reads the 1 first.
    for (int p = m_pos; p < m_len && m_s[p] != u' '; ++p) {
        if (m_s[p] == u'(') {
            bracket = true;
            break;
        }
    }
    if (!bracket)
        return false;
    for (const auto &f : kFunctions) {
        if (lookingAt(f.name)) {
            m_pos += int(f.name.size());
            // ParseFunction expects the cursor on the first character of the argument;
            // repeatString tests that character without skipping blanks.
            skipBlanks();
            value = ParseFunction(f.function);
            return true;
        }
    }
    // In the checker an unknown call becomes a finding with the value 0. The interpreter goes on
    // and reads it as a bare word.
    if (m_check && CheckUnknownFunction()) {
        value = 0;
        return true;
    }
    return false;
}

// The checker reads a number from digits, "." and, outside the argument mode,
// ","; a word with any other character is a finding, as is a second ".".
void CMacroInterp::CheckBareWord(int start)
{
    int p = start;
    int dots = 0;
    for (; p < m_len; ++p) {
        const char16_t c = m_s[p];
        if (c == u'.')
            ++dots;
        else if (!(c >= u'0' && c <= u'9') && !(c == u',' && !m_argumentMode))
            break;
    }
    // The scan covered the whole word, so it is a number. For 1,234 ParseTerm stopped at the
    // comma; outside argument mode p runs on to the end, and moving m_pos there makes it one
    // number.
    if (p >= m_pos) {
        m_pos = p;
        if (dots > 1)
            report(QStringLiteral(u"数値の中にコンマが複数あります"));
        return;
    }
    report(fillMessage(u" %s  異常な文字がありました。", slice(start, m_pos)));
}

// A word written like a call that names no function: a finding, and the call
// is stepped over. Drawing statements are named as such.
bool CMacroInterp::CheckUnknownFunction()
{
    // The name must run straight up to its "("; an operator, quote or blank in between means this
    // is no call.
    int open = m_pos;
    while (open < m_len && m_s[open] != u'(' && !endsBareWord(m_s[open]))
        ++open;
    if (open == m_pos || open >= m_len || m_s[open] != u'(')
        return false;
    // Ends at the first ")" or blank, so foo(1, 2) is named as "foo(1," and reading goes on at the
    // blank.
    int end = open;
    while (end < m_len && m_s[end] != u')' && m_s[end] != u' ')
        ++end;
    const QString call = slice(m_pos, end);
    if (IsDrawStatementName(slice(m_pos, open)))
        report(fillMessage(u"%s ここでこの関数は使えません", call));
    else
        report(fillMessage(u"%s こんな関数はありません", call));
    m_pos = end;
    if (ch() == u')')
        ++m_pos;
    // The call stands as the number 0 with an empty text, so that the rest of the expression can
    // be read.
    textRegister.clear();
    isNumber = 1;
    return true;
}

// Starts behind the "(" and consumes the matching ")" itself. The number is returned, the text is
// left in textRegister, and isNumber tells which of the two is the result.
double CMacroInterp::ParseFunction(int which)
{
    // Reading resumes behind the ")" when the argument leaves characters before it.
    auto closeOrFail = [this](const char16_t *message, const char16_t *checkMessage) {
        const int close = find(u')', m_pos);
        if (close < 0) {
            problem(QString::fromUtf16(message), QString::fromUtf16(checkMessage));
            return;
        }
        m_pos = close + 1;
    };
    auto closeOrEnd = [this](const char16_t *checkMessage) {
        // Unlike closeOrFail, a missing ")" is a finding for the checker alone, and the cursor
        // goes to the end of the text instead of staying behind the argument.
        const int close = find(u')', m_pos);
        if (close < 0)
            report(QString::fromUtf16(checkMessage));
        m_pos = close < 0 ? m_len : close + 1;
    };

    switch (which) {
    case Round: {
        const QString commaMessage = QStringLiteral(u"round の　, が対応していません");
        const QString commaFinding = QStringLiteral(u"round の　','  が対応していません");
        // In argument mode a comma parts arguments instead of belonging to a number. The former
        // mode is put back afterwards because calls can be nested.
        const int argumentMode = std::exchange(m_argumentMode, 1);
        double v = ParseSum();
        m_argumentMode = argumentMode;
        isNumber = 1;
        skipBlanks();
        if (ch() != u',') {
            problem(commaMessage, commaFinding);
            // From here on, each early return hands back the value unrounded, with the cursor
            // where the expected character was missing.
            return v;
        }
        ++m_pos;
        int decimals = 0;
        readInteger(decimals);
        skipBlanks();
        if (ch() != u',') {
            problem(commaMessage, commaFinding);
            return v;
        }
        ++m_pos;
        int mode = 0;
        readInteger(mode);
        if (mode != 1 && mode != 5 && mode != 9) {
            problem(QStringLiteral(u"1:切捨 5:四捨五入 9:切上 を設定してください"),
                    QStringLiteral(u"1:切捨 5:四捨五入 9:切上 の値を設定してください"));
            // Keeps the mode within the three known values when reading goes on after the problem.
            mode = 5;
        }
        skipBlanks();
        if (ch() != u')') {
            problem(QStringLiteral(u"round の　) が対応していません"),
                    QStringLiteral(u"round の　')' が対応していません"));
            return v;
        }
        ++m_pos;
        // The digit position is the negated number of decimals: 2 decimals become -2. Clamping
        // first keeps the negation from overflowing for the smallest int.
        RoundAtDigit(mode == 1 ? 0 : mode, v, -std::clamp(decimals, -300, 300));
        isNumber = 1;
        return v;
    }
    case Abs: case Log10: case Sin: case Cos: case Tan: {
        const double v = ParseSum();
        static const char16_t *const kMessages[] = {
            u"abs の　) が対応していません", u"log10 の　) が対応していません",
            u"sin の　) が対応していません", u"cos の　) が対応していません",
            u"tan の　) が対応していません"};
        static const char16_t *const kFindings[] = {
            u"abs の　')' が対応していません", u"log10 の　')' が対応していません",
            u"sin の　')' が対応していません", u"cos の　')' が対応していません",
            u"tan の　')' が対応していません"};
        // For Sin, which - Abs is 2, the third text; both lists must keep the order of the enum.
        closeOrFail(kMessages[which - Abs], kFindings[which - Abs]);
        isNumber = 1;
        switch (which) {
        case Abs: return std::fabs(v);
        case Log10: return std::log10(v);
        case Sin: return std::sin(v);
        case Cos: return std::cos(v);
        default: return std::tan(v);
        }
    }
    case MinData: case MaxData: {
        const bool wantMin = which == MinData;
        double best = 0;
        // Lets the first value replace the starting 0: mindata(5,8) gives 5, not 0. Without any
        // value the result stays 0.
        bool any = false;
        for (;;) {
            countStep();
            skipBlanks();
            if (atEnd()) {
                problem(wantMin ? QStringLiteral(u"mindata の　) が対応していません")
                                : QStringLiteral(u"maxdata の　) が対応していません"),
                        wantMin ? QStringLiteral(u"mindata の　')' が対応していません")
                                : QStringLiteral(u"maxdata の　')' が対応していません"));
                break;
            }
            if (ch() == u')') {
                ++m_pos;
                break;
            }
            if (ch() == u',') {  // commas separate the values like blanks
                ++m_pos;
                continue;
            }
            // ParseSum may return without moving, for instance on "=". Comparing positions catches
            // that; otherwise the loop would stay on the same character. A blank does not part a
            // signed value: mindata(3 -1) reads the single value 2, while mindata(3,-1) gives -1.
            const int before = m_pos;
            const int argumentMode = std::exchange(m_argumentMode, 1);
            const double v = ParseSum();
            m_argumentMode = argumentMode;
            if (m_pos == before) {  // a character that starts no value is passed over
                ++m_pos;
                continue;
            }
            if (!any || (wantMin ? v < best : v > best))
                best = v;
            any = true;
        }
        isNumber = 1;
        return best;
    }
    case Val: {
        // The number returned is dropped and the text is converted instead: val('12'+'3') joins to
        // "123" first and then gives 123.
        ParseSum();
        const double v = platform::parseLeadingDouble(textRegister);
        closeOrEnd(u"val の　')' が対応していません");
        isNumber = 1;
        // The quoted argument switched text mode on. Turning it off makes val('12')+1 add up to 13
        // instead of joining.
        textMode = 0;
        return v;
    }
    case Vtoa: {
        const double v = ParseSum();
        textRegister = NumberToText(v);
        closeOrEnd(u"vtoa の　')' が対応していません");
        // The result is the text, so the number is marked as not valid and returned as 0.
        isNumber = 0;
        return 0;
    }
    case RepeatString: {
        const QString unclosed = QStringLiteral(u"' が対応していません");
        const QString noClose = QStringLiteral(u"repeatString　の ')' が対応していません");
        QString piece;
        // Cleared first, so that the exits before a piece is read give an empty text.
        textRegister.clear();
        isNumber = 0;
        if (m_check && (atEnd() || ch() == u')')) {
            report(QStringLiteral(u"repeatStringに 引数が有りません"));
            if (ch() == u')')
                ++m_pos;
            return 0;
        }
        if (ch() == u'\'') {
            ++m_pos;
            bool closed = false;
            piece = readQuoted(&closed);
            if (!closed) {
                problem(unclosed, QStringLiteral(u"repeatStringに ['] が対応していません"));
                return 0;
            }
        } else if (ch() == u'[') {
            ++m_pos;
            ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
            // Copied because reading the count overwrites textRegister.
            piece = textRegister;
        } else {
            problem(QStringLiteral(u"' が有りません"), QStringLiteral(u"repeatStringに ['] 有りません"));
            return 0;
        }
        skipBlanks();
        if (ch() != u',') {
            problem(QStringLiteral(u", が有りません"), QStringLiteral(u", が有りません"));
            return 0;
        }
        ++m_pos;
        skipBlanks();
        double count;
        if (ch() == u'[') {
            ++m_pos;
            count = ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
            skipBlanks();
            if (ch() == u')')
                ++m_pos;
            else
                report(noClose);
        } else {
            const int argumentMode = std::exchange(m_argumentMode, 1);
            count = ParseSum();
            m_argumentMode = argumentMode;
            skipBlanks();
            if (ch() != u')') {
                problem(unclosed, noClose);
                textRegister.clear();
                isNumber = 0;
                return 0;
            }
            ++m_pos;
        }
        // A negative count gives an empty text and a large one stops at 128 copies: 3 turns 'ab'
        // into "ababab", 200 gives 128 copies.
        const int times = std::clamp(toInt32(count), 0, 128);
        // Worked out in 64 bits and checked before the repeated text is built.
        checkValueLength(qint64(piece.size()) * times);
        textRegister = piece.repeated(times);
        isNumber = 0;
        return 0;
    }
    case Sum: {
        int first = 0;
        int last = 0;
        // The columns must be written as integers, because they are read with readInteger and not
        // as expressions.
        const bool haveFirst = readInteger(first);
        skipBlanks();
        bool haveLast = false;
        if (ch() == u',') {
            ++m_pos;
            haveLast = readInteger(last);
        }
        const int close = find(u')', m_pos);
        m_pos = close < 0 ? m_len : close + 1;
        double sum = 0;
        // Columns count from 1, and last must be greater than first and below valueCount;
        // otherwise the sum is 0. SUM(2,4) reads the elements 1, 2 and 3, while SUM(3,3) gives 0.
        if (currentRowStrings && haveFirst && haveLast && 1 <= first && first < last
            && last < valueCount) {
            for (int column = first; column <= last; ++column) {
                // columnFlags may be shorter than the row; columns beyond its end count as having
                // no flags.
                const quint16 flags = column - 1 < int(columnFlags.size())
                                          ? columnFlags[column - 1] : 0;
                // Either of the two bits is enough. Such a column's text is asked for through
                // AskComputedColumn instead of being taken from the row.
                if (flags & 0x180) {
                    sum += TextToNumber(AskComputedColumn(column, 0));
                } else {
                    sum += TextToNumber(currentRowStrings[column - 1]);
                }
            }
        }
        isNumber = 1;
        return sum;
    }
    }
    return 0;
}
