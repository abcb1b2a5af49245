#pragma once
// Text-code conversion between the file codes forms and data use and UTF-16.
// Shift-JIS is Microsoft's code page 932, EUC-JP the Microsoft variant where
// iconv has it; every conversion goes through iconv.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace platform {

enum class TextCode {
    ShiftJis,  // CP932
    EucJp,     // EUC-JP-MS, else EUC-JP
    Utf8,
};

// Decodes bytes. With strict set, an invalid or incomplete sequence makes the
// call fail (ok = false, empty result); otherwise each bad byte becomes U+FFFD.
QString decodeText(const QByteArray &bytes, TextCode code, bool strict = false, bool *ok = nullptr);
QString decodeText(const char *data, qsizetype size, TextCode code, bool strict = false,
                   bool *ok = nullptr);

// Decodes bytes and keeps going past what does not decode: in Shift-JIS and
// UTF-8 each bad byte becomes U+FFFD; in EUC-JP a code outside the JIS rows
// becomes one half-width space (its two bytes, three after 0x8F). `replaced`
// counts the characters put in.
QString decodeTextReplacing(const char *data, qsizetype size, TextCode code, int *replaced);
// The same written over `out` (its block reused when it is its own and large
// enough); answers the characters put in.
int decodeTextReplacingInto(QString &out, const char *data, qsizetype size, TextCode code);

// Encodes text. A character the code cannot hold becomes "?" and ok = false.
QByteArray encodeText(const QString &text, TextCode code, bool *ok = nullptr);

// True when the bytes decode strictly in the code (no invalid or cut sequence):
// decodeText's answer, without making the text.
bool isValidIn(const QByteArray &bytes, TextCode code);
bool isValidIn(const char *data, qsizetype size, TextCode code);

// Length of the longest prefix of data that ends on a whole character of the
// code, for block-wise reading where a character may be split between blocks.
qsizetype completeCharPrefix(const char *data, qsizetype size, TextCode code);

// From i, past whole blocks of eight ASCII bytes (none above 0x7F); where
// the next eight are not all ASCII, i itself. An ASCII byte is a character of
// its own in the Japanese codes and in UTF-8, so from a character's start the
// end of such a block is a character's start too.
inline qsizetype SkipAsciiBlocks(const unsigned char *p, qsizetype i, qsizetype size)
{
    while (i + 8 <= size) {
        std::uint64_t block;
        std::memcpy(&block, p + i, sizeof block);
        if (block & 0x8080808080808080ULL)
            break;
        i += 8;
    }
    return i;
}

} // namespace platform
