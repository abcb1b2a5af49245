#pragma once
// What the object drawers read of the form engine besides the page
// information block: the switches of the run and of the designer, the page
// lists of the run, and a few services (the pen cache, band positions, the
// macro host, the font table). The engine fills one host per drawing; tests
// fill one by hand. Every service has a neutral default, so a host with no
// overrides draws a plain page with no data.

#include "engine/base/attrlabels.h"
#include "engine/image/imagesource.h"
#include "engine/device/pencache.h"
#include "engine/model/drawmarks.h"
#include "engine/model/pagerecords.h"
#include "engine/model/rowvalues.h"
#include "platform/wintypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

class CDrawObj;
class CFDC;
class CFont;
class CPen;
class MacroHost;

class DrawerHost
{
public:
    virtual ~DrawerHost();

    // ---- switches of the run -----------------------------------------------------------
    // The page goes to a printer, a preview, the PDF or Excel device, or is drawn for printing.
    int m_bPrinting = 0;
    // The page is drawn on the designer's canvas.
    int m_bDesignCanvas = 0;
    // Plain display conditions of shapes and static texts run also when not printing.
    int m_bAlwaysEvaluate = 0;
    // Drawing in the embeddable control: no designer marks, and plain display
    // conditions run in every drawing.
    int m_bControl = 0;
    // The designer edits the report footer of a ladder form.
    int m_bReportFooterEdit = 0;
    // The report-footer page is being drawn.
    int m_bReportFooterPage = 0;
    // Objects of a row band are drawn once per page (screen layout from sample rows).
    int m_bSingleRowLadder = 0;
    // Designer's ladder view: 0 all bands, 1 the header part only, 2 the detail part only.
    int m_nLadderBandFilter = 0;
    // Cross tabulation: the block being drawn and the number of blocks on this page.
    int m_nCrossBlockCounter = 0;
    int m_nCrossBlockCount = 0;
    // Sticker sheets: 1 fills the sheet column by column, else row by row.
    int m_nStickerDirection = 0;
    // Designer marks: the light object frame, the item label (option 5 with mode 7 or 8)
    // and the attribute display (option 5: labels instead of contents).
    int m_bObjectFrame = 0;
    int m_nItemLabelOption = 0;
    int m_nItemLabelMode = 0;
    // 2: an object that has received no data shows nothing unless it has fixed content.
    int m_nValueDisplayMode = 0;
    // Display macros of text fields may be evaluated by EvaluateObjectDisplayMacro.
    int m_bEvaluateDisplayMacros = 1;
    // 2 when a data file is loaded.
    int m_nDataSourceKind = 0;
    // Tile editing mode and the tile selected in it.
    int m_bTileMode = 0;
    int m_nSelectedTile = -1;
    // The page index handed to the draw loop.
    int m_nPageIndex = 0;
    // The form stretches customer barcodes to their frames ("@ZipBarCodeRectFit").
    int m_bZipBarcodeRectFit = 0;
    // The form ends cell shapes half a character pitch short ("@DrawLineNew").
    int m_bDrawLineNew = 0;

    // ---- page numbering ----------------------------------------------------------------
    int m_bPageOverride = 0;     // the page number and count below replace the run's
    int m_nOverridePage = 0;
    int m_nOverridePageCount = 0;
    int m_nFirstPageNumber = 1;
    int m_nFirstPageOverride = -999;  // -999: none
    int m_bHasTable = 0;
    int m_nTableLeft = 0;        // left end of the table on the page drawn, 0.1 mm
    int m_nTableRight = 0;       // right end of the table, 0.1 mm
    int m_nLadderBandShift = 0;  // difference of the two ladder band positions, 0.01 mm

    // ---- page lists of the run ----------------------------------------------------------
    std::vector<SEELPAGEINFO> m_sheets;
    std::vector<CLaderPage> m_ladderPages;

    // ---- marks of the run --------------------------------------------------------------
    // Where the drawers mark what they drew: the engine's run state, or the
    // host's own marks when none is set (tests, a drawing of its own).
    DrawMarks *m_pMarks = nullptr;
    DrawMarks &Marks() const { return m_pMarks ? *m_pMarks : m_ownMarks; }
    // The values the run gave the data-bound objects, likewise: the engine's
    // run state, or the host's own (the objects' sample rows until filled).
    RowValues *m_pRows = nullptr;
    RowValues &Rows() const { return m_pRows ? *m_pRows : m_ownRows; }

    // ---- services ---------------------------------------------------------------------------
    // Selects a pen of the engine's pen cache and returns the pen selected before:
    // width 0 no pen, -1 counts as 1; colour -1 black; kind 0 solid, 1 dotted
    // (8 on 8 off), 2 dashed (32 on 8 off), other kinds a solid pen of width 1;
    // end cap 0 flat, 1 round, 2 square; join 1 mitre, else round.
    virtual CPen *SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap,
                            int join);
    // Design position of a ladder band (0.1 mm), against which a placed band row is compared.
    virtual int GetBandOffset(int band, int page);
    // Cross tabulation: whether a main cross table exists, and the height of its
    // block on a page (0.1 mm).
    virtual bool HasMainCrossTable() const;
    virtual int CrossTableRowTop(int page);
    // Cross tabulation page numbering: the page number of a page and the page count.
    virtual int CrossTabPageNumber(int page);
    virtual int CrossTabPageCount();
    // The page within the current break and the break's page count; false when
    // the engine has no break numbering.
    virtual bool BreakPageNumber(int page, int *pageInBreak, int *breakPages);
    // Top of a band of the current ladder page (0.1 mm); false when the band is not on it.
    virtual bool LadderBandTop(int band, int page, int *y);
    // 1: the designer has switched off the object's kind; 2: the object is in
    // its hidden-object list; else 0.
    virtual int IsObjectHidden(const CDrawObj *object);
    // The macro interpreter's way to the engine (never null).
    virtual MacroHost *macroHost();
    // Shows the macro error of an object ("[%s]のマクロエラー").
    virtual void ReportMacroError(int printType, const QString &tag, const QString &message);
    // Restores the clipping of the current sticker cell, or removes clipping.
    virtual void SetStickerClip(CFDC *dc, int flag);
    // The clock of the run: today's date and the time that static texts and
    // approval seals show.
    virtual QDateTime CurrentDateTime() const;
    // The kind of ladder group n (1: its rows carry forward); -1 when there is none.
    virtual int LadderGroupKind(int group);

    // ---- fonts ------------------------------------------------------------------------------
    virtual int FontCount() const;
    virtual CFont *FontAt(int index) const;   // -1: the default font
    virtual int FindFontIndex(const CFont *font) const;
    virtual CFont *DefaultFont() const;
    // The fonts as the attribute labels need them.
    virtual QList<AttributeLabelFont> AttributeLabelFonts() const;

    // ---- barcodes -----------------------------------------------------------------------------
    // Draws one symbol of the named type into x, y, w, h (form units, y up, h
    // negative) for the cells of grids and cross tables, which cannot reach the
    // barcode kind themselves; `length` is the column's character count. 1 when
    // drawn; 0 when nothing was, which the default always answers.
    virtual int DrawBarcodeSymbol(CFDC *dc, const QString &typeName, const QString &data, int x,
                                  int y, int w, int h, int length);

    // ---- images -------------------------------------------------------------------------------
    // The image state pictures are drawn with (image list, cache, folders). The
    // default has an empty list and a cache of its own, and no image folder.
    virtual ImageDrawContext imageContext();

    // Whether the designer's marks may be drawn (not printing, not in the control).
    bool designerMarks() const { return !m_bPrinting && !m_bControl; }

private:
    PenCache m_pens;  // used by the default SelectPen
    ImageCache m_images;  // used by the default imageContext
    mutable DrawMarks m_ownMarks;  // used while m_pMarks is null
    mutable RowValues m_ownRows;   // used while m_pRows is null
};
