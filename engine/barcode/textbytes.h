#pragma once
// The byte forms of a symbol's text: CP932 for QR Code, PDF417 and
// DataMatrix, and strict Base64 for QR Code's binary data. A conversion that
// would lose a character fails instead of writing a substitute.

#include <QByteArray>
#include <QString>

// The text in code page 932; false when a character has no CP932 form.
bool Cp932Bytes(const QString &text, QByteArray &out);

// The text as bytes when every character is ASCII; false otherwise.
bool AsciiBytes(const QString &text, QByteArray &out);

// Standard Base64 (RFC 4648 alphabet, "=" padding to a multiple of four,
// line breaks CR/LF allowed between characters); anything else, unused bits
// that are not zero, or an empty result gives an empty array.
QByteArray DecodeBase64Strict(const QByteArray &text);
