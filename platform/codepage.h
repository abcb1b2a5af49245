#pragma once
// Text-code conversion between the file codes forms and data use and UTF-16.
// Shift-JIS is Microsoft's code page 932, EUC-JP the Microsoft variant where
// iconv has it; every conversion goes through iconv.

#include <QByteArray>
#include <QString>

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

} // namespace platform
