#pragma once
// Character classes and width/kana mapping in place of the Windows
// character-type and locale-mapping services. The flag values are the
// Windows ones, so that code which stores or compares them reads alike.
//
// Width rule (East Asian Width of Unicode, as a Japanese system shows text):
// - half-width (C3_HALFWIDTH, one display column): classes Na and H, that is
//   ASCII, the half-width katakana U+FF61-U+FF9F, the half-width forms
//   U+FFE8-U+FFEE, and the control characters;
// - full-width (C3_FULLWIDTH, two columns): classes F, W and A. Ambiguous
//   characters (○ ※ Greek, Cyrillic, Latin-1 letters, private use) are
//   full-width, as they are double-byte in code page 932;
// - neutral characters (class N: Thai, Arabic, most other scripts) carry
//   neither flag; everything that is not half-width takes two columns.
// A surrogate pair is one character: both of its units carry the flags of
// the pair's code point besides the surrogate flag, and it counts once.

#include "platform/wintypes.h"

#include <QString>
#include <QStringView>

// Info types
constexpr DWORD CT_CTYPE1 = 0x0001;
constexpr DWORD CT_CTYPE3 = 0x0004;

// CT_CTYPE1
constexpr WORD C1_UPPER = 0x0001;
constexpr WORD C1_LOWER = 0x0002;
constexpr WORD C1_DIGIT = 0x0004;   // decimal digits, full-width ones included
constexpr WORD C1_SPACE = 0x0008;
constexpr WORD C1_PUNCT = 0x0010;   // punctuation and symbols
constexpr WORD C1_CNTRL = 0x0020;
constexpr WORD C1_BLANK = 0x0040;   // tab and space separators
constexpr WORD C1_XDIGIT = 0x0080;
constexpr WORD C1_ALPHA = 0x0100;
constexpr WORD C1_DEFINED = 0x0200;

// CT_CTYPE3
constexpr WORD C3_NONSPACING = 0x0001;
constexpr WORD C3_DIACRITIC = 0x0002;
constexpr WORD C3_VOWELMARK = 0x0004;
constexpr WORD C3_SYMBOL = 0x0008;  // symbol categories (math, currency, modifier, other)
constexpr WORD C3_KATAKANA = 0x0010;
constexpr WORD C3_HIRAGANA = 0x0020;
constexpr WORD C3_HALFWIDTH = 0x0040;
constexpr WORD C3_FULLWIDTH = 0x0080;
constexpr WORD C3_IDEOGRAPH = 0x0100;
constexpr WORD C3_KASHIDA = 0x0200;
constexpr WORD C3_HIGHSURROGATE = 0x0800;
constexpr WORD C3_LOWSURROGATE = 0x1000;
constexpr WORD C3_ALPHA = 0x8000;

// Mapping flags; kana conversion is applied before width conversion.
constexpr DWORD LCMAP_HIRAGANA = 0x00100000;
constexpr DWORD LCMAP_KATAKANA = 0x00200000;
constexpr DWORD LCMAP_HALFWIDTH = 0x00400000;
constexpr DWORD LCMAP_FULLWIDTH = 0x00800000;

namespace platform {

// Flags of one code point (a lone surrogate unit gets only its surrogate flag).
WORD charType1(char32_t c);
WORD charType3(char32_t c);

// One flag word per UTF-16 unit of the text, like the Windows call: fills
// `types` (text.size() entries). Returns false for an unknown info type.
bool getStringTypes(DWORD infoType, QStringView text, WORD *types);

// True when the code unit is half-width; a surrogate unit is not.
bool isHalfWidth(char16_t c);

// Display columns of the text: 1 per half-width character, 2 per other
// character (a surrogate pair counts once). No allocation.
int displayWidth(QStringView text);

// Columns of the character that starts at index i, and its length in code
// units (2 for a surrogate pair).
int charDisplayWidthAt(QStringView text, qsizetype i, qsizetype *units = nullptr);

// Kana and width mapping (LCMAP_* flags above; other bits are ignored).
// LCMAP_HALFWIDTH writes a voiced full-width katakana as the half-width base
// and U+FF9E/U+FF9F; LCMAP_FULLWIDTH maps every half-width character alone
// (a base and its sound mark are not joined).
QString mapString(QStringView text, DWORD flags);

} // namespace platform
