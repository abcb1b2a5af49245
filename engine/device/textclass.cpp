#include "engine/device/textclass.h"

namespace {

// Interim classification until the shared character tables are in place:
// ASCII, Latin-1 and the half-width forms block are half-width; katakana of
// both widths carry the katakana flag.
WORD classify(char16_t c)
{
    WORD type = 0;
    if (c < 0x0100 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE))
        type |= kC3HalfWidth;
    else
        type |= kC3FullWidth;
    if ((c >= 0x30A1 && c <= 0x30FA) || (c >= 0xFF66 && c <= 0xFF9D) || c == 0x30FD
        || c == 0x30FE)
        type |= kC3Katakana;
    if (c >= 0x3041 && c <= 0x3096)
        type |= kC3Hiragana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        type |= kC3Ideograph;
    if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60)
        || (c >= 0x7B && c <= 0x7E) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F)
        || (c >= 0xFF61 && c <= 0xFF65))
        type |= kC3Symbol;
    return type;
}

} // namespace

QList<WORD> ClassifyTextType3(QStringView text)
{
    QList<WORD> types;
    types.reserve(text.size());
    for (QChar c : text)
        types.append(classify(c.unicode()));
    return types;
}
