#pragma once
// What the ribbon's combos hold and how their entries map to the values of
// the selection: line type (129), line width (130), zoom (131), font name
// (4801) and font size (4802). Plain functions, tested without widgets.

#include <QString>
#include <QStringList>

#include <vector>

class CFont;
class FormDocument;

namespace designer {

// Line type entries "実線", "点線", "破線", "帯" for the line styles 0, 1, 2
// and 10; -1 for an entry or style without a match.
QStringList LineTypeItems();
int LineStyleOfEntry(int entry);
int LineTypeEntryOf(int style);

// Line width entries "0" to "40" (0.1 mm); -1 for an entry or width without a
// match (the combo is then left as it is).
QStringList LineWidthItems();
int LineWidthOfEntry(int entry);
int LineWidthEntryOf(int width);

// Zoom entries: fit height, fit width, then the percentages; the entry is the
// view's zoom choice.
QStringList ZoomItems();

// The label of the font-name combo's last entry, and the question it asks.
QString OtherFontLabel();
QString OtherFontQuestion();

// The Windows rounding of a * b / c: halves away from zero; -1 for c == 0.
int MulDiv(int a, int b, int c);

// One font of the form's palette as the combos read it.
struct PaletteFont {
    QString face;
    int height = 0;       // 0.1 mm
    int adjustment = 0;   // the internal leading added to the height, 0.1 mm
    CFont *font = nullptr;
};
std::vector<PaletteFont> PaletteFontsOf(const FormDocument &doc);

// Face names once each, in palette order, "その他" last.
QStringList FontNameItems(const std::vector<PaletteFont> &palette);

// The sizes of one face: points as MulDiv(height - adjustment, 72, 254),
// sorted, each with its font's height as the item's data.
struct FontSizeItem {
    int points = 0;
    int height = 0;
    friend bool operator==(const FontSizeItem &, const FontSizeItem &) = default;
};
std::vector<FontSizeItem> FontSizeItems(const std::vector<PaletteFont> &palette,
                                        const QString &face);
// The entry to select after a refill: the remembered size, else the last
// entry within 2 points of it, else the first (-1 when empty).
int ChooseFontSizeItem(const std::vector<FontSizeItem> &items, int remembered);
// The palette font of a face and height, or -1.
int FindPaletteFont(const std::vector<PaletteFont> &palette, const QString &face, int height);

} // namespace designer
