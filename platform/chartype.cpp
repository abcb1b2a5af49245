/*
 * Classifies UTF-16 text into CT_CTYPE1 and CT_CTYPE3 flags, counts its display columns, and maps
 * it between hiragana and katakana and between full and half width. The flags come from Qt's
 * Unicode data plus a table of width runs. Types of BMP characters are read through a lazily
 * filled cache of blocks that all threads share, while code points above the BMP are computed
 * again on every call. The column counts rest on the half-width bit of those same types. The
 * string mapping leaves the cache alone and uses two form tables and a fixed kana offset. No call
 * has to come before another, since a missing block is built when it is first read.
 */
#include "platform/chartype.h"
#include "platform/chartype_tables.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>

namespace platform {

namespace {

// Finds the run by binary search, so the runs must be sorted by their first character and must not
// overlap. Returns 0 for a character that no run covers.
int widthKind(char32_t c)
{
    const auto *begin = std::begin(chartables::kWidthRuns);
    const auto *end = std::end(chartables::kWidthRuns);
    const auto *it = std::upper_bound(begin, end, c, [](char32_t v, const chartables::WidthRun &r) {
        return v < r.first;
    });
    if (it == begin)
        return 0;
    // upper_bound stops at the first run that starts after c, so the run before it is the only one
    // that can hold c; its last character still has to be checked because of gaps between runs.
    --it;
    return c <= it->last ? it->kind : 0;
}

bool isThaiOrLaoToneMark(char32_t c)
{
    return (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x0EC8 && c <= 0x0ECD);
}

bool isCombiningDiacriticBlock(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF)
        || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF)
        || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A;
}

// The category gives the base class and the later tests add to it, so flags combine: a tab ends up
// as defined, control, space and blank. Unassigned code points get 0, without even C1_DEFINED.
WORD computeType1(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    if (cat == QChar::Other_NotAssigned)
        return 0;
    WORD f = C1_DEFINED;
    switch (cat) {
    case QChar::Letter_Uppercase:
        f |= C1_UPPER | C1_ALPHA;
        break;
    case QChar::Letter_Lowercase:
        f |= C1_LOWER | C1_ALPHA;
        break;
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        f |= C1_ALPHA;
        break;
    case QChar::Number_DecimalDigit:
        f |= C1_DIGIT;
        break;
    case QChar::Other_Control:
        f |= C1_CNTRL;
        break;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        f |= C1_PUNCT;
        break;
    // Marks, letter-like and other numbers, separators and format characters keep C1_DEFINED alone
    // at this point.
    default:
        break;
    }
    if (QChar::isSpace(c))
        f |= C1_SPACE;
    if (c == 0x09 || cat == QChar::Separator_Space)
        f |= C1_BLANK;
    const bool asciiHex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    const bool wideHex = (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26)
        || (c >= 0xFF41 && c <= 0xFF46);
    if (asciiHex || wideHex)
        f |= C1_XDIGIT;
    return f;
}

WORD computeType3(char32_t c)
{
    WORD f = 0;
    const QChar::Category cat = QChar::category(c);
    const int kind = widthKind(c);
    // Control characters count as half width whatever the width table says. A character with
    // neither kind gets no width flag, and the column counts then treat it as wide.
    if (kind == 1 || cat == QChar::Other_Control)
        f |= C3_HALFWIDTH;
    else if (kind == 2)
        f |= C3_FULLWIDTH;

    switch (cat) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        f |= C3_NONSPACING;
        // The tone marks lie inside the Thai and Lao range tested next, so this test must come
        // first: U+0E48 becomes a diacritic, while U+0E31 falls through to vowel mark.
        if (isCombiningDiacriticBlock(c) || isThaiOrLaoToneMark(c))
            f |= C3_DIACRITIC;
        else if ((c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0EFF))
            f |= C3_VOWELMARK;
        break;
    case QChar::Mark_SpacingCombining:
        if (c >= 0x0900 && c <= 0x0EFF)
            f |= C3_VOWELMARK;
        break;
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        f |= C3_SYMBOL;
        break;
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        f |= C3_ALPHA;
        break;
    default:
        break;
    }

    const QChar::Script script = QChar::script(c);
    // The sound marks and the prolonged sound mark belong to both kana sets.
    const bool sharedKanaMark = (c >= 0x3099 && c <= 0x309C) || c == 0x30FC;
    // The half-width prolonged sound mark and the two half-width sound marks are named one by one
    // because Unicode gives them the Common script, so the script test misses them.
    if (script == QChar::Script_Katakana || sharedKanaMark || c == 0xFF70 || c == 0xFF9E
        || c == 0xFF9F)
        f |= C3_KATAKANA;
    if (script == QChar::Script_Hiragana || sharedKanaMark)
        f |= C3_HIRAGANA;
    if (script == QChar::Script_Han)
        f |= C3_IDEOGRAPH;
    if (c == 0x0640)
        f |= C3_KASHIDA;
    return f;
}

// The types of the BMP, 32 characters a block, each block worked out on
// first use: a run touches a few dozen places of the BMP (its kanji spread
// over many of them), and working out all of it cost a whole process some
// 20 M instructions before its first text (blocks of 256 still 3.5 M).
constexpr unsigned kBlockBits = 5;
// The high bits of a character pick the block and the low five the entry: U+3042 is entry 2 of
// block 0x182.
constexpr unsigned kBlockSize = 1u << kBlockBits;
constexpr unsigned kBlockMask = kBlockSize - 1;

struct TypeBlock {
    std::array<WORD, kBlockSize> type1;
    std::array<WORD, kBlockSize> type3;
};

TypeBlock *buildBlock(unsigned block)
{
    auto *b = new TypeBlock;
    for (unsigned low = 0; low < kBlockSize; ++low) {
        const char32_t c = char32_t((block << kBlockBits) | low);
        // A lone surrogate is no character, so it is only marked as defined and as a high or low
        // half. Callers that see a whole pair compute its types from the code point instead.
        if (c >= 0xD800 && c <= 0xDFFF) {
            b->type1[low] = C1_DEFINED;
            b->type3[low] = c < 0xDC00 ? C3_HIGHSURROGATE : C3_LOWSURROGATE;
            continue;
        }
        b->type1[low] = computeType1(c);
        b->type3[low] = computeType3(c);
    }
    return b;
}

// Blocks are never freed; two threads racing for one block keep the first.
std::atomic<TypeBlock *> g_blocks[0x10000 >> kBlockBits];

// Publishes a fully built block with one compare-and-swap. When another thread was faster, the
// exchange loads that thread's pointer into first, and the block built here is deleted before
// anyone else has seen it.
Q_NEVER_INLINE const TypeBlock &buildSlot(std::atomic<TypeBlock *> &slot, unsigned block)
{
    TypeBlock *built = buildBlock(block);
    TypeBlock *first = nullptr;
    if (slot.compare_exchange_strong(first, built, std::memory_order_acq_rel))
        return *built;
    delete built;
    return *first;
}

inline const TypeBlock &typeBlock(char16_t c)
{
    std::atomic<TypeBlock *> &slot = g_blocks[c >> kBlockBits];
    // The acquire load pairs with the release in buildSlot, so a non-null pointer guarantees that
    // the block's contents are visible too.
    const TypeBlock *b = slot.load(std::memory_order_acquire);
    return Q_LIKELY(b) ? *b : buildSlot(slot, c >> kBlockBits);
}

WORD bmpType1(char16_t c) { return typeBlock(c).type1[c & kBlockMask]; }
WORD bmpType3(char16_t c) { return typeBlock(c).type3[c & kBlockMask]; }

// The two kana sets lie 0x60 apart, so U+3042 becomes U+30A2 and back. Characters without a
// partner at that distance, such as U+30FC, are returned unchanged; when both flags are set,
// katakana wins.
char16_t mapKana(char16_t c, DWORD flags)
{
    if (flags & LCMAP_KATAKANA) {
        if (c >= 0x3041 && c <= 0x3096)
            return char16_t(c + 0x60);
        if (c == 0x309D || c == 0x309E)
            return char16_t(c + 0x60);
    } else if (flags & LCMAP_HIRAGANA) {
        if (c >= 0x30A1 && c <= 0x30F6)
            return char16_t(c - 0x60);
        if (c == 0x30FD || c == 0x30FE)
            return char16_t(c - 0x60);
    }
    return c;
}

} // namespace

WORD charType1(char32_t c)
{
    if (c < 0x10000)
        return bmpType1(char16_t(c));
    return c <= 0x10FFFF ? computeType1(c) : 0;
}

WORD charType3(char32_t c)
{
    if (c < 0x10000)
        return bmpType3(char16_t(c));
    return c <= 0x10FFFF ? computeType3(c) : 0;
}

// Writes one entry per UTF-16 unit, so types needs room for text.size() entries. Any other
// infoType returns false and leaves types untouched.
bool getStringTypes(DWORD infoType, QStringView text, WORD *types)
{
    if (infoType != CT_CTYPE1 && infoType != CT_CTYPE3)
        return false;
    const auto table = infoType == CT_CTYPE1 ? &TypeBlock::type1 : &TypeBlock::type3;
    // Texts stay in a block or two: the block is looked up again only when it changes.
    const WORD *row = nullptr;
    // No block has this number, the highest being 0x7FF, so the first BMP character always loads
    // row before it is read.
    unsigned blockOf = ~0u;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            const WORD f = infoType == CT_CTYPE1 ? charType1(cp) : charType3(cp);
            // Both halves of a pair carry the flags of the whole code point; for CT_CTYPE3 each
            // also says which half it is.
            types[i] = f | (infoType == CT_CTYPE3 ? C3_HIGHSURROGATE : 0);
            types[i + 1] = f | (infoType == CT_CTYPE3 ? C3_LOWSURROGATE : 0);
            ++i;
            continue;
        }
        if (unsigned(c >> kBlockBits) != blockOf) {
            blockOf = c >> kBlockBits;
            row = (typeBlock(c).*table).data();
        }
        types[i] = row[c & kBlockMask];
    }
    return true;
}

bool isHalfWidth(char16_t c)
{
    return (bmpType3(c) & C3_HALFWIDTH) != 0;
}

// The index i must lie inside the text. The units output, which may be null, tells the caller how
// far to advance: 2 after a surrogate pair, else 1.
int charDisplayWidthAt(QStringView text, qsizetype i, qsizetype *units)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size()
        && QChar::isLowSurrogate(text[i + 1].unicode())) {
        if (units)
            *units = 2;
        const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        return (computeType3(cp) & C3_HALFWIDTH) ? 1 : 2;
    }
    if (units)
        *units = 1;
    return (bmpType3(c) & C3_HALFWIDTH) ? 1 : 2;
}

// Everything not flagged half width counts as two columns, and a surrogate pair is counted once,
// not per unit: one half-width character followed by one wide pair gives 3.
int displayWidth(QStringView text)
{
    int width = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            width += charDisplayWidthAt(text, i);
            ++i;
            continue;
        }
        width += (bmpType3(c) & C3_HALFWIDTH) ? 1 : 2;
    }
    return width;
}

// Full width wins when both width flags are set. Both lookups are binary searches, so kFullForms
// must be sorted by half and kHalfForms by full; characters without an entry keep their width.
QString mapString(QStringView text, DWORD flags)
{
    QString out;
    // The result can be longer than the text, because one character may become two half-width
    // ones; the extra room only saves a reallocation.
    out.reserve(text.size() + 8);
    const bool toFull = flags & LCMAP_FULLWIDTH;
    const bool toHalf = !toFull && (flags & LCMAP_HALFWIDTH);
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (toFull) {
            // Width first, so that half-width katakana can become hiragana.
            const auto *begin = std::begin(chartables::kFullForms);
            const auto *end = std::end(chartables::kFullForms);
            const auto *it = std::lower_bound(begin, end, c, [](const auto &p, char16_t v) {
                return p.half < v;
            });
            if (it != end && it->half == c)
                c = it->full;
            out.append(QChar(mapKana(c, flags)));
        } else if (toHalf) {
            // Kana first: hiragana has no half-width form of its own.
            c = mapKana(c, flags);
            const auto *begin = std::begin(chartables::kHalfForms);
            const auto *end = std::end(chartables::kHalfForms);
            const auto *it = std::lower_bound(begin, end, c, [](const auto &p, char16_t v) {
                return p.full < v;
            });
            if (it != end && it->full == c) {
                out.append(QChar(it->half[0]));
                // A zero second unit means the half-width form is a single character.
                if (it->half[1])
                    out.append(QChar(it->half[1]));
            } else {
                out.append(QChar(c));
            }
        } else {
            out.append(QChar(mapKana(c, flags)));
        }
    }
    return out;
}

} // namespace platform
