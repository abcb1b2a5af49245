// Expressions of the macro language: conditions, comparisons, sums, products,
// factors, function calls and terms. Each level reads while it moves the cursor
// and returns the number of its value, leaving the text in textRegister.

#include "engine/macro/macrointerp.h"

#include "engine/macro/macrointernal.h"
#include "engine/model/numtext.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>

using namespace macro_detail;

namespace {

enum Function { Round, Abs, Log10, Sin, Cos, Tan, MinData, MaxData, Val, Vtoa, RepeatString, Sum };

const struct {
    QStringView name;
    Function function;
} kFunctions[] = {
    {u"round(", Round}, {u"abs(", Abs}, {u"log10(", Log10}, {u"sin(", Sin}, {u"cos(", Cos},
    {u"tan(", Tan}, {u"mindata(", MinData}, {u"maxdata(", MaxData}, {u"val(", Val},
    {u"vtoa(", Vtoa}, {u"repeatString(", RepeatString}, {u"SUM(", Sum},
};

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
    bool leftNumeric = isNumber;
    skipBlanks();
    while (ch() == u'=' || ch() == u'<' || ch() == u'>' || ch() == u'!') {
        const char16_t op = ch();
        const QString leftText = textRegister;
        ++m_pos;
        skipBlanks();
        bool inclusive = false;
        if (ch() == u'=') {
            ++m_pos;
            inclusive = op == u'<' || op == u'>';
        }
        const double r = ParseSum();
        const bool rightNumeric = isNumber;
        int order;
        if (leftNumeric && rightNumeric) {
            order = v < r ? -1 : (v > r ? 1 : 0);
        } else {
            order = QString::compare(leftText, textRegister, Qt::CaseSensitive);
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
        v = result ? 1 : 0;
        if (ch() == u'&') {
            ++m_pos;
            const double rest = ParseComparison();
            v = toInt32(v) & toInt32(rest);
        }
        if (!rightNumeric)
            leftNumeric = false;
        skipBlanks();
    }
    return v;
}

// ---------------------------------------------------------------- sum

double CMacroInterp::ParseSum()
{
    bool textModeSeen = textMode;
    double v = ParseProduct();
    if (textMode)
        textModeSeen = true;
    bool leftAllNumbers = isNumber;
    skipBlanks();
    while (ch() == u'+' || ch() == u'-') {
        const char16_t op = ch();
        const QString leftText = textRegister;
        ++m_pos;
        skipBlanks();
        if (ch() == u'=')
            ++m_pos;
        const double r = ParseProduct();
        const bool rightNumeric = isNumber;
        if (op == u'-') {
            v -= r;
        } else if (!textMode) {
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
        checkValueLength(textRegister.size());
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
            v = r == 0 ? 0 : v / r;
        } else {
            const std::int32_t a = toInt32(v);
            const std::int32_t b = toInt32(r);
            // -1 as divisor is left out: INT_MIN % -1 overflows, and the answer is 0.
            v = (b == 0 || b == -1) ? 0 : a % b;
        }
        if (!textMode)
            isNumber = 1;
        skipBlanks();
    }
    return v;
}

// ---------------------------------------------------------------- factor

double CMacroInterp::ParseFactor()
{
    NestingGuard nesting;
    countStep();
    skipBlanks();
    if (ch() == u')')
        fail(QStringLiteral(u"意味のない　')'が有ります"));
    if (ch() == u']')
        fail(QStringLiteral(u"意味のない　']'が有ります"));
    int force = 0;  // 1: "$[" makes the reference a text, 2: "#[" a number
    if (ch() == u'$' && chAt(m_pos + 1) == u'[') {
        textMode = 1;
        force = 1;
        ++m_pos;
    } else if (ch() == u'#' && chAt(m_pos + 1) == u'[') {
        textMode = 0;
        force = 2;
        ++m_pos;
    }
    bool negative = false;
    if (ch() == u'-') {
        negative = true;
        ++m_pos;
    }
    double v;
    if (ch() == u'[') {
        ++m_pos;
        v = ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
    } else if (ch() == u'<') {
        v = ApplyMethodChain(ApplyValueMethods(RefStart::Variable));
    } else if (ParsePrimary(v)) {
        v = ApplyMethodChain(v);
    } else if (ch() == u'(') {
        if (m_pos + 1 >= m_len)
            fail(QStringLiteral(u"( が閉じてない"));
        ++m_pos;
        v = ParseIf(false);
        if (ch() == u')') {
            ++m_pos;
            v = ApplyMethodChain(v);
        } else if (atEnd()) {
            fail(QStringLiteral(u"( が閉じてないA"));
        }
    } else {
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
    textRegister.clear();
    if (ch() == u'\'') {
        textMode = 1;
        isNumber = 0;
        ++m_pos;
        textRegister = readQuoted(nullptr);
        return 0;
    }
    const int start = m_pos;
    while (m_pos < m_len && !endsBareWord(m_s[m_pos]))
        ++m_pos;
    const int length = m_pos - start;
    if (length == 0) {
        isNumber = 1;
        return 0;
    }
    textRegister = slice(start, m_pos);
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
            skipBlanks();
            value = ParseFunction(f.function);
            return true;
        }
    }
    return false;
}

double CMacroInterp::ParseFunction(int which)
{
    // Reading resumes behind the ")" when the argument leaves characters before it.
    auto closeOrFail = [this](const char16_t *message) {
        const int close = find(u')', m_pos);
        if (close < 0)
            fail(QString::fromUtf16(message));
        m_pos = close + 1;
    };
    auto closeOrEnd = [this] {
        const int close = find(u')', m_pos);
        m_pos = close < 0 ? m_len : close + 1;
    };

    switch (which) {
    case Round: {
        const char16_t *commaMessage = u"round の　, が対応していません";
        double v = ParseSum();
        skipBlanks();
        if (ch() != u',')
            fail(QString::fromUtf16(commaMessage));
        ++m_pos;
        int decimals = 0;
        readInteger(decimals);
        skipBlanks();
        if (ch() != u',')
            fail(QString::fromUtf16(commaMessage));
        ++m_pos;
        int mode = 0;
        readInteger(mode);
        if (mode != 1 && mode != 5 && mode != 9)
            fail(QStringLiteral(u"1:切捨 5:四捨五入 9:切上 を設定してください"));
        skipBlanks();
        if (ch() != u')')
            fail(QStringLiteral(u"round の　) が対応していません"));
        ++m_pos;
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
        closeOrFail(kMessages[which - Abs]);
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
        bool any = false;
        for (;;) {
            countStep();
            skipBlanks();
            if (atEnd())
                fail(wantMin ? QStringLiteral(u"mindata の　) が対応していません")
                             : QStringLiteral(u"maxdata の　) が対応していません"));
            if (ch() == u')') {
                ++m_pos;
                break;
            }
            if (ch() == u',') {  // commas separate the values like blanks
                ++m_pos;
                continue;
            }
            const int before = m_pos;
            const double v = ParseSum();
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
        ParseSum();
        const double v = platform::parseLeadingDouble(textRegister);
        closeOrEnd();
        isNumber = 1;
        textMode = 0;
        return v;
    }
    case Vtoa: {
        const double v = ParseSum();
        textRegister = NumberToText(v);
        closeOrEnd();
        isNumber = 0;
        return 0;
    }
    case RepeatString: {
        const QString unclosed = QStringLiteral(u"' が対応していません");
        QString piece;
        if (ch() == u'\'') {
            ++m_pos;
            bool closed = false;
            piece = readQuoted(&closed);
            if (!closed)
                fail(unclosed);
        } else if (ch() == u'[') {
            ++m_pos;
            ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
            piece = textRegister;
        } else {
            fail(QStringLiteral(u"' が有りません"));
        }
        skipBlanks();
        if (ch() != u',')
            fail(QStringLiteral(u", が有りません"));
        ++m_pos;
        skipBlanks();
        double count;
        if (ch() == u'[') {
            ++m_pos;
            count = ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
            skipBlanks();
            if (ch() == u')')
                ++m_pos;
        } else {
            count = ParseSum();
            skipBlanks();
            if (ch() != u')')
                fail(unclosed);
            ++m_pos;
        }
        const int times = std::clamp(toInt32(count), 0, 128);
        checkValueLength(qint64(piece.size()) * times);
        textRegister = piece.repeated(times);
        isNumber = 0;
        return 0;
    }
    case Sum: {
        int first = 0;
        int last = 0;
        const bool haveFirst = readInteger(first);
        skipBlanks();
        bool haveLast = false;
        if (ch() == u',') {
            ++m_pos;
            haveLast = readInteger(last);
        }
        closeOrEnd();
        double sum = 0;
        if (currentRowStrings && haveFirst && haveLast && 1 <= first && first < last
            && last < valueCount) {
            for (int column = first; column <= last; ++column) {
                const quint16 flags = column - 1 < int(columnFlags.size())
                                          ? columnFlags[column - 1] : 0;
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
