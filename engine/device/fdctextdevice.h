#pragma once
// The text layout on the drawing device: measures on the device's measuring
// context (m_hDC) switched to MM_TEXT, so that a font whose height is given in
// form units measures in form units whatever the output's resolution, and
// draws every run through CFDC::ExtTextOut with its advances. Fonts the layout
// asks for are made here, selected through the device and freed when their
// scope ends; the caller's font is selected again.

#include "engine/device/textdevice.h"
#include "engine/device/textlayout.h"
#include "platform/wintypes.h"

#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

class CDC;
class CFDC;
class CFont;

class FdcTextDevice : public TextDevice
{
public:
    explicit FdcTextDevice(CFDC &dc);
    ~FdcTextDevice() override;
    FdcTextDevice(const FdcTextDevice &) = delete;
    FdcTextDevice &operator=(const FdcTextDevice &) = delete;

    int outputMode() const override;
    void drawWholeText(const QString &text, RECT &rect, UINT flags) override;
    void setHtmlTextFlags(UINT flags) override;
    void setHtmlCharSpacing(int spacing) override;

    LOGFONT currentFont() const override;
    void selectFont(const LOGFONT &font) override;
    void beginFontScope() override;
    void endFontScope() override;

    void beginMeasuring() override;
    void endMeasuring() override;
    int charWidth(const LOGFONT &font, QStringView character) override;
    const CodeTable<int>::Items *knownCharWidths(const LOGFONT &font) override;
    TextFontMetrics fontMetrics(const LOGFONT &font) override;

    void drawChars(int x, int y, const RECT &clip, QStringView text,
                   const int *advances) override;
    COLORREF setTextColor(COLORREF color) override;
    int setBkMode(int mode) override;
    COLORREF setBkColor(COLORREF color) override;
    void drawDoubleLine(int x1, int x2, int y) override;
    void drawTextEvenly(const QString &text, int height, int format, int valign, int columns,
                        const RECT &rect) override;

private:
    struct FontScope {
        CFont *saved = nullptr;
        std::unique_ptr<CFont> created;
    };
    // The font selected in the measuring context (the caller's font), or null.
    CFont *selectedFont() const;
    // The measuring context with the font selected, or null in mode 0.
    CDC *measuringContext(const LOGFONT &font);
    void releaseMeasuringFont();

    CFDC &m_dc;
    // A device lives for one text: its few scopes stay inside it.
    QVarLengthArray<FontScope, 4> m_scopes;
    int m_measureDepth = 0;
    bool m_temporaryMeasure = false;
    bool m_measureSaved = false;  // the context saved for this measuring pass
    // Fonts made for measuring, kept while the measuring context may hold them.
    std::vector<std::pair<LOGFONT, std::unique_ptr<CFont>>> m_measureFonts;
    const CFont *m_measureSelected = nullptr;
};

// One-line texts drawn one after another in the font selected on the drawing
// device (a table's cells, some hundred a page): each is drawn as
// DrawTextBox(dc, text, rect, flags, 0, 0, 0, 0, 0) draws it, and a text
// whose characters are all measured goes straight to the device, without a
// text device and a layout for it. The widths of a font are looked up when
// the font is first met, not for every text.
class OneLineTexts
{
public:
    explicit OneLineTexts(CFDC *dc);
    // A borrowed text reads characters its caller owns only for the call
    // (QString::fromRawData): it goes straight to the device, which must
    // keep nothing of it, and a copy of it to the text layout.
    // `lasting`, when not null, is a font that stays alive and unchanged as
    // long as this object: what a text in it needs of the font is found once.
    void draw(QString &text, RECT &rect, UINT flags, bool borrowed = false,
              const CFont *lasting = nullptr);
    // The same for a borrowed text given as characters alone.
    void drawBorrowed(QStringView text, RECT &rect, UINT flags, const CFont *lasting = nullptr);

private:
    // Places a one-line text of the selected font by its known widths, as
    // DrawTextBox would: Unknown when the text needs the layout.
    // (Both are put in their callers: they run for every cell of a table.)
    [[gnu::always_inline]] inline KnownLine placeKnown(QStringView text, const RECT &rect,
                                                       UINT flags, const CFont *lasting,
                                                       POINT &at);
    // Draws such a text (owned: the string that holds it, null for a
    // borrowed one): false when it needs the layout.
    [[gnu::always_inline]] inline bool drawKnown(QStringView text, const QString *owned,
                                                 RECT &rect, UINT flags, const CFont *lasting);
    // The font's table of measured widths (see CFDC::MeasuredCharWidth).
    const CodeTable<int>::Items *knownWidths(const LOGFONT &font);
    // What draw() found of a lasting font: whether a line's widths in it can
    // be known, and its table (null until a one-line text asked for it).
    struct LastingFont {
        const CFont *font;
        bool knownLine;
        const CodeTable<int>::Items *widths;
    };
    QVarLengthArray<LastingFont, 8> m_lasting;
    qsizetype m_lastLasting = -1;  // the one asked for last: a run of cells keeps its font
    // The advances of the text drawn last, kept for the next.
    QVarLengthArray<int, 64> m_advances;

    CFDC *m_dc;
    bool m_placesChars;  // neither Excel (whole texts) nor HTML (markup)
    struct Known {
        LOGFONT font;
        const CodeTable<int>::Items *widths;
    };
    QVarLengthArray<Known, 4> m_known;
    qsizetype m_lastKnown = -1;
};
