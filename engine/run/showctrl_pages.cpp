// CShowCtrl: opening a form, loading a data file into a run, the section
// passes of the layouts, page counting (sticker sheets, sheets of several
// pages) and the page draw.

#include "engine/run/showctrl.h"

#include "engine/data/datafilereader.h"
#include "engine/device/fdc.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/objectkinds.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The designer's page-selector positions 2 to 4.
constexpr int kPageSecond = 10000000;
constexpr int kPageLast = 10000001;
constexpr int kPageSecondOrLast = 10000002;

} // namespace

int CShowCtrl::OpenForm(CFDC *device, const QString &path)
{
    ResetRun();
    ClearForm();
    ResetFormState();
    m_doc.options.m_bMacroErrorReported = 0;
    m_doc.header.m_strFormPath = path;
    m_bVersionDialogShown = 0;
    if (!path.isEmpty() && !ReadFormFile(path, device, 0)) {
        // What the failed read left behind goes: the engine holds no form.
        ClearForm();
        ClearFormSettingsRecord();
        return 0;
    }
    AssignSections();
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

int CShowCtrl::LoadDataFile(const QString &path)
{
    ResetRun();
    AssignSections();
    CTestDataDlg reader(*this);
    const int read = reader.ReadDataFile(0, path);
    if (!read)
        ShowMessage(reader.lastError());
    else if (reader.errorCount() > 0)
        ShowMessage(reader.errorText());
    // A record still open at the end of the data is the last record.
    const int layout = m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && m_bRecordOpen)
        AdvanceRecord();
    if (layout == 0)
        FinishTableData();
    m_bDataReloadNeeded = 0;
    m_bLayoutChanged = 1;
    return read;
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
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        POINT point{};
        if (!kind || !kind->referencePoint || !kind->referencePoint(*object, &point))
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
    // Shapes, images and barcodes repeated on the rows of a table take the
    // detail section; they come with the table object.
}

void CShowCtrl::AssignSections()
{
    switch (m_doc.layout.m_nSheetType) {
    case 1: AssignStickerArea(); break;
    case 0: AssignNormalSections(); break;
    default: break;  // ladder sections come with the ladder pagination
    }
}

// ---- counting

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
            // A mark before anything was placed starts no empty sheet.
            if (onSheet > 0) {
                append(onSheet, 1);
                start = 0;
            }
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
    if (onSheet > 0)
        append(onSheet, 1);
    m_nTotalPages = std::max<int>(int(m_sheets.size()), 1);
    return 1;
}

int CShowCtrl::CountPages(CFDC *device, int output)
{
    // Grids that page on their own and cross tables count their pages with
    // their objects.
    switch (m_doc.layout.m_nSheetType) {
    case 1: PaginateStickers(); break;
    case 0:
        if (FormTable()) {
            m_nTotalPages = std::max(1, CountTablePages(device, output));
            m_sheets.clear();
            break;
        }
        [[fallthrough]];
    default:
        // Ladder pagination comes with the ladder layout: one page until then.
        m_nTotalPages = 1;
        m_sheets.clear();
        break;
    }
    // Several pages on one sheet: the sheets of the run.
    const int n = m_doc.paper.m_nFoldCount;
    if (n > 0 && m_doc.layout.m_nSheetType != 1) {
        m_sheets.clear();
        for (int firstPage = 0; firstPage < m_nTotalPages; firstPage += n + 1) {
            const int count = std::min(n + 1, m_nTotalPages - firstPage);
            m_sheets.push_back(SEELPAGEINFO{firstPage, std::int16_t(count), 0});
        }
    }
    return m_nTotalPages > 0 ? 1 : 0;
}

int CShowCtrl::GetPageCount(int) const
{
    if (!m_doc.header.m_bFormLoaded)
        return 0;
    if (m_doc.paper.m_nFoldCount > 0 && m_doc.layout.m_nSheetType != 1)
        return int(m_sheets.size());
    return m_nTotalPages;
}

// ---- drawing

int CShowCtrl::DrawPage(CFDC *device, int mode, int page, int keepCount)
{
    if (!m_doc.header.m_bFormLoaded || m_bDrawing || !device)
        return 0;
    m_bDrawing = 1;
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

    if (m_bPrinting) {
        // The printable area of PDF output puts the form origin 5 mm inside
        // the paper, where the device's origin already is.
        const QSize paper = FormPaperSize(*this);
        const RECT pageRect = m_doc.paper.m_nPaperFillArea
            ? RECT{-50, 50, paper.width(), -paper.height()}
            : RECT{0, 0, paper.width() - 100, 100 - paper.height()};
        FillPageBackground(device, pageRect);
    }

    AssignSections();
    if (!m_bDrawnOnce || m_bLayoutChanged) {
        if (m_bDataReloadNeeded && m_doc.control.m_nCtrlFormType == 0
            && !m_strDataPath.isEmpty()) {
            // LoadDataFile starts a new run; this draw goes on with it.
            LoadDataFile(m_strDataPath);
        }
        CountPages(device, 1);
    }

    // A sticker form without data shows a sheet of sample records.
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 1) {
        const int product = std::max<int>(m_doc.layout.m_nStickerCols, 1)
            * std::max<int>(m_doc.layout.m_nStickerRows, 1);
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
    m_bDrawing = 0;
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
    m_nDrawMode = mode;
    m_nCurrentPage = index;
    PrintInfo &info = pInfo;
    const LayoutSettings &l = m_doc.layout;
    info.nPage = index;
    info.nTotalPages = m_nTotalPages;
    info.nLayout = l.m_nSheetType;
    info.nDataRow = 0;
    info.bBreakStart = 1;
    info.bBreakEnd = 1;
    info.nStickerCols = l.m_nStickerCols;
    info.nStickerRows = l.m_nStickerRows;
    info.nStickerPitchX = l.m_nStickerWidth;
    info.nStickerPitchY = -std::abs(l.m_nStickerHeight);  // rows go down the sheet
    ShowCtrlDrawerHost host(*this);
    DrawFormPageObjects(*this, device, host, index);
    const int last = index >= m_nTotalPages && index != m_nLastPageDrawn ? 1 : 0;
    m_nLastPageDrawn = index;
    return last;
}
