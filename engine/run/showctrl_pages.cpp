// CShowCtrl: opening a form, loading a data file into a run, the section
// passes of the layouts, page counting (sticker sheets, sheets of several
// pages) and the page draw.

#include "engine/edit/layoutbands.h"
#include "engine/run/showctrl.h"

#include "engine/data/datafilereader.h"
#include "engine/device/backends.h"
#include "engine/device/fdc.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/objectkinds.h"
#include "engine/run/runner.h"
#include "engine/table/tblprtobj.h"
#include "engine/device/drawimage.h"
#include "engine/image/imagegeometry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace {

// The designer's page-selector positions 2 to 4.
constexpr int kPageSecond = 10000000;
constexpr int kPageLast = 10000001;
constexpr int kPageSecondOrLast = 10000002;

// The record a page of a normal form shows (from 1; 0 none). Records of a
// run follow each other at its page breaks, and the table's pages count the
// same breaks as break groups: the fields outside the table show the record
// of the page's group, so that each invoice of a run names its own customer.
int pageRecord(const CShowCtrl &engine, CTblPrtObj *table, int index)
{
    if (engine.m_doc.layout.m_nSheetType != 0 || !engine.m_bHasData || !table
        || table->m_pages.empty())
        return 0;
    const int pages = int(table->m_pages.size());
    return table->m_pages[size_t(std::clamp(index, 1, pages) - 1)].nGroup;
}

} // namespace

int CShowCtrl::OpenForm(CFDC *device, const QString &path)
{
    if (m_ctrl.building) {
        // A control form's run goes on over the forms it opens: its pages,
        // counters and data lines stay, and so do its settings, which the
        // feeding of its lines reads.
        const ControlFormSettings control = m_doc.control;
        ResetRun();
        ReplaceForm(false);
        m_doc.control = control;
        ResetFormState();
    } else {
        ReplaceForm(false);
        StartFormRun();
    }
    m_doc.header.m_strFormPath = path;
    m_bVersionDialogShown = 0;
    if (!path.isEmpty() && !ReadFormFile(path, device, 0)) {
        // What the failed read left behind goes: the engine holds no form.
        ReplaceForm(false);
        ClearFormSettingsRecord();
        if (!m_ctrl.building)
            m_ctrl = ControlRun{};
        return 0;
    }
    AssignSections();
    MarkTableSumColumns();
    if (!m_ctrl.building) {
        // A control form's own settings stay with the run while the forms
        // it names are opened in its place.
        m_ctrl = ControlRun{};
        const int type = m_doc.control.m_nCtrlFormType;
        if (type == 1 || type == 2) {
            m_ctrl.active = 1;
            m_ctrl.settings = m_doc.control;
            m_ctrl.path = path;
            // The forms it names lie beside it, where the reader found it
            // (a name the control gives is read under its home path).
            const QString &read = m_doc.header.m_szFormFolder;
            m_ctrl.folder = IsPathOrUrl(read) && read.contains(u"://")
                ? read + u'/'
                : read.isEmpty() ? QFileInfo(path).absolutePath() : QDir(read).absolutePath();
        }
    }
    if (m_bControlHost) {
        // The control's data come from its container, read after the open.
        m_doc.header.m_bFormLoaded = 1;
        return 1;
    }
    if (m_doc.data.m_bRearrangeCsv)
        LoadColumnMapping(0);
    if (m_doc.control.m_nCtrlFormType == 0 && !m_bHasData)
        FillSampleData();
    m_bDataReloadNeeded = m_doc.control.m_nCtrlFormType == 3 ? 1 : 0;
    if (m_bCheckMacrosOnOpen)
        CheckMacrosAfterLoad(0);
    m_doc.header.m_bFormLoaded = 1;
    return 1;
}

namespace {

// Rows reserved ahead of a run at the most: a larger file grows its lists.
constexpr qint64 kMaxReservedRows = 262144;
// The shortest record line a file is taken to hold when its rows are guessed.
constexpr qint64 kShortestLine = 16;

} // namespace

void CShowCtrl::ReserveRunMemory(const QString &path)
{
    // Only runs that keep a value per record: the repeated cells of sticker
    // sheets and the row bands of ladder forms.
    const int layout = m_doc.layout.m_nSheetType;
    const qint64 size = QFileInfo(path).size();
    if (size <= 0 || (layout != 1 && layout != 2))
        return;
    // The records the file may hold, guessed from its size without reading
    // it: a guess too large only reserves address space that is never touched.
    const auto records = size_t(std::min(size / kShortestLine + 1, kMaxReservedRows));
    for (CDrawObj *object : m_doc.m_objects) {
        if (object->m_nBand != 2 && object->m_nBand < 100)
            continue;
        if (dynamic_cast<CStrPrntObj *>(object) || dynamic_cast<CBitmapPrntObj *>(object)
            || dynamic_cast<CBarCodePrntObj *>(object))
            m_rowValues.Of(*object).texts.reserve(records);
    }
    // The kept values take at most a character per byte of the file.
    m_valuePool.Reserve(qsizetype(size));
}

int CShowCtrl::LoadDataFile(const QString &path)
{
    return LoadData(*this, path).read;
}

// ---- section passes

void CShowCtrl::AssignStickerArea()
{
    const LayoutSettings &l = m_doc.layout;
    const int left = l.m_nStickerStartX / 10;
    const int top = -(l.m_nStickerStartY / 10);
    const int x1 = std::min(left, left + l.m_nStickerWidth / 10);
    const int x2 = std::max(left, left + l.m_nStickerWidth / 10);
    // The height is stored negative (y up); older files hold it positive.
    // Either way the cell reaches down from its top.
    const int y1 = top - std::abs(l.m_nStickerHeight) / 10;
    const int y2 = top;
    for (CDrawObj *object : m_doc.m_objects) {
        POINT point{};
        if (!ObjectReferencePoint(object, &point))
            continue;
        const bool inside = point.x >= x1 && point.x <= x2 && point.y >= y1 && point.y <= y2;
        const int band = inside ? 2 : 1;
        if (object->m_nBand != band) {
            object->m_nBand = band;
            m_bLayoutChanged = 1;
        }
    }
}

void CShowCtrl::AssignNormalSections()
{
    // Shapes, free lines, images and barcodes follow their page-display byte:
    // shown on every page (4) or on the first page after each break (2),
    // they belong with the rows (2); any other, with the page (1).
    for (auto it = m_doc.m_objects.rbegin(); it != m_doc.m_objects.rend(); ++it) {
        CDrawObj *object = *it;
        const int type = object->m_nPrintType;
        if (type != kPrintLine && type != kPrintPolyLine && type != kPrintBitmap
            && type != kPrintBarcode)
            continue;
        int condition = -1;
        if (!VisitPrintObject(object, [&](auto &typed) {
                if constexpr (requires { typed.m_data.m_nPageDisp; })
                    condition = typed.m_data.m_nPageDisp;
            }))
            continue;
        const int band = condition == 2 || condition == 4 ? 2 : 1;
        if (object->m_nBand != band) {
            object->m_nBand = band;
            m_bLayoutChanged = 1;
        }
    }
}

void CShowCtrl::AssignSections()
{
    switch (m_doc.layout.m_nSheetType) {
    case 1: AssignStickerArea(); break;
    case 0: AssignNormalSections(); break;
    case 2: AssignLadderSections(0); break;
    default: break;
    }
}

// ---- counting

int CShowCtrl::SetStickerStart(int index)
{
    m_runState.stickerStartIndex = std::max(0, index);
    const int sheets = PaginateStickers();
    SetFormChanged();
    return sheets;
}

int CShowCtrl::PaginateStickers()
{
    const LayoutSettings &l = m_doc.layout;
    const int records = m_nRecordCounter + m_bRecordOpen;
    const int cells = std::max<int>(l.m_nStickerCols, 1) * std::max<int>(l.m_nStickerRows, 1);
    int start = std::clamp(m_runState.stickerStartIndex, 0, cells - 1);
    m_sheets.clear();
    int first = 0;
    int onSheet = 0;
    const auto append = [&](int count, int kind) {
        m_sheets.push_back(
            SEELPAGEINFO{first, std::int16_t(count), std::int16_t(start), std::uint8_t(kind)});
    };
    for (int i = 0; i < records; ++i) {
        const bool marked = i < int(m_recordMarks.size())
            && (m_recordMarks[size_t(i)] & kMarkPageBreak) != 0;
        if (marked) {
            // A mark on the first record leaves the first sheet empty.
            append(onSheet, 1);
            start = 0;
            first = i;
            onSheet = 1;
            continue;
        }
        ++onSheet;
        if (start + onSheet > cells) {
            append(onSheet - 1, 0);
            first = i;
            start = 0;
            onSheet = 1;
        }
    }
    // A run without records prints one sheet with no cell filled.
    if (onSheet > 0 || m_sheets.empty())
        append(onSheet, 1);
    m_nTotalPages = std::max<int>(int(m_sheets.size()), 1);
    return 1;
}

int CShowCtrl::CountPages(CFDC *device, int output)
{
    // Grids that page on their own and cross tables count their pages with
    // their objects.
    PrepareGridLayouts(device);
    switch (m_doc.layout.m_nSheetType) {
    case 1: PaginateStickers(); break;
    case 2: CountLadderPages(device); break;
    case 4:
        m_nTotalPages = CountCrossSheets();
        m_sheets.clear();
        break;
    case 0:
        if (FormTable()) {
            m_nTotalPages = std::max(1, CountTablePages(device, output));
            m_sheets.clear();
            break;
        }
        // A cross table on a normal form pages its rows as in a cross-tab
        // form: its last rows would be lost on a single page.
        if (FormCrossTable(0)) {
            m_nTotalPages = CountCrossSheets();
            m_sheets.clear();
            break;
        }
        [[fallthrough]];
    default:
        m_nTotalPages = 1;
        m_sheets.clear();
        break;
    }
    // Several pages on one sheet: the sheets of the run (the ladder
    // pagination makes its own).
    const int n = m_doc.paper.m_nFoldCount;
    if (n > 0 && m_doc.layout.m_nSheetType == 4 && BuildCrossSideBySideSheets()) {
        // A cross table fills its paper sheets itself, a page group to a new one.
    } else if (n > 0 && m_doc.layout.m_nSheetType == 0 && TakeTableSheets()) {
        // The table's split ends a sheet at the end of the data and, with the
        // header-break option, at each forced break.
    } else if (n > 0 && m_doc.layout.m_nSheetType != 1 && m_doc.layout.m_nSheetType != 2) {
        m_sheets.clear();
        for (int firstPage = 0; firstPage < m_nTotalPages; firstPage += n + 1) {
            const int count = std::min(n + 1, m_nTotalPages - firstPage);
            m_sheets.push_back(SEELPAGEINFO{firstPage, std::int16_t(count), 0});
        }
    }
    return m_nTotalPages > 0 ? 1 : 0;
}

int CShowCtrl::GetPageCount(int flag) const
{
    if (!m_doc.header.m_bFormLoaded)
        return 0;
    if (m_ctrl.active && flag == 0 && !m_ctrl.building)
        return m_ctrl.pages.empty() ? 0 : m_ctrl.pages.back().nLastPage;
    if (m_doc.paper.m_nFoldCount > 0 && m_doc.layout.m_nSheetType != 1)
        return int(m_sheets.size());
    return m_nTotalPages;
}

// ---- drawing

int CShowCtrl::DrawPage(CFDC *device, int mode, int page, int keepCount)
{
    if (!m_doc.header.m_bFormLoaded || m_bDrawing || !device)
        return 0;
    // A page of a control-form run is a page of the form of its stretch.
    int entry = -1;
    if (m_ctrl.active && !m_ctrl.building && FindFormOfPage(&entry, page) >= 0) {
        const int first = m_ctrl.pages[size_t(entry)].nFirstPage;
        SelectPageForm(device, page);
        page = page - first + 1;
    }
    m_bDrawing = 1;
    m_referenceIndex.reset();
    RECT clip{};
    device->GetClipBox(&clip);
    m_rcClipBox = RECT{std::min(clip.left, clip.right), std::min(clip.top, clip.bottom),
                       std::max(clip.left, clip.right), std::max(clip.top, clip.bottom)};
    m_bPreview = mode != 0 && mode != 100 ? 1 : 0;
    if (device->IsPrinting() || mode == 100) {
        m_bPrinting = 1;
        m_bDesignDisplay = 0;
    } else {
        m_bPrinting = 0;
        m_bDesignDisplay = m_bControlHost ? 0 : 1;
    }
    mode %= 100;

    // The window origin as the caller set it: put back at the end, so that
    // the printable-area shift does not add up over the pages of a run.
    const POINT callerOrigin = device->GetWindowOrg();
    if (m_bPrinting) {
        const QSize paper = FormPaperSize(*this);
        const RECT area = PrintableArea(device);
        device->SetWindowOrg(callerOrigin.x + area.left - 50, callerOrigin.y + 50 - area.top);
        const RECT pageRect = m_doc.paper.m_nPaperFillArea
            ? RECT{-50, 50, paper.width(), -paper.height()}
            : RECT{0, 0, paper.width() - 100, 100 - paper.height()};
        FillPageBackground(device, pageRect);
        DrawTemplateImage(device, mode);
    }

    AssignSections();
    if (!m_bDrawnOnce || m_bLayoutChanged) {
        if (m_bDataReloadNeeded && m_doc.control.m_nCtrlFormType == 0) {
            if (!m_strDataPath.isEmpty()) {
                // LoadDataFile starts a new run; this draw goes on with it.
                LoadDataFile(m_strDataPath);
            } else {
                ReloadDesignTestData();
            }
        }
        CountPages(device, 1);
    }
    // An output run names a cross-tab form's row page and keeps the sheet's
    // place in it; the draw goes by sheets.
    page = CrossTabSheetOfPage(page);

    // A sticker form without data shows a sheet of sample records, a
    // ladder form a page of sample rows: on the designer's screen, and in
    // its print of a form without data. Output of data that gave no record
    // shows none (the control always draws its data).
    const int layout = m_doc.layout.m_nSheetType;
    const bool designRecords = !m_bControlHost && !(m_bPrinting && m_bDataRun);
    if ((layout == 1 || layout == 2) && designRecords) {
        const int product = layout == 1 ? std::max<int>(m_doc.layout.m_nStickerCols, 1)
                * std::max<int>(m_doc.layout.m_nStickerRows, 1)
                                         : std::max(m_nLadderRowsPerPage, 0);
        const int before = m_nRecordCounter;
        if (!m_bHasData)
            m_nRecordCounter = product;
        else if (m_nRecordCounter == 0 && !m_bRecordOpen)
            m_nRecordCounter = m_bPrinting ? 0 : product;
        if (m_nRecordCounter != before && !keepCount)
            CountPages(device, 1);
    }

    const int n = m_doc.paper.m_nFoldCount;
    m_nPageKind = page == kPageSecond         ? 2
                  : page == kPageLast         ? 3
                  : page == kPageSecondOrLast ? 4
                                              : 1;
    int index = page;
    int sheetCount = 1;
    if (page == kPageLast) {
        index = m_nTotalPages;
    } else if (page == kPageSecond) {
        index = 2;
    } else if (page == kPageSecondOrLast) {
        index = n > 0 ? 2 : m_nTotalPages;
    } else if (n > 0 && layout != 1) {
        if (page >= 1 && page <= int(m_sheets.size())) {
            index = m_sheets[size_t(page - 1)].nFirst + 1;
            sheetCount = m_sheets[size_t(page - 1)].nCount;
        } else {
            index = 1;
            sheetCount = 0;
        }
    } else if (n < 0) {
        index = 1;
    }

    // Pages after the first on a sheet are shifted by the sheet pitch.
    if (n > 0) {
        int pitch = m_doc.paper.m_nFoldPitch;
        const int start = m_doc.paper.m_nFoldMargin;
        if (pitch == 0 && start == 0) {
            const QSize paper = FormPaperSize(*this);
            pitch = (paper.width() - 100) / (n + 1);
        }
        m_nSheetPitch = pitch;
        pInfo.bPageArray = 1;
        pInfo.nPageArrayPitch = pitch - start;
    } else {
        pInfo.bPageArray = 0;
        pInfo.nPageArrayPitch = 0;
    }

    if (!m_bDesignDisplay)
        ApplyGridRowSplits();
    int result = DrawPageObjects(device, mode, index);
    if (n > 0 && result == 0 && !m_bDesignDisplay) {
        for (int k = 1; k < sheetCount; ++k) {
            if (++index > m_nTotalPages)
                break;
            result = DrawPageObjects(device, mode, index);
            if (result == 1)
                break;
        }
    }
    device->SetWindowOrgPt(callerOrigin);
    m_bDrawing = 0;
    m_referenceIndex.reset();
    m_bLayoutChanged = 0;
    m_bDataReloadNeeded = 0;
    m_bDrawnOnce = 1;
    return result;
}

void CShowCtrl::FillPageBackground(CFDC *device, RECT rect)
{
    // Sticker cells with a shape fill only themselves.
    if (!m_doc.header.m_bFormLoaded
        || (m_doc.layout.m_nSheetType == 1 && m_doc.paper.m_nLabelShape != 0))
        return;
    if (m_doc.paper.m_clrPaper != kColorNotSet)
        device->FillSolidRect(&rect, m_doc.paper.m_clrPaper);
}

int CShowCtrl::DrawPageObjects(CFDC *device, int mode, int index)
{
    // Control forms show their settings instead of a page of their own.
    const int controlType = m_doc.control.m_nCtrlFormType;
    if (m_bDesignDisplay && (controlType == 1 || controlType == 2 || controlType == 3)) {
        if (controlType == 3)
            DrawExcelTemplateSummary(device, 0);
        else
            DrawCtrlFormSummary(device);
        return 1;
    }
    if (!m_bDesignDisplay && controlType == 3) {
        DrawExcelTemplateSummary(device, 1);
        return 1;
    }
    m_nDrawMode = mode;
    m_nCurrentPage = index;
    PrintInfo &info = pInfo;
    const LayoutSettings &l = m_doc.layout;
    info.nPage = index;
    info.nTotalPages = m_nTotalPages;
    info.nLayout = l.m_nSheetType;
    info.nDataRow = pageRecord(*this, m_doc.m_bHasTable ? FormTable() : nullptr, index);
    m_rowValues.ShowRecord(info.nDataRow);
    info.bBreakStart = 1;
    info.bBreakEnd = 1;
    info.bBreakPages = 0;
    // A table or cross table splits its pages into break groups: objects
    // shown at the top or the end of a group, and the group's first page
    // laid out like page 1 ("@tblHedCr"), follow the group of this page.
    // The designer's canvas shows the page it edits with all of them.
    if ((l.m_nSheetType == 0 || l.m_nSheetType == 4) && !m_bDesignDisplay) {
        int inGroup = 1, groupPages = 1;
        GetGroupPageInfo(&inGroup, &groupPages);
        info.bBreakStart = inGroup <= 1 ? 1 : 0;
        info.bBreakEnd = inGroup >= groupPages ? 1 : 0;
        info.bBreakPages = l.m_bTblHedCr == 1 ? 1 : 0;
    }
    info.nStickerCols = l.m_nStickerCols;
    info.nStickerRows = l.m_nStickerRows;
    info.nStickerPitchX = l.m_nStickerWidth;
    info.nStickerPitchY = -std::abs(l.m_nStickerHeight);  // rows go down the sheet
    if (l.m_nSheetType == 2)
        DrawLadderBands(device, 0, mode);
    if (l.m_nSheetType == 1 || l.m_nSheetType == 2) {
        m_bBreakPage = IsPageStartOfBreak(index);
        m_bPreviousBreakPage = IsPageStartOfBreak(index - 1);
        // A break unit ends on this page; the page before ended one (page 1
        // counts as following a break).
        info.bBreakEnd = m_bBreakPage ? 1 : 0;
        info.bBreakStart = m_bPreviousBreakPage ? 1 : 0;
    }
    SetStickerClip(device, 1);
    // The designer shows where the other labels of the sheet lie.
    if (m_bDesignDisplay && l.m_nSheetType == 1)
        LayoutBands(Editor(), m_doc).DrawLabelGrid(device);
    ShowCtrlDrawerHost host(*this);
    DrawFormPageObjects(*this, device, host, index);
    if (l.m_nSheetType == 2)
        DrawLadderBands(device, 1, mode);
    // The page's record lives while the page is drawn: the run's latest
    // values answer again, and data fed later count their own records.
    info.nDataRow = 0;
    m_rowValues.ShowRecord(0);
    const int last = index >= m_nTotalPages && index != m_nLastPageDrawn ? 1 : 0;
    m_nLastPageDrawn = index;
    return last;
}

// ---- page set-up

RECT CShowCtrl::PrintableArea(CFDC *device) const
{
    const QSize paper = FormPaperSize(*this);
    // PDF output, and every device that is no printer (images, recordings),
    // print from 5 mm inside the paper.
    RECT area{50, 50, paper.width() - 50, paper.height() - 50};
    if (!device || device->IsVectorPage() || !device->IsPrinting())
        return area;
    const int dpiX = device->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = device->GetDeviceCaps(LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return area;
    const auto tenths = [](int pixels, int dpi) { return int(qint64(pixels) * 254 / dpi); };
    area.left = tenths(device->GetDeviceCaps(PHYSICALOFFSETX), dpiX);
    area.top = tenths(device->GetDeviceCaps(PHYSICALOFFSETY), dpiY);
    area.right = area.left + tenths(device->GetDeviceCaps(HORZRES), dpiX);
    area.bottom = area.top + tenths(device->GetDeviceCaps(VERTRES), dpiY);
    return area;
}

int CShowCtrl::DrawTemplateImage(CFDC *device, int mode)
{
    const UnderlaySettings &u = m_doc.underlay;
    const int show = m_doc.paper.m_nTemplateShow;
    if (!device || !u.m_bTemplateLoaded || u.m_templateImage.isNull()
        || m_runState.hideTemplate.value == 1)
        return 0;
    if (!((show >= 1 && mode == 1) || (show == 2 && mode == 0)))
        return 0;
    const imageload::DecodedImage &image = u.m_templateImage;
    using imagegeometry::screenSizeTenthMm;
    const int width = image.hasPhysicalSize() ? image.physWidth
                                              : screenSizeTenthMm(image.pixels.width());
    const int height = image.hasPhysicalSize() ? image.physHeight
                                               : screenSizeTenthMm(image.pixels.height());
    const int dx = u.m_nTemplateOffsetX - 50;
    const int dy = u.m_nTemplateOffsetY + 50;
    ImageSource source;
    source.kind = ImageSource::Kind::Bitmap;
    source.image = image;
    source.fileName = u.m_strTemplateFile;
    // "[@HideTemplate],PdfToOutput" puts the template of a PDF on its own
    // optional layer, shown on screen but neither printed nor exported; the
    // document's settings decide whether the layer is made. Without that
    // command the template is part of the page, whatever security the
    // document has.
    CPdfDC *pdf = m_runState.hideTemplate.value == 2 ? device->GetPdfDevice() : nullptr;
    if (pdf)
        pdf->BeginTemplateLayer();
    DrawImageSource(device, source, RECT{dx, dy, width + dx, -height + dy});
    if (pdf)
        pdf->EndTemplateLayer();
    return 1;
}

void CShowCtrl::SetStickerClip(CFDC *device, int fill)
{
    if (!device)
        return;
    const PaperSettings &p = m_doc.paper;
    const LayoutSettings &l = m_doc.layout;
    if (l.m_nSheetType != 1 || p.m_nLabelShape == 0 || !fill || p.m_clrPaper == kColorNotSet) {
        device->SelectClipRgn(nullptr);
        return;
    }
    // Each cell of the sheet takes the paper colour in the shape of the
    // display area; the page around the cells keeps the device's.
    const int left = p.m_nLabelLeft - 50;
    const int top = 50 - p.m_nLabelTop;
    const RECT cell{left, top, left + p.m_nLabelWidth, top - p.m_nLabelHeight};
    CBrush brush(p.m_clrPaper);
    CBrush *previousBrush = device->SelectBrush(&brush);
    CPen *previousPen = SelectPen(device, 0, 0, COLORREF(-1), 0, 0);
    const int columns = std::max<int>(l.m_nStickerCols, 1);
    const int rows = std::max<int>(l.m_nStickerRows, 1);
    const int pitchY = -std::abs(l.m_nStickerHeight);
    for (int j = 0; j < columns; ++j) {
        for (int k = 0; k < rows; ++k) {
            const int dx = int(qint64(l.m_nStickerWidth) * j / 10);
            const int dy = int(qint64(pitchY) * k / 10);
            const RECT r{cell.left + dx, cell.top + dy, cell.right + dx, cell.bottom + dy};
            switch (p.m_nLabelShape) {
            case 2: device->RoundRect(&r, p.m_nLabelCorner, p.m_nLabelCorner); break;
            case 3: device->Ellipse(&r); break;
            default: device->FillSolidRect(&r, p.m_clrPaper); break;
            }
        }
    }
    if (previousPen)
        device->SelectPen(previousPen);
    device->SelectBrush(previousBrush);
    device->SelectClipRgn(nullptr);
}
