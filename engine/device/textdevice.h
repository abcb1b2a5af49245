#pragma once
// What the text layout needs of a drawing device: its output mode, the
// measuring of single characters in a given font, and the drawing of runs of
// characters with explicit advances. The layout works on font descriptions
// (LOGFONT values) and never holds font objects; the device makes, selects and
// frees them. The drawing device CFDC implements this through FdcTextDevice;
// tests use a fake with fixed advances, so layout results do not depend on the
// installed fonts.

#include "engine/base/codetable.h"
#include "platform/wintypes.h"

#include <QList>
#include <QString>
#include <QStringView>

// Output modes of the drawing device that change how text is handled.
constexpr int kOutputModeExcel = 3;
constexpr int kOutputModeHtml = 4;

struct TextFontMetrics {
    int ascent = 0;
    int internalLeading = 0;
};

class TextDevice
{
public:
    virtual ~TextDevice() = default;

    virtual int outputMode() const = 0;
    // What the device does with text; the layout asks these, not the mode.
    // Takes a text whole with its rectangle (workbook cells).
    bool takesWholeTexts() const { return outputMode() == kOutputModeExcel; }
    // Wants the layout flags and spacing as markup beside the glyphs (pages).
    bool wantsTextMarkup() const { return outputMode() == kOutputModeHtml; }

    // The whole text to the device's own text drawing (Excel output, where
    // cells take texts rather than glyphs). flags may carry the fitted (0xF00)
    // or vertical (0xF000) marks.
    virtual void drawWholeText(const QString &text, RECT &rect, UINT flags) = 0;
    // HTML output: the layout flags and character spacing of the text that follows.
    virtual void setHtmlTextFlags(UINT flags) = 0;
    virtual void setHtmlCharSpacing(int spacing) = 0;

    // ---- fonts ----
    // Description of the font selected now.
    virtual LOGFONT currentFont() const = 0;
    // Makes a font of this description and selects it for drawing and measuring.
    virtual void selectFont(const LOGFONT &font) = 0;
    // Font scopes nest: endFontScope selects the font that was selected at the
    // matching beginFontScope again and frees the fonts selectFont made since.
    virtual void beginFontScope() = 0;
    virtual void endFontScope() = 0;

    // ---- measuring (form units, the measuring context switched to MM_TEXT) ----
    virtual void beginMeasuring() = 0;
    virtual void endMeasuring() = 0;
    // Extent of one character: one UTF-16 unit, or a surrogate pair.
    virtual int charWidth(const LOGFONT &font, QStringView character) = 0;
    // The widths charWidth keeps for a font, indexed by UTF-16 unit and kept
    // as width + 1 (0: not measured yet), while the device lives; null where
    // it keeps none. A
    // line in one font reads its known widths here instead of asking for
    // each character.
    virtual const CodeTable<int>::Items *knownCharWidths(const LOGFONT &) { return nullptr; }
    virtual TextFontMetrics fontMetrics(const LOGFONT &font) = 0;

    // ---- drawing ----
    // ExtTextOut with ETO_CLIPPED in the selected font: the text's top-left
    // at (x, y), the n-th character advanced by advances[n].
    virtual void drawChars(int x, int y, const RECT &clip, QStringView text,
                           const int *advances) = 0;
    virtual COLORREF setTextColor(COLORREF color) = 0;
    virtual int setBkMode(int mode) = 0;
    virtual COLORREF setBkColor(COLORREF color) = 0;
    // The double strike line (two lines 6 units apart) centred on y.
    virtual void drawDoubleLine(int x1, int x2, int y) = 0;
    // A text in equal cells across the rectangle (see DrawTextEvenly).
    virtual void drawTextEvenly(const QString &text, int height, int format, int valign,
                                int columns, const RECT &rect) = 0;
};
