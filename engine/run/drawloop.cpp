#include "engine/run/drawloop.h"

#include "engine/run/runner.h"

#include "engine/barcode/drawbarcode.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/device/fdc.h"
#include "engine/model/printobjs.h"
#include "engine/run/engineimages.h"
#include "engine/run/showctrl.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/painterdc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The form origin lies 5 mm inside the paper's top-left corner.
constexpr int kFormOriginInset = 50;

// 64 bits: a paper of any stored size at any resolution stays in range.
long long toPixels(int tenthsOfMm, int dpi)
{
    return std::llround(double(tenthsOfMm) * dpi / 254.0);
}

// A first page number of the form or the data far enough from the limits
// of int that the page numbers of a run (first + page - 1) stay exact: at
// most 8 digits either way (-999, "none given", stays as it is).
int boundedFirstPage(int page)
{
    return std::clamp(page, -99999999, 99999999);
}

} // namespace

int ShowCtrlDrawerHost::IsObjectHidden(const CDrawObj *object)
{
    return m_engine.Editor().IsObjectHidden(object);
}

ShowCtrlDrawerHost::ShowCtrlDrawerHost(CShowCtrl &engine) : m_engine(engine)
{
    m_bPrinting = engine.m_bPrinting;
    m_pMarks = &engine.m_drawMarks;
    m_pRows = &engine.m_rowValues;
    m_bDesignCanvas = engine.m_bPrinting ? 0 : 1;
    // The control shrinks texts by its own rules and shows no designer marks.
    m_bControl = engine.m_bControlDrawing;
    const EditState &edit = engine.Editor().State();
    m_bReportFooterEdit = edit.m_bReportFooterEdit;
    // The engine's one report-footer flag: set while the report footer is drawn.
    m_bReportFooterPage = edit.m_bReportFooterEdit;
    m_nStickerDirection = engine.m_doc.layout.m_nStickerOrder;
    m_bTileMode = engine.m_doc.options.m_bTileMode;
    m_bZipBarcodeRectFit = engine.m_doc.options.m_bZipBarcodeRectFit;
    m_bDrawLineNew = engine.m_doc.options.m_bDrawLineNew;
    m_nSelectedTile = edit.m_nSelectedTile;
    // The designer's caption display (the drawers skip it when printing).
    m_nItemLabelOption = edit.m_nItemLabelOption;
    m_nItemLabelMode = edit.m_nItemLabelMode;
    // The canvas may show only the headers or only the detail of a ladder.
    if (!engine.m_bPrinting)
        m_nLadderBandFilter = edit.m_nLadderDisplayPart;
    // The designer's light frame around every object (command 32861).
    m_bObjectFrame = m_bDesignCanvas ? edit.m_bObjectFrame : 0;
    m_nFirstPageNumber = boundedFirstPage(engine.m_doc.paper.m_nFirstPageNumber);
    m_nFirstPageOverride = boundedFirstPage(engine.m_nStartingPage);
    m_bHasTable = engine.m_doc.m_bHasTable;
    placeTable(engine);
    m_sheets = engine.m_sheets;
    m_nPageIndex = engine.m_nCurrentPage;
    if (engine.m_doc.layout.m_nSheetType == 2) {
        // Only the page drawn: the drawers look pages up by number.
        for (const CLaderPage &page : engine.m_ladderPages) {
            if (page.nPage == engine.m_nCurrentPage)
                m_ladderPages.push_back(page);
        }
        const auto &v = engine.m_doc.layout.m_nLadderValues;
        m_nLadderBandShift = v[7] - v[2];
    }
    if (engine.m_bHasData)
        m_nDataSourceKind = 2;
    if (engine.m_ctrl.active && engine.m_ctrl.settings.m_nSerialPageFg != 0) {
        // Page numbers of a control-form run: over the run or per set.
        m_bPageOverride = 1;
        m_nOverridePage = engine.m_ctrl.shownPage;
        m_nOverridePageCount = engine.m_ctrl.shownTotal;
    }
}

void ShowCtrlDrawerHost::placeTable(const CShowCtrl &engine)
{
    const auto *table = dynamic_cast<const CTblPrtObj *>(engine.m_doc.m_pTable);
    if (!m_bHasTable || !table)
        return;
    // Objects anchored to the table follow its edges on the page drawn; pages
    // past the table's last keep the edges of its last page.
    const int pages = int(table->m_pages.size());
    if (pages > 0) {
        const TablePageGeometry g =
            TablePagePlace(*table, std::clamp(engine.m_nCurrentPage, 1, pages));
        m_nTableLeft = g.left;
        m_nTableRight = g.right;
        return;
    }
    m_nTableLeft = table->s.pnt.x - std::max(table->m_nCharPitch, 0) / 2;
    m_nTableRight = m_nTableLeft + table->m_nTableWidth;
}

CPen *ShowCtrlDrawerHost::SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap,
                                    int join)
{
    return m_engine.SelectPen(dc, width, kind, colour, endCap, join);
}

int ShowCtrlDrawerHost::FontCount() const
{
    return m_engine.FontCount();
}

CFont *ShowCtrlDrawerHost::FontAt(int index) const
{
    return m_engine.FontAt(index);
}

int ShowCtrlDrawerHost::FindFontIndex(const CFont *font) const
{
    return m_engine.FindFontIndex(font);
}

CFont *ShowCtrlDrawerHost::DefaultFont() const
{
    return m_engine.DefaultFont();
}

QList<AttributeLabelFont> ShowCtrlDrawerHost::AttributeLabelFonts() const
{
    QList<AttributeLabelFont> fonts;
    for (int i = 0; i < m_engine.FontCount(); ++i) {
        const CFont *font = m_engine.FontAt(i);
        AttributeLabelFont entry;
        if (font && font->isCreated())
            entry.faceName = platform::faceName(font->description());
        entry.height = CShowCtrl::FontHeightOf(font);
        entry.addedLeading = m_engine.FontLeading(i);
        fonts.append(entry);
    }
    return fonts;
}

ImageDrawContext ShowCtrlDrawerHost::imageContext()
{
    ImageDrawContext context = ImageContextOf(&m_engine);
    // The control's preview is no design canvas: an image it cannot show is
    // marked as on paper, with the 3 mm square and its red diagonals.
    context.designCanvas = m_bDesignCanvas != 0 && !m_engine.m_bControlHost;
    return context;
}

int ShowCtrlDrawerHost::DrawBarcodeSymbol(CFDC *dc, const QString &typeName,
                                          const QString &data, int x, int y, int w, int h,
                                          int length)
{
    // Cells show the bars alone, filling the frame, at the column's length.
    BarcodeDrawSettings settings;
    settings.plannedLength = length;
    settings.fit = 1;
    settings.thinWarning = m_bControl ? 0 : 1;
    return DrawBarcode(m_bPrinting, dc, typeName, data, x, y, w, h, settings);
}

MacroHost *ShowCtrlDrawerHost::macroHost()
{
    return &m_engine;
}

void ShowCtrlDrawerHost::ReportMacroError(int printType, const QString &tag,
                                          const QString &message)
{
    m_engine.ReportMacroError(printType, tag, message, 0);
}

int ShowCtrlDrawerHost::GetBandOffset(int band, int)
{
    return m_engine.GetBandOffset(band);
}

bool ShowCtrlDrawerHost::LadderBandTop(int band, int page, int *y)
{
    for (const CLaderPage &entry : m_ladderPages) {
        if (entry.nPage != page)
            continue;
        for (const LADERELEMENT &element : entry.elements) {
            if (element.nBand == band) {
                *y = element.nY;
                return true;
            }
        }
    }
    return false;
}

bool ShowCtrlDrawerHost::BreakPageNumber(int, int *pageInBreak, int *breakPages)
{
    // Every layout answers: a table or cross table counts the pages of its
    // break group, a ladder its block, a sticker run is one group.
    m_engine.GetGroupPageInfo(pageInBreak, breakPages);
    // Pages printed side by side count in sheets.
    const int fold = m_engine.m_doc.paper.m_nFoldCount;
    if (m_engine.pInfo.bPageArray && fold > 0 && fold < 10000) {
        const int perSheet = fold + 1;
        *pageInBreak = (*pageInBreak + perSheet - 1) / perSheet;
        *breakPages = (*breakPages + perSheet - 1) / perSheet;
    }
    return true;
}

void ShowCtrlDrawerHost::SetStickerClip(CFDC *dc, int)
{
    m_engine.SetStickerClip(dc, 0);
}

int DrawFormPageObjects(CShowCtrl &engine, CFDC *dc, DrawerHost &host, int pageIndex)
{
    // Texts are drawn over what lies below them; a drawer that wants a
    // background sets one for its own text.
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    int lowest = 0;
    // A list output (the whole run as one page) has no footers, no page
    // number below the table's start (the cells give it no place), and
    // nothing after the table that lies at or below the table's end: the
    // list ends there.
    const bool list = engine.m_nContinuousOutput == 1 || engine.m_nContinuousOutput == 2;
    const CTblPrtObj *formTable = list ? engine.FormTable() : nullptr;
    std::optional<int> listEnd;
    // Objects placed at the table's end or head follow the frame the table
    // drew on this page (the table comes first in the list).
    engine.pInfo.nTableEndShift = 0;
    engine.pInfo.nTableHeadShift = 0;
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (object->m_bHiddenByCommand)
            continue;
        if (list && (object->m_nBand == 3 || object->m_nBand == 4
                     || (listEnd && object->m_rect.top <= *listEnd)
                     || (formTable && object->m_nPrintType == kPrintPage
                         && object->m_rect.top < formTable->s.pnt.y)))
            continue;
        lowest = std::min(lowest, DrawPrintObject(object, dc, engine.pInfo, host, pageIndex));
        if (object->m_nPrintType != kPrintTable)
            continue;
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(object)) {
            engine.pInfo.nTableEndShift = table->m_nFrameBottom;
            engine.pInfo.nTableHeadShift = table->m_nFrameTop;
            if (list)
                listEnd = table->m_nFrameBottom;
        }
    }
    for (CTyleObject *tile : engine.m_doc.m_tiles) {
        // A tile drawn by an engine belongs to it from then on.
        tile->m_pEngine = &engine;
        DrawPrintObject(tile, dc, engine.pInfo, host, pageIndex);
    }
    dc->SetBkMode(previousMode);
    return lowest;
}

void PrepareFirstPageInfo(CShowCtrl &engine)
{
    PrintInfo &info = engine.pInfo;
    info = PrintInfo{};
    info.nPage = 1;
    info.nTotalPages = 1;
    info.nLayout = engine.m_doc.layout.m_nSheetType == 2 ? 0 : engine.m_doc.layout.m_nSheetType;
    info.bBreakStart = 1;
    info.bBreakEnd = 1;
    info.nStickerCols = engine.m_doc.layout.m_nStickerCols;
    info.nStickerRows = engine.m_doc.layout.m_nStickerRows;
    info.nStickerPitchX = engine.m_doc.layout.m_nStickerWidth;
    // Stored negative (y up), in older files positive: rows go down the sheet.
    info.nStickerPitchY = -std::abs(engine.m_doc.layout.m_nStickerHeight);
    engine.m_nCurrentPage = 1;
    engine.m_nTotalPages = 1;
    if (info.nLayout == 1) {
        // A sticker form shows a full sheet of its sample records.
        engine.AssignStickerArea();
        if (!engine.m_bHasData)
            engine.FillSampleData();
        const int cells =
            std::max<int>(info.nStickerCols, 1) * std::max<int>(info.nStickerRows, 1);
        engine.m_sheets = {SEELPAGEINFO{0, std::int16_t(std::min(cells, 32767)), 0, 1}};
    }
}

QSize FormPaperSize(const CShowCtrl &engine)
{
    // The paper's sizes are those of the sheet in portrait; landscape turns
    // it whatever its shape, so a paper wider than long (a double postcard,
    // continuous paper 15 x 11 inches) stands upright in landscape, as the
    // PDF page, the printer and the paper dialog have it.
    int width = engine.m_doc.paper.m_nPaperWidth, height = engine.m_doc.paper.m_nPaperHeight;
    if (engine.m_doc.paper.m_nOrientation != 0)
        std::swap(width, height);
    return QSize(width, height);
}

namespace {

// Larger than the bitmap limits allow at `dpi`: grows with the resolution.
bool paperTooLarge(const QSize &paper, int dpi)
{
    const long long width = toPixels(paper.width(), dpi);
    const long long height = toPixels(paper.height(), dpi);
    return width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels;
}

bool paperFits(const QSize &paper, int dpi)
{
    if (dpi < 1 || dpi > kMaxRenderDpi || paper.width() <= 0 || paper.height() <= 0)
        return false;
    return toPixels(paper.width(), dpi) >= 1 && toPixels(paper.height(), dpi) >= 1
        && !paperTooLarge(paper, dpi);
}

} // namespace

int MaxPaperDpi(const CShowCtrl &engine)
{
    // A small paper is not too large at a low resolution, only less than a
    // pixel: that limit is MinPaperDpi's, and this one is the bitmap's.
    const QSize paper = FormPaperSize(engine);
    if (paper.width() <= 0 || paper.height() <= 0 || paperTooLarge(paper, 1))
        return 0;
    // The image grows with the resolution: the last one that fits.
    int low = 1, high = kMaxRenderDpi;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (!paperTooLarge(paper, middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int MinPaperDpi(const CShowCtrl &engine)
{
    const QSize paper = FormPaperSize(engine);
    const int side = std::min(paper.width(), paper.height());
    if (side <= 0)
        return 0;
    // A side of `side` tenths of a millimetre rounds to a pixel once
    // side x dpi reaches 127, half the 254 tenths of an inch.
    return (127 + side - 1) / side;
}

namespace {

// A white page image of the form's paper at `dpi`, or a null image.
QImage blankPaper(const CShowCtrl &engine, int dpi)
{
    const QSize paper = FormPaperSize(engine);
    if (!paperFits(paper, dpi))
        return QImage();
    const long long width = toPixels(paper.width(), dpi);
    const long long height = toPixels(paper.height(), dpi);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

namespace {

// One page onto an image: the form origin 5 mm inside the paper's top-left
// corner, where the PDF printable area puts it.
class ImagePageTarget : public PageTarget
{
public:
    ImagePageTarget(QImage &image, int dpi) : m_context(&image, dpi, dpi)
    {
        m_dc.AttachDC(&m_context);
        m_dc.SetMapMode(MM_LOMETRIC);
        const int inset = int(toPixels(kFormOriginInset, dpi));
        m_context.SetViewportOrg(inset, inset);
    }
    CFDC *Begin(int, int, QString *) override { return &m_dc; }
    // The image keeps the mapping it was made with.
    void SetUpPage(CFDC *, int) override {}
    bool End(CFDC *, bool completed, QString *) override
    {
        m_context.EndDoc();
        return completed;
    }

private:
    platform::PainterDC m_context;
    CFDC m_dc;
};

QImage renderPage(CShowCtrl &engine, int dpi, const OutputRunOptions &options)
{
    QImage image = blankPaper(engine, dpi);
    if (image.isNull())
        return image;
    ImagePageTarget target(image, dpi);
    OutputRun(engine, target, options);
    return image;
}

} // namespace

QImage RenderRunPage(CShowCtrl &engine, int page, int dpi)
{
    if (page < 1 || page > engine.GetPageCount(0))
        return QImage();
    // The image is made in the paper of the page's own form.
    ChooseRunPageForm(engine, nullptr, page);
    OutputRunOptions options;
    options.firstPage = page;
    options.lastPage = page;
    return renderPage(engine, dpi, options);
}

QImage RenderFirstPage(CShowCtrl &engine, int dpi)
{
    // An image is not a printer: the page is drawn as the designer shows it
    // (every object, sample values), without the designer's marks.
    OutputRunOptions options;
    options.asDesigned = true;
    return renderPage(engine, dpi, options);
}

QImage RenderDesignViewPage(CShowCtrl &engine, int dpi)
{
    OutputRunOptions options;
    options.designView = true;
    return renderPage(engine, dpi, options);
}
