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

} // namespace platform
