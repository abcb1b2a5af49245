#pragma once
// Text layout of every text the engine puts on a page: lines broken inside a
// rectangle by display width, with the Japanese line-breaking rules (kinsoku),
// hanging punctuation, character and line spacing, rich-text tags and
// alignment; each line drawn with an explicit advance per character so that
// every output places characters alike. Coordinates are 0.1 mm with y up: a
// rectangle's top is greater than its bottom.

#include "engine/device/richtext.h"
#include "engine/device/textdevice.h"
#include "platform/dc/gditypes.h"
#include "platform/wintypes.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

class CFDC;

// Layout flags are the DrawText values (DT_CENTER, DT_RIGHT, DT_VCENTER,
// DT_BOTTOM, DT_WORDBREAK, DT_SINGLELINE, DT_CALCRECT) and character wrap:
constexpr UINT kTextCharWrap = 0xF0000;
// Marks for the Excel device's DrawText: a fitted text and a vertical text.
constexpr UINT kTextFittedMark = 0xF00;
constexpr UINT kTextVerticalMark = 0xF000;

// Limits of one call.
constexpr int kMaxLayoutChars = 10000;
constexpr int kMaxLayoutLines = 1000;

// The Japanese face measured and drawn for characters a non-Japanese font lacks.
inline constexpr char16_t kJapaneseSubstituteFace[] = u"ＭＳ Ｐゴシック";

// One laid-out line.
struct TextLine {
    QString text;           // without tags, the ending U+000A or a blank dropped at a break
    int firstAdvance = 0;   // index of its first character in TextBoxLayout::advances
    int subscriptDrop = 0;  // room kept below for subscripts (tags)
    int extraHeight = 0;    // room added above for larger or raised runs (tags)
    QList<ATTRI> runs;      // tag runs recorded on the line, in order
};

// What the layout of one text gives.
struct TextBoxLayout {
    bool valid = false;       // false when the text could not be classified
    LOGFONT font;             // the font in force when the call began
    int lineHeight = 0;       // line pitch P (negative: lines go down)
    int italicOverhang = 0;
    int finalHeight = 0;      // working font height the layout ended with (tags change it)
    bool hasJapanese = false;
    int lastCharType = 0;     // 1 half-width, 2 full-width, 0 none
    bool backgroundOpen = false;
    QList<int> advances;      // one per laid-out character, spacing included
    QList<TextLine> lines;

    int lineWidth(qsizetype line) const;
    int widestLine() const;
};

// Measures and breaks the text (no drawing). `width` is the rectangle's width.
TextBoxLayout LayoutTextBox(TextDevice &device, QStringView text, int width, UINT flags,
                            int tags, int charSpacing, int lineSpacing, int kinsoku);

// Lays out and draws the text in the rectangle, or with DT_CALCRECT only
// measures it: then rect.right (always) and rect.bottom (unless single-line)
// are rewritten. In Excel output the whole text goes to the device, its tags
// first removed from `text`. Device state (font, text and background colour)
// is as before the call when it returns.
void DrawTextBox(TextDevice &device, QString &text, RECT *rect, UINT flags, int tags,
                 int charSpacing, int lineSpacing, int strikeLine, int kinsoku);
// The same on the drawing device (measured on its measuring context in MM_TEXT).
void DrawTextBox(CFDC *dc, QString &text, RECT *rect, UINT flags, int tags, int charSpacing,
                 int lineSpacing, int strikeLine, int kinsoku);

// A one-line text whose every character's width is known, placed as
// DrawTextBox places it (no tags, spacing or strike-out bar): its advances
// and the start of its base line. `known` is the font's table of measured
// widths (width + 1 by UTF-16 unit, 0: not measured).
enum class KnownLine { Unknown, Empty, Placed };
KnownLine PlaceKnownOneLine(const LOGFONT &font, const CodeTable<int>::Items *known,
                            QStringView text, const RECT &rect, UINT flags, int lineSpacing,
                            QVarLengthArray<int, 64> &advances, POINT &at);
// The same for a font already known to place its texts by their widths
// (HasKnownLineWidths) and its table: a page's cells are placed here, in
// the caller, without a call a cell.
[[gnu::always_inline]] inline KnownLine PlaceKnownLineIn(const LOGFONT &font, const CodeTable<int>::Items &known,
                                  QStringView text, const RECT &rect, UINT flags,
                                  int lineSpacing, QVarLengthArray<int, 64> &advances, POINT &at)
{
    const qsizetype size = text.size();
    if (size == 0 || size > kMaxLayoutChars)
        return KnownLine::Unknown;
    advances.resize(size);
    int *out = advances.data();
    int width = 0;
    const char16_t *chars = text.utf16();
    for (qsizetype p = 0; p < size; ++p) {
        const char16_t c = chars[p];
        // The table keeps width + 1: 0 (not measured yet) reads as -1.
        const int k = QChar::isSurrogate(c) ? -1 : known[c] - 1;
        if (k < 0)
            return KnownLine::Unknown;
        out[p] = k;
        width += k;
    }
    if (width <= 0)
        return KnownLine::Empty;  // no line: nothing is drawn
    const int h = font.lfHeight;
    const int P = h < 0 ? h - lineSpacing + 1 : 1 - h - lineSpacing;
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    const bool fits = P + lineSpacing >= H;
    const bool bottom = (flags & DT_BOTTOM) != 0;
    const bool vcenter = !bottom && (flags & DT_VCENTER);
    int x = rect.left;
    if (flags & DT_RIGHT)
        x = rect.right - (font.lfItalic ? h / 10 + 1 : 0) - width;
    else if (flags & DT_CENTER)
        x = rect.left + (W - width) / 2;
    int y = rect.top;
    if (bottom && fits)
        y = rect.top + H - lineSpacing - P;
    else if (vcenter && fits)
        y = rect.top + (H - P - lineSpacing) / 2;
    at = POINT{x, y};
    return KnownLine::Placed;
}
// Whether a font's texts may be placed by their known widths alone.
bool HasKnownLineWidths(const LOGFONT &font);
// Whether DrawTextBox lays `text` out as one line of all its characters.
inline bool IsOneLineText(QStringView text, UINT flags)
{
    return !(flags & (DT_WORDBREAK | kTextCharWrap))
           && ((flags & DT_SINGLELINE) || !text.contains(u'\n'));
}

// The y where the measured block starts when placed in the rectangle: valign
// 0 centres it, 1 puts it at the bottom, others at the top; a block taller
// than the rectangle starts at the top.
int GetTextBlockTop(TextDevice &device, int left, int top, int right, int bottom,
                    const QString &text, UINT flags, int valign);
int GetTextBlockTop(CFDC *dc, int left, int top, int right, int bottom, const QString &text,
                    UINT flags, int valign);

// Kinsoku sets: which 1 tests "may not start a line", 0 "may not end a line".
bool IsKinsokuChar(char16_t ch, int which);
// 128 Shift-JIS, 129 Hangul, 134 GB2312, 136 Big5, 222 Thai (low byte only).
bool IsFarEastCharset(int charset);

// The character set a face is used with: from the code pages the installed
// face covers (its first set 128 when it covers Japanese), with the rules for
// the Chinese system faces. charsetToEnumerate is 1 (any) in every caller.
int GetFontCharset(const QString &faceName, int charsetToEnumerate = 1);
// The choice among the sets a face offers, in the order they were listed
// (none listed: 0).
int ChooseFontCharset(const QString &faceName, const QList<int> &sets);

// The Japanese substitute of a font: face "ＭＳ Ｐゴシック", Shift-JIS, width 0,
// the font's height less its internal leading.
LOGFONT JapaneseSubstituteFont(const LOGFONT &font, int internalLeading);

bool SameFont(const LOGFONT &a, const LOGFONT &b);

// The CT_CTYPE3 flags of every UTF-16 unit (empty when classification fails).
QList<WORD> ClassifyCharTypes(QStringView text);
