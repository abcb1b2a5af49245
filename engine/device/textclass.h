#pragma once
// Character classes the text layout breaks and measures by: the CT_CTYPE3
// flags of each UTF-16 unit (half-width, katakana, symbol ...).

#include "platform/wintypes.h"

#include <QList>
#include <QStringView>

constexpr WORD kC3NonSpacing = 0x0001;
constexpr WORD kC3Diacritic = 0x0002;
constexpr WORD kC3VowelMark = 0x0004;
constexpr WORD kC3Symbol = 0x0008;
constexpr WORD kC3Katakana = 0x0010;
constexpr WORD kC3Hiragana = 0x0020;
constexpr WORD kC3HalfWidth = 0x0040;
constexpr WORD kC3FullWidth = 0x0080;
constexpr WORD kC3Ideograph = 0x0100;

// The CT_CTYPE3 flags of every unit of the text, in order.
QList<WORD> ClassifyTextType3(QStringView text);

inline bool IsHalfWidthType(WORD type) { return (type & kC3HalfWidth) != 0; }
