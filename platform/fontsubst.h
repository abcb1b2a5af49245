#pragma once
// Face names that forms carry are those of the Windows fonts the forms were
// designed with. This table maps them onto the fonts installed here (IPA and
// IPAex for the Japanese faces, Liberation for the common Latin faces); it is
// the only place that knows these names. The model keeps the original name and
// writes it back unchanged; only the drawing side asks for the substitute.

#include <QString>

namespace platform {

// The installed family to use for a face name of a form. Full-width and
// half-width spellings, case and blanks do not matter ("ＭＳ Ｐゴシック",
// "MS PGothic" and "ms pgothic" are one face). A leading "@" (the vertical
// variant of a face) is dropped. A face the table does not know is returned
// as it is, without its "@".
QString substituteFontFamily(const QString &faceName);

// True when the face name asks for the vertical variant (leading "@").
bool isVerticalFaceName(const QString &faceName);

// Down a column of a vertical face: half-width characters, box-drawing
// lines, and the full-width characters whose shape runs along the line
// (brackets, dashes, the long vowel mark, wave dash, ellipsis, arrows) lie
// turned a quarter clockwise.
bool turnsInVerticalFace(char16_t c);

// The form of the ideographic comma and full stop (and the full-width comma)
// for vertical writing, which sits in the cell's upper right; any other
// character is returned as it is.
char16_t verticalFormOf(char16_t c);

} // namespace platform
