#include "output/pdf/pdfnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace output::pdf {

QByteArray pdfFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals);
    if (r.ec != std::errc())
        return QByteArray("0");
    return QByteArray(buffer, r.ptr - buffer);
}

QByteArray pdfNumber(double value, int decimals)
{
    QByteArray text = pdfFixed(value, decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0" || text.isEmpty())
        return QByteArray("0");
    return text;
}

namespace {

constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// |value| in units of 10^-decimals, rounded; false where the quick way could
// round otherwise than the exact decimal expansion (near a half, or too large).
// The value is finite. Truncation is the floor here (scaled is not negative)
// and needs no call into the maths library.
inline bool scaledMagnitude(double value, int decimals, std::uint64_t *units)
{
    constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scaled = std::fabs(value) * kScales[decimals];
    if (!(scaled < 1e12))
        return false;
    // Below 1e12 the signed conversion holds it: one instruction, where the
    // unsigned one is a branch and several.
    const auto whole = std::uint64_t(std::int64_t(scaled));
    const double rest = scaled - double(std::int64_t(whole));
    if (std::fabs(rest - 0.5) < 1e-6)
        return false;
    *units = whole + (rest > 0.5 ? 1 : 0);
    return true;
}

// The two digits of 0 to 99.
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The digits of `units` with a point before the last `decimals`; trailing
// zeros of the fraction dropped when `trim`. Every coordinate and width of a
// page comes here, some thousand a page: the digits are written backwards
// into a small buffer two at a time, at least one before the point, and the
// fraction's zeros are dropped by looking at the digits written.
char *writeUnits(char *out, std::uint64_t units, int decimals, bool trim)
{
    // Room behind the digits so that they are copied in fixed-size moves (at
    // most 13 whole digits, as `scaled` stays below 1e12, and 6 places).
    char digits[40];
    char *const end = digits + 24;
    char *p = end;
    // Past four thousand million in 64 bits; below it (every coordinate) in
    // 32, whose division by a hundred is half the instructions.
    while (units > 0xFFFFFFFFu) {
        const auto pair = size_t(units % 100) * 2;
        units /= 100;
        p -= 2;
        p[0] = kPairs[pair];
        p[1] = kPairs[pair + 1];
    }
    auto low = std::uint32_t(units);
    while (low >= 100) {
        const std::uint32_t rest = low / 100;
        const auto pair = size_t(low - rest * 100) * 2;
        low = rest;
        p -= 2;
        p[0] = kPairs[pair];
        p[1] = kPairs[pair + 1];
    }
    units = low;
    if (units >= 10) {
        p -= 2;
        p[0] = kPairs[units * 2];
        p[1] = kPairs[units * 2 + 1];
    } else {
        *--p = char('0' + units);
    }
    // Zeros in front up to one whole digit and the whole fraction.
    while (end - p < decimals + 1)
        *--p = '0';
    const char *const point = end - decimals;
    const char *last = end;
    if (trim) {
        while (last > point && last[-1] == '0')
            --last;
    }
    std::memcpy(out, p, 16);
    out += point - p;
    if (last > point) {
        *out++ = '.';
        std::memcpy(out, point, 8);
        out += last - point;
    }
    return out;
}

// The formatting the quick way replaces, written at out.
char *writeExactly(char *out, double value, int decimals, bool trim)
{
    const QByteArray text = trim ? pdfNumber(value, decimals) : pdfFixed(value, decimals);
    std::memcpy(out, text.constData(), size_t(text.size()));
    return out + text.size();
}

} // namespace

char *writePdfNumber(char *out, double value, int decimals, bool trim)
{
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(value))
        value = 0;
    std::uint64_t units = 0;
    if (!scaledMagnitude(value, decimals, &units))
        return writeExactly(out, value, decimals, trim);
    // Trimmed, a value that rounds to zero is "0"; as "%.3f" writes it, a
    // negative value keeps its sign even then.
    if (trim ? (units != 0 && value < 0) : std::signbit(value))
        *out++ = '-';
    return writeUnits(out, units, decimals, trim);
}

PdfNumberMemo::PdfNumberMemo() = default;

char *PdfNumberMemo::writeNew(Entry &entry, char *out, double value, std::uint64_t bits)
{
    char *const end = writePdfNumber(out, value, 2, true);
    const auto length = size_t(end - out);
    if (length >= 1 && length <= sizeof entry.text) {
        entry.bits = bits;
        std::memcpy(entry.text, out, length);
        entry.length = std::uint8_t(length);
    }
    return end;
}

void appendPdfNumber(QByteArray &out, double value, int decimals)
{
    char buffer[kMaxPdfNumberLength];
    out.append(buffer, writePdfNumber(buffer, value, decimals, true) - buffer);
}

void appendPdfFixed(QByteArray &out, double value, int decimals)
{
    char buffer[kMaxPdfNumberLength];
    out.append(buffer, writePdfNumber(buffer, value, decimals, false) - buffer);
}

} // namespace output::pdf
