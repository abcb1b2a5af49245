#pragma once
// What every property page and the ribbon share: the pair of font combos
// (face and size) that pick a font of the form's palette, the selection of
// a combo entry by its text, the check of a number typed into a field, and
// the test whether a tag text is a data reference. No state of their own.

#include <QString>
#include <QStringList>

#include <vector>

class CFont;
class CShowCtrl;
class QComboBox;
class QWidget;

namespace designer {

// The last entry of every face combo: the palette takes a new font.
QString OtherFontEntry();

// The faces of the palette once each, in order of first appearance (exact
// comparison), then OtherFontEntry().
QStringList FontFaceItems(const CShowCtrl &engine);
// The point sizes of the palette fonts of one face, smallest first (equal
// sizes all listed), each with its font's palette number.
struct FontSizeEntry {
    int points = 0;
    int index = 0;
    friend bool operator==(const FontSizeEntry &, const FontSizeEntry &) = default;
};
std::vector<FontSizeEntry> FontSizeEntries(const CShowCtrl &engine, const QString &face);
// The entry to select after a refill: the remembered size, else the last
// entry within 2 points of it, else the first (-1 when empty).
int ChooseFontSizeEntry(const std::vector<FontSizeEntry> &entries, int remembered);
// The first palette font whose label, "face points", equals the text; -1.
int FindFontByLabel(const QString &label, const CShowCtrl &engine);

// The combos: the face combo's items; the size combo's items for a face
// (item data: the palette number).
void FillFontFaceCombo(QComboBox *face, const CShowCtrl &engine);
void FillFontSizeCombo(QComboBox *size, const QString &face, const CShowCtrl &engine);
// Selects a font in both combos (its face, then its size); without one
// both stay unselected.
void SelectFontInCombos(QComboBox *face, QComboBox *size, const CFont *font,
                        const CShowCtrl &engine);
// The palette number named by the two selections, -1 without a face or a match.
int FindFontFromCombos(const QComboBox *face, const QComboBox *size, const CShowCtrl &engine);
// Another face was chosen: the size combo is refilled keeping the size
// chosen so far (9 when none) as ChooseFontSizeEntry does; the palette
// number of the pair, or -1.
int OnFontFaceComboChange(QComboBox *face, QComboBox *size, const CShowCtrl &engine);
// A page's choice of entry `index` in its face combo, and the page's font
// after it. OtherFontEntry() registers the font the user picks through the
// font dialog (a registered one is taken) and selects it in both combos; a
// cancel selects `current` again. Any other face keeps the size as
// OnFontFaceComboChange does, the form's default font when the pair names
// no palette font.
CFont *ChooseFontFace(QComboBox *face, QComboBox *size, int index, CFont *current,
                      CShowCtrl &engine, QWidget *parent);

// The fill patterns of a colour page with their pictures (30 x 18, drawn
// here): "標準" to "塗潰し(中濃)", then with `patternsOnly` false the six
// gradients "左から右" to "中央から上下". The entry is the stored pattern.
void FillLineImageCombo(QComboBox *combo, bool patternsOnly);
// How many entries are patterns (the rest are gradients).
constexpr int kLinePatternCount = 10;
constexpr int kPatternImageWidth = 30;
constexpr int kPatternImageHeight = 18;

// Selects the first entry with exactly that text (none when no entry has it).
void SelectComboText(QComboBox *combo, const QString &text);

// A number typed into a field: 0 valid, 1 out of range (also a number too
// long for any integer), 2 not a number. An empty text is 0.
int CheckNumberText(const QString &text, int minimum, int maximum);
// Whether a tag text is a data reference: a "(" and no "@".
bool StripDataReference(const QString &tag);

} // namespace designer
