// The data code's detection reads a file's first block by shortcuts: Shift-JIS
// validated without making the text, the test for damaged UTF-8 stopping once
// the bytes above 0x7F left cannot change its answer. Each shortcut must
// answer as the plain way does on any bytes: Shift-JIS validity as strict
// decoding finds it, damaged UTF-8 as counting every byte of the block finds it.

#include "engine/base/textfile.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

namespace {

// The well-formed UTF-8 sequence at p[i]: its length, 0 for a stray byte, -1
// when the end cuts it (the Unicode table of well-formed byte sequences).
int sequenceAt(const unsigned char *p, qsizetype n, qsizetype i)
{
    const unsigned char c = p[i];
    if (c < 0x80)
        return 1;
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c == 0xE0)
        length = 3, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        length = 3;
    else if (c == 0xED)
        length = 3, hi = 0x9F;
    else if (c == 0xF0)
        length = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        length = 4;
    else if (c == 0xF4)
        length = 4, hi = 0x8F;
    else
        return 0;
    for (int k = 1; k < length; ++k) {
        if (i + k >= n)
            return -1;
        const unsigned char t = p[i + k];
        if (k == 1 ? (t < lo || t > hi) : (t < 0x80 || t > 0xBF))
            return 0;
    }
    return length;
}

// IsMostlyUtf8Text's rule over every byte of the block, without stopping early.
bool mostlyUtf8Counted(QByteArrayView block)
{
    const auto *p = reinterpret_cast<const unsigned char *>(block.data());
    const qsizetype n = block.size();
    qsizetype characters = 0, wide = 0, covered = 0, strays = 0;
    for (qsizetype i = 0; i < n;) {
        const int length = sequenceAt(p, n, i);
        if (length < 0)
            break;
        if (length == 0) {
            ++strays;
            ++i;
            continue;
        }
        if (length > 1) {
            ++characters;
            wide += length > 2;
            covered += length;
        }
        i += length;
    }
    if (strays == 0)
        return false;
    if (characters >= CTextFile::kMostlyUtf8Characters
        && strays * CTextFile::kMostlyUtf8Ratio <= characters)
        return true;
    return wide >= CTextFile::kMostlyUtf8ShortCharacters
           && covered * 10 >= (covered + strays) * 9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool decoded = true;
    platform::decodeText(bytes, platform::TextCode::ShiftJis, true, &decoded);
    if (platform::isValidIn(bytes, platform::TextCode::ShiftJis) != decoded)
        std::abort();
    if (CTextFile::IsMostlyUtf8Text(bytes) != mostlyUtf8Counted(bytes))
        std::abort();
    return 0;
}
