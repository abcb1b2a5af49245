#pragma once
// Numbers as PDF content writes them: C locale whatever the user's locale,
// fixed point, trailing zeros dropped ("0.12", "595", "-3.5").

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>

namespace output::pdf {

// At most `decimals` places; values that round to zero are written "0".
QByteArray pdfNumber(double value, int decimals = 4);

// Exactly `decimals` places, as "%.3f" writes them in the C locale.
QByteArray pdfFixed(double value, int decimals);

// The same texts appended to `out` (decimals 0 to 6), without temporaries:
// page content writes thousands of numbers a page.
void appendPdfNumber(QByteArray &out, double value, int decimals);
void appendPdfFixed(QByteArray &out, double value, int decimals);

// The most characters either text takes (pdfFixed writes "0" for longer ones).
inline constexpr int kMaxPdfNumberLength = 64;
// Writes pdfNumber's text (trim) or pdfFixed's at out, which has room for
// kMaxPdfNumberLength characters; answers the end. Bytes after the end, inside
// that room, may be overwritten.
char *writePdfNumber(char *out, double value, int decimals, bool trim);

// writePdfNumber(out, value, 2, true) for the numbers of a page's content,
// which repeat: a column's x, a row's y, a cell's width. The text of a value
// written before is copied from a small table (one place per value, the
// last value there kept), the digits worked out only for the others. `out`
// has room for kMaxPdfNumberLength characters, as for writePdfNumber.
class PdfNumberMemo
{
public:
    PdfNumberMemo();
    [[gnu::always_inline]] char *write(char *out, double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry &entry = m_entries[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (entry.bits == bits && entry.length != 0) {
            // The length byte goes along: the next write covers it.
            std::memcpy(out, entry.text, sizeof entry.text + 1);
            return out + entry.length;
        }
        return writeNew(entry, out, value, bits);
    }

private:
    static constexpr int kBits = 12;
    struct Entry {
        std::uint64_t bits = 0;
        char text[7] = {};
        std::uint8_t length = 0;  // 0: nothing kept here
    };
    char *writeNew(Entry &entry, char *out, double value, std::uint64_t bits);
    std::array<Entry, size_t(1) << kBits> m_entries;
};

} // namespace output::pdf
