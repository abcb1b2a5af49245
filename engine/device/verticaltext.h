#pragma once
// Vertical text: characters top to bottom in columns that follow each other
// from right to left, with even distribution over the column height and an
// address mode that breaks columns at the joints of a Japanese address (after
// 都 府 県 郡 市 区 町 村, 丁目 and 番地, at an ideographic space, around runs
// of kanji numerals) and indents every column after the first by one
// character. Same measuring, wrap flags and limits as the horizontal layout;
// no tags and no kinsoku. Coordinates are 0.1 mm with y up.

#include "engine/device/textdevice.h"
#include "platform/wintypes.h"

#include <QList>
#include <QString>
#include <QStringView>

class CFDC;

// One column: the text positions of its characters, top to bottom.
struct TextColumn {
    QList<int> positions;
    QString text(QStringView source) const;
};

struct VerticalLayout {
    bool valid = false;
    LOGFONT font;
    bool rotated = false;   // the font lies on its side (escapement 900)
    int pitch = 0;          // P (negative)
    int columnWidth = 0;    // C
    int italicOverhang = 0;
    QList<int> widths;      // own width of every character (0 for the second unit of a pair)
    QList<TextColumn> columns;

    // Advance of the character at a text position down its column.
    int advance(int position, int charSpacing) const;
    // Length of a column: the advances of its characters that have a width.
    int columnLength(qsizetype column, int charSpacing) const;
};

// Measures and breaks the text into columns of the given usable height.
VerticalLayout LayoutVerticalText(TextDevice &device, QStringView text, int height, UINT flags,
                                  int charSpacing, int columnSpacing, int addressMode);

// Lays out and draws the text in vertical columns, or with DT_CALCRECT only
// measures it (rect.bottom, and rect.left unless single-line, are rewritten).
void DrawVerticalTextBox(TextDevice &device, const QString &text, RECT *rect, UINT flags,
                         int charSpacing, int columnSpacing, int evenSpacing, int addressMode);
void DrawVerticalTextBox(CFDC *dc, const QString &text, RECT *rect, UINT flags,
                         int charSpacing, int columnSpacing, int evenSpacing, int addressMode);

// Rewrites characters that do not suit vertical writing ("ー" → "｜", "（株）" → "㈱" ...).
QString ToVerticalForms(const QString &text);
// The same after ToFullWidth, with digits as kanji numerals ("2-10" → "二｜一○"); the
// first 999 characters only.
QString ToVerticalFormsWithKanjiDigits(const QString &text);
// The numerals ○ 一 二 三 四 五 六 七 八 九; also "｜" when n is 1.
bool IsKanjiNumeral(QChar ch, int n);
