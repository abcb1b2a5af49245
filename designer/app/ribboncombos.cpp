/*
 * Translates between the entry positions of the ribbon's combos and the values behind them, and
 * turns a form's fonts into face and size lists. Line types and widths go through fixed tables
 * searched in both directions. The font functions share one input: PaletteFontsOf reads the form's
 * fonts into a vector, and the name list, the size list and the lookup by face and height all work
 * from it. Nothing is kept between calls, so a caller needs a new vector after fonts are added.
 */
#include "designer/app/ribboncombos.h"

#include "designer/props/pagehelpers.h"

#include "engine/model/formdocument.h"
#include "engine/model/specrows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace designer {

namespace {

// The position is the combo entry, so this order must match the labels in LineTypeItems: entry 3
// gives style 10.
constexpr std::array<int, 4> kLineStyles{0, 1, 2, 10};
constexpr std::array<int, 11> kLineWidths{0, 1, 2, 3, 4, 5, 7, 10, 15, 30, 40};

template <size_t N>
int valueAt(const std::array<int, N> &values, int entry)
{
    return entry >= 0 && entry < int(N) ? values[size_t(entry)] : -1;
}

template <size_t N>
int entryOf(const std::array<int, N> &values, int value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : int(found - values.begin());
}

} // namespace

QStringList LineTypeItems()
{
    return {QStringLiteral("実線"), QStringLiteral("点線"), QStringLiteral("破線"),
            QStringLiteral("帯")};
}

int LineStyleOfEntry(int entry)
{
    return valueAt(kLineStyles, entry);
}

int LineTypeEntryOf(int style)
{
    return entryOf(kLineStyles, style);
}

QStringList LineWidthItems()
{
    QStringList items;
    for (int width : kLineWidths)
        items << QString::number(width);
    return items;
}

int LineWidthOfEntry(int entry)
{
    return valueAt(kLineWidths, entry);
}

int LineWidthEntryOf(int width)
{
    return entryOf(kLineWidths, width);
}

QStringList ZoomItems()
{
    return {QStringLiteral("縦幅倍率"), QStringLiteral("横幅倍率"), QStringLiteral("200%"),
            QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
            QStringLiteral("50%"), QStringLiteral("25%")};
}

QString OtherFontLabel()
{
    return QStringLiteral("その他");
}

QString OtherFontQuestion()
{
    return QStringLiteral("フォントサイズを一式作成 「はい」）\n１サイズのみ作成         「いいえ」");
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits so that it cannot overflow before the division. The sign is
    // set aside and half the divisor added: 42 * 72 = 3024, plus 127 is 3151, divided by 254 gives
    // 12; -42 gives -12.
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = std::abs(std::int64_t(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t(c));
    return int(negative ? -magnitude : magnitude);
}

std::vector<PaletteFont> PaletteFontsOf(const FormDocument &doc)
{
    std::vector<PaletteFont> palette;
    for (int i = 0; i < doc.FontCount(); ++i) {
        CFont *font = doc.FontAt(i);
        // Empty slots are skipped, so a position in this vector can differ from the font's index
        // in the document.
        if (!font)
            continue;
        PaletteFont entry;
        entry.face = specreport::faceOf(font);
        entry.height = std::abs(FormDocument::FontHeightOf(font));
        entry.adjustment = doc.FontLeading(i);
        entry.font = font;
        palette.push_back(entry);
    }
    return palette;
}

QStringList FontNameItems(const std::vector<PaletteFont> &palette)
{
    QStringList names;
    for (const PaletteFont &font : palette) {
        if (!names.contains(font.face))
            names << font.face;
    }
    names << OtherFontLabel();
    return names;
}

std::vector<FontSizeItem> FontSizeItems(const std::vector<PaletteFont> &palette,
                                        const QString &face)
{
    std::vector<FontSizeItem> items;
    for (const PaletteFont &font : palette) {
        if (font.face == face)
            items.push_back({MulDiv(font.height - font.adjustment, 72, 254), font.height});
    }
    // Two heights can round to the same points: without adjustment 42 and 43 both give 12. The
    // stable sort keeps such entries in palette order.
    std::stable_sort(items.begin(), items.end(),
                     [](const FontSizeItem &a, const FontSizeItem &b) {
                         return a.points < b.points;
                     });
    return items;
}

int ChooseFontSizeItem(const std::vector<FontSizeItem> &items, int remembered)
{
    // The pages' rule, on the ribbon's entries.
    std::vector<FontSizeEntry> entries;
    for (const FontSizeItem &item : items)
        entries.push_back({item.points, item.height});
    return ChooseFontSizeEntry(entries, remembered);
}

int FindPaletteFont(const std::vector<PaletteFont> &palette, const QString &face, int height)
{
    for (size_t i = 0; i < palette.size(); ++i) {
        // With duplicate fonts the first in the palette wins.
        if (palette[i].face == face && palette[i].height == height)
            return int(i);
    }
    return -1;
}

} // namespace designer
