#pragma once
// The engine's side of the object drawers: a DrawerHost that answers from
// CShowCtrl (pen cache, fonts, switches), and the least page draw loop that
// walks the form's objects and hands each to the drawer of its print type.
// The full draw loop of an output run (page lists, breaks, sticker cells,
// ladder bands, tables and charts, selection marks) grows from here.

#include "engine/drawers/drawerhost.h"

#include <QImage>

class CFDC;
class CShowCtrl;

class ShowCtrlDrawerHost : public DrawerHost
{
public:
    explicit ShowCtrlDrawerHost(CShowCtrl &engine);

    CPen *SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap,
                    int join) override;
    int FontCount() const override;
    CFont *FontAt(int index) const override;
    int FindFontIndex(const CFont *font) const override;
    CFont *DefaultFont() const override;
    QList<AttributeLabelFont> AttributeLabelFonts() const override;
    // The designer's kind locks and lock list, for the item labels.
    int IsObjectHidden(const CDrawObj *object) override;
    ImageDrawContext imageContext() override;
    int DrawBarcodeSymbol(CFDC *dc, const QString &typeName, const QString &data, int x, int y,
                          int w, int h, int length) override;
    MacroHost *macroHost() override;
    void ReportMacroError(int printType, const QString &tag, const QString &message) override;
    int GetBandOffset(int band, int page) override;
    bool LadderBandTop(int band, int page, int *y) override;
    bool BreakPageNumber(int page, int *pageInBreak, int *breakPages) override;
    // Drawers restore their own clipping through this: the cells are not
    // filled again over what was drawn in them.
    void SetStickerClip(CFDC *dc, int flag) override;

private:
    // The table's left and right edges on the page drawn.
    void placeTable(const CShowCtrl &engine);

    CShowCtrl &m_engine;
};

// Draws every object of the engine's object list, then the designer's tile
// marks, with the engine's page information block as it stands, texts on a
// transparent background. Returns the
// lowest y any drawer reached (0 or below).
int DrawFormPageObjects(CShowCtrl &engine, CFDC *dc, DrawerHost &host, int pageIndex);

// Prepares the page information block for the first page of a form shown
// without data: one page, the form's layout mode (a ladder form is shown at
// its design positions, as a normal page).
void PrepareFirstPageInfo(CShowCtrl &engine);

// Paper size of the form in 0.1 mm as the page lies: width and length
// exchanged in landscape.
QSize FormPaperSize(const CShowCtrl &engine);

// Page images are drawn at 1 to kMaxRenderDpi dots per inch, and only as
// large as the bitmap limits allow (kMaxBitmapSide, kMaxBitmapPixels).
inline constexpr int kMaxRenderDpi = 2400;
// The highest resolution at which the form's paper fits those limits; 0 when
// it fits at none (a paper without a positive width and height, or a huge one).
int MaxPaperDpi(const CShowCtrl &engine);
// The lowest resolution at which the form's paper is at least a pixel across
// and down (at most 127, for a paper of 0.1 mm); 0 when it has no positive size.
int MinPaperDpi(const CShowCtrl &engine);

// Draws the first page of the form, as it appears with no data (as the
// designer shows it, sample values included, without the designer's marks),
// onto a white image of the paper size at `dpi` dots per inch: mode-1 drawing device,
// MM_LOMETRIC, the form origin 5 mm inside the paper's top-left corner with
// y up. A null image when the paper size or resolution is out of range.
QImage RenderFirstPage(CShowCtrl &engine, int dpi);

// The first page as the designer's screen shows it with the data the engine
// holds (a ladder form lays out one detail row per record), without the
// designer's marks; the image as RenderFirstPage makes it.
QImage RenderDesignViewPage(CShowCtrl &engine, int dpi);

// Draws page (or sheet) `page` of the engine's run as output (draw mode 100)
// onto a white image of the paper size at `dpi`, with the form origin where
// the PDF printable area puts it (5 mm in). A null image when the page is not
// a page of the run or the paper is out of range.
QImage RenderRunPage(CShowCtrl &engine, int page, int dpi);
