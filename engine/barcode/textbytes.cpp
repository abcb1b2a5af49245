/*
 * Turns symbol text into bytes and reports failure instead of passing on damaged data. The two
 * text conversions return a flag and clear their output when they fail. The Base64 decoder has no
 * flag: an empty array is its failure result, so callers must test for that.
 */
#include "engine/barcode/textbytes.h"

#include "platform/codepage.h"

bool Cp932Bytes(const QString &text, QByteArray &out)
{
    bool ok = true;
    out = platform::encodeText(text, platform::TextCode::ShiftJis, &ok);
    if (!ok)
        out.clear();
    return ok;
}

bool AsciiBytes(const QString &text, QByteArray &out)
{
    out.clear();
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.clear();
            return false;
        }
        out.append(char(c.unicode()));
    }
    return true;
}

namespace {

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray DecodeBase64Strict(const QByteArray &text)
{
    QByteArray symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        symbols.append(c);
    }
    // Counted after CR and LF are dropped, so a line break may fall inside a group of four.
    if (symbols.isEmpty() || symbols.size() % 4 != 0)
        return {};
    QByteArray out;
    out.reserve(symbols.size() / 4 * 3);
    const qsizetype groups = symbols.size() / 4;
    for (qsizetype g = 0; g < groups; ++g) {
        const char *p = symbols.constData() + g * 4;
        const bool last = g == groups - 1;
        int pad = 0;
        if (last && p[3] == '=')
            pad = p[2] == '=' ? 2 : 1;
        int v[4] = {0, 0, 0, 0};
        // Padding is skipped only at the end of the last group; "=" elsewhere gets -1 from
        // Base64Value and refuses the text.
        for (int k = 0; k < 4 - pad; ++k) {
            v[k] = Base64Value(p[k]);
            if (v[k] < 0)
                return {};
        }
        // "QQ==" gives 16 and 16, bits 0x410000, and one byte 0x41. "QR==" gives 0x411000, whose
        // low 16 bits are not zero, so it is refused.
        const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12)
                              | (unsigned(v[2]) << 6) | unsigned(v[3]);
        out.append(char((bits >> 16) & 0xFF));
        if (pad < 2)
            out.append(char((bits >> 8) & 0xFF));
        if (pad < 1)
            out.append(char(bits & 0xFF));
        // The bits the padding leaves unused must be zero.
        if ((pad == 2 && (bits & 0xFFFF)) || (pad == 1 && (bits & 0xFF)))
            return {};
    }
    return out;
}
