#pragma once
// Small pieces shared by the interpreter's source files; not for other callers.

#include "engine/macro/macroerror.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

namespace macro_detail {

// Truncation toward zero to a 32-bit integer, as the bitwise and remainder
// operators need. Values that do not fit (and NaN) give INT_MIN, which is what
// the x86 conversion yields, instead of undefined behaviour.
inline std::int32_t toInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

[[noreturn]] inline void fail(const QString &message) { throw MacroError(message); }

// Fills the first "%s" of a message with value; the value is never scanned for
// further markers, so item names holding "%" stay as they are.
inline QString fillMessage(QStringView pattern, const QString &value)
{
    const qsizetype at = pattern.indexOf(u"%s");
    if (at < 0)
        return pattern.toString();
    return pattern.left(at).toString() + value + pattern.mid(at + 2).toString();
}

// Fills the first "%s" with first and the second with second; neither value is
// scanned for markers.
inline QString fillMessage(QStringView pattern, const QString &first, const QString &second)
{
    const qsizetype at = pattern.indexOf(u"%s");
    if (at < 0)
        return pattern.toString();
    return pattern.left(at).toString() + first + fillMessage(pattern.mid(at + 2), second);
}

// Whether a word names a drawing statement (TextColor, FontNo, DrawItem ...).
bool IsDrawStatementName(QStringView word);

// Fills the first "%d" of one of our own messages with a number.
inline QString fillNumber(QStringView pattern, long long value)
{
    const qsizetype at = pattern.indexOf(u"%d");
    if (at < 0)
        return pattern.toString();
    return pattern.left(at).toString() + QString::number(value) + pattern.mid(at + 2).toString();
}

// Blanks at the end of a text as TrimTrailingBlanks sees them.
inline bool isTrailingBlank(char16_t c) { return c <= 13 || c == u' ' || c == 0x3000; }

// Bounds the nesting of brackets, methods, else-if chains and evaluations that
// the engine starts while resolving a reference, all on one thread's stack.
class NestingGuard
{
public:
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    static bool outermost();
};

} // namespace macro_detail
