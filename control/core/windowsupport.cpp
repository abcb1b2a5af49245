// What the control's window host reads and asks of the control: the state
// its toolbar shows, the paper of the preview, report moves and the page
// drawing of the preview. The host sees none of the engine: it passes a
// painter and a mapping, and the engine draws through the control's device.

#include "control/core/tavrinx7.h"

#include "control/core/tavrinxctrl.h"
#include "engine/base/papertable.h"
#include "engine/device/geometry.h"
#include "engine/image/imageload.h"
#include "engine/run/engineimages.h"
#include "engine/run/runner.h"
#include "platform/dc/painterdc.h"
#include "platform/paths.h"

#include <QImage>
#include <QPainter>

bool CTavrinXCtrl::MoveToReport(int index)
{
    if (index < 0 || index >= int(m_Reports.size()))
        return false;
    const REPORT entry = m_Reports[size_t(index)];
    if (entry.formName != m_strFormName) {
        const QString path = m_strFormFolder.isEmpty()
            ? entry.formName
            : m_strFormFolder + u'/' + entry.formName;
        const std::vector<REPORT> reports = m_Reports;
        const int current = m_nCurReport;
        if (!openForm(path, false)) {
            // The chain and the report shown stay as they were.
            m_Reports = reports;
            m_nCurReport = current;
            return false;
        }
        m_Reports = reports;
    } else {
        m_Engine.ResetRun();
    }
    const bool forward = index + 1 > m_nCurReport;
    m_nCurReport = index + 1;
    // Data that do not read leave the report shown without them, as a
    // report whose data file is empty.
    if (ReadDataFile(entry.dataName, 0) && forward)
        StoreReportPrinter(index);
    PrepareRun();
    m_nCurPage = 1;
    return true;
}

bool CTavrinXCtrl::ChangeDataTextCode(int code)
{
    if (code == m_nDataCharSet)
        return false;
    m_nDataCharSet = code;
    if (m_strFormName.isEmpty() || m_Reports.empty())
        return true;
    // The report on show, not the first report's data in another form.
    const int index = std::clamp(m_nCurReport - 1, 0, int(m_Reports.size()) - 1);
    const std::vector<REPORT> reports = m_Reports;
    if (!MoveToReport(index))
        return true;
    m_Reports = reports;
    for (size_t set = 0; set < m_strSubDataFile.size(); ++set) {
        if (!m_strSubDataFile[set].isEmpty())
            ReadSubData(int(set) + 1);
    }
    m_nCurPage = 1;
    return true;
}

bool TavrinX7::IsStarted() const
{
    return d->IsStarted();
}

void TavrinX7::SetPreviewHandler(std::function<void()> reset)
{
    d->m_previewReset = std::move(reset);
}

void TavrinX7::SetZoomHandler(std::function<void(int)> zoom)
{
    d->m_previewZoom = std::move(zoom);
}

int TavrinX7::CurrentPage() const
{
    return d->m_nCurPage;
}

void TavrinX7::SetCurrentPage(int page)
{
    d->m_nCurPage = page;
}

int TavrinX7::RunPageCount() const
{
    // A cross-tab form counts its sheets; the engine answers for every layout.
    if (d->m_strFormName.isEmpty())
        return 0;
    return d->m_Engine.GetPageCount(0);
}

int TavrinX7::ReportCount() const
{
    return int(d->m_Reports.size());
}

int TavrinX7::CurrentReport() const
{
    return d->m_nCurReport;
}

bool TavrinX7::OutputSuppressed() const
{
    return d->m_bNoOutput != 0;
}

bool TavrinX7::CloseButtonRequested() const
{
    return d->m_bShowCloseButton != 0;
}

bool TavrinX7::PdfOutputSelected() const
{
    return d->m_bPdfOutput != 0;
}

int TavrinX7::RequestedZoom() const
{
    return d->m_nPreviewZoom;
}

QString TavrinX7::FormName() const
{
    return d->m_strFormName;
}

QString TavrinX7::FormPrinter() const
{
    return d->m_Engine.m_doc.options.m_strPrintDevice;
}

TavrinX7::Logo TavrinX7::FormLogo() const
{
    if (d->m_strFormName.isEmpty())
        return {};
    return {d->m_Engine.m_doc.underlay.m_nOemLogoMode, d->m_Engine.m_doc.underlay.m_strOemLogo};
}

QString TavrinX7::HomePath() const
{
    return d->m_strHomePath;
}

QImage TavrinX7::LoadPicture(const QString &path)
{
    // A page that may not read the host's files has web pictures only.
    if (path.isEmpty() || (!d->m_bLocalFilesAllowed && !platform::isHttpUrl(path)))
        return QImage();
    // Read as the engine reads images (URLs through the control's fetcher),
    // decoded by what the bytes are; not kept in the form's cache, since the
    // logo outlives the pages.
    QByteArray bytes;
    if (d->m_Engine.m_doc.imageList.m_images.cache.readBytes(path, &bytes)
        != imageload::ImageError::None)
        return QImage();
    imageload::DecodedImage image;
    switch (imageload::sniffImageFormat(bytes)) {
    case imageload::ImageFormat::Png: imageload::LoadPngToDib(bytes, &image); break;
    case imageload::ImageFormat::Tiff: imageload::ReadTiffImage(bytes, &image); break;
    case imageload::ImageFormat::Bmp: imageload::ReadDibFile(bytes, &image); break;
    default: imageload::ReadPictureImage(bytes, &image); break;
    }
    return image.pixels;
}

QSize TavrinX7::PageSize() const
{
    if (d->m_strFormName.isEmpty())
        return QSize();
    QString name;
    std::int16_t orientation = 0;
    int height = 0, width = 0;
    d->m_Engine.GetPaperSize(&name, &orientation, &height, &width);
    // The paper table answers "ユーザー" with the form's own size.
    const PaperSize paper = GetPaperSizeByName(name, width, height);
    // A form's own size comes from its file: sides beyond 100 m show no paper.
    constexpr int kMaxSide = 1000000;
    if (paper.width <= 0 || paper.length <= 0 || paper.width > kMaxSide
        || paper.length > kMaxSide)
        return QSize();
    QSize size(paper.width * 100, paper.length * 100);
    if (orientation != 0)
        size.transpose();
    return size;
}

QRect TavrinX7::PrinterPageArea() const
{
    QString name;
    std::int16_t orientation = 0;
    int height = 0, width = 0;
    d->m_Engine.GetPaperSize(&name, &orientation, &height, &width);
    RECT area{};
    GetPrinterPageMetrics(&area, name, width, height);
    return QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom));
}

bool TavrinX7::DrawsPages() const
{
    return !d->m_strFormName.isEmpty() && d->m_Engine.m_doc.header.m_bFormLoaded;
}

bool TavrinX7::IsControlForm() const
{
    return d->m_Engine.m_ctrl.active != 0;
}

int TavrinX7::SelectPageForm(int page)
{
    return d->m_Engine.SelectPageForm(&d->m_dc, page);
}

TavrinX7::StickerSheet TavrinX7::Stickers() const
{
    StickerSheet s;
    if (d->m_strFormName.isEmpty())
        return s;
    const auto &layout = d->m_Engine.m_doc.layout;
    s.sticker = layout.m_nSheetType == 1;
    s.columns = layout.m_nStickerCols;
    s.rows = layout.m_nStickerRows;
    s.columnFirst = layout.m_nStickerOrder == 1;
    s.startIndex = d->m_Engine.RunState().stickerStartIndex;
    return s;
}

int TavrinX7::CsvOutputMode() const
{
    return d->m_strFormName.isEmpty() ? 0 : d->m_Engine.m_doc.options.m_bCsvOut;
}

void TavrinX7::SetStickerStart(int index)
{
    d->m_Engine.SetStickerStart(index);
    d->m_nPageCount = d->m_Engine.GetPageCount(0);
    d->m_nCurPage = 1;
}

QString TavrinX7::ReportErrorText() const
{
    // The line count alone is no error list.
    return d->m_nErrorCount > 0 ? d->m_strReportText : QString();
}

QString TavrinX7::FormVersion() const
{
    return d->m_strFormName.isEmpty() ? QString() : d->m_Engine.m_doc.header.m_szFormVersion;
}

int TavrinX7::DataTextCode() const
{
    return d->m_nDataCharSet;
}

bool TavrinX7::ChangeDataTextCode(int code)
{
    return d->ChangeDataTextCode(code);
}

void TavrinX7::SetFileChooser(std::function<int(const QStringList &)> choose)
{
    d->m_fileChooser = std::move(choose);
}

void TavrinX7::SetPlainAboutBox(std::function<void()> show)
{
    d->m_plainAboutBox = std::move(show);
}

bool TavrinX7::MoveToReport(int index)
{
    return d->MoveToReport(index);
}

void TavrinX7::WindowClosed()
{
    ClearImageCache(&d->m_Engine);
    d->m_nCurReport = 0;
}

bool TavrinX7::DrawPreviewPage(QPainter *painter, const PreviewMapping &mapping, int page,
                               bool withPage)
{
    if (!painter || mapping.viewportX <= 0 || mapping.viewportY <= 0)
        return false;
    platform::PainterDC context(painter, mapping.dpiX, mapping.dpiY);
    CFDC &dc = d->m_dc;
    dc.AttachDC(&context);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtXY(254, 254);
    dc.SetViewportExt(mapping.viewportX, -mapping.viewportY);
    dc.SetWindowOrg(mapping.formOrigin.x(), mapping.formOrigin.y());
    context.SetViewportOrg(mapping.pixelOrigin.x(), mapping.pixelOrigin.y());

    bool drawn = false;
    const QSize paper = PageSize();
    if (paper.width() / 100 > 1) {
        const int width = paper.width() / 100, height = paper.height() / 100;
        RECT sheet{-50, 50, width - 50, 50 - height};
        dc.FillSolidRect(&sheet, RGB(255, 255, 255));
        CShowCtrl &engine = d->m_Engine;
        engine.FillPageBackground(&dc, sheet);
        engine.DrawTemplateImage(&dc, 1);
        if (withPage && DrawsPages()) {
            // One page, drawn as the screen shows it; a cross-tab form's
            // sheet through its row page, as every output run asks for it.
            const int toDraw = CrossTabPageToDraw(engine, &dc, page);
            engine.DrawPage(&dc, 0, toDraw, 0);
            ClearCrossTabPage(engine);
            drawn = true;
        }
    }
    dc.DetachDC();
    return drawn;
}

void TavrinX7::SetPdfDialogs(
    std::function<bool(PDFPROPINFO &info, const QString &paperText)> print,
    std::function<QString(const QString &proposed)> save,
    std::function<int(const QString &text)> ask, std::function<bool(const QString &path)> open)
{
    d->m_pdfPrintDialog = std::move(print);
    d->m_pdfSaveDialog = std::move(save);
    d->m_askYesNoCancel = std::move(ask);
    d->m_openFile = std::move(open);
}

bool TavrinX7::OnPdfButton()
{
    return d->OnPdfButton();
}

void TavrinX7::SetExcelDialogs(ExcelDialog dialog,
                               std::function<QString(const QString &proposed)> save)
{
    if (dialog) {
        d->m_excelDialog = [dialog](EXCELRUNINFO &record,
                                    const CTavrinXCtrl::ExcelDialogContext &c) {
            return dialog(record, c.layoutMode, c.restriction, c.chart, c.paperText);
        };
    } else {
        d->m_excelDialog = nullptr;
    }
    d->m_excelSaveDialog = std::move(save);
}

bool TavrinX7::ExcelOutputAllowed() const
{
    return d->ExcelOutputAllowed();
}

bool TavrinX7::OnExcelButton()
{
    return d->OnExcelButton();
}
