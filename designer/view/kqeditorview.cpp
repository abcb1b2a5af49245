#include "designer/view/kqeditorview.h"

#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/model/drawobj.h"
#include "engine/model/objectlistcsv.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace designer {

int PageNumberForDisplayMode(int mode)
{
    switch (mode) {
    case 2: return 10000000;  // the second-page layout
    case 3: return 10000001;  // the last page
    case 4: return 10000002;  // the last page or page 2
    default: return 1;
    }
}

QString PositionText(double x, double y)
{
    return QString::asprintf("X=%3.1f, Y=%3.1f [mm]", x, y);
}

QString GroupCountText(int groups)
{
    return QStringLiteral("ｸﾞﾙｰﾌﾟ化数 = %1").arg(groups);
}

namespace {

constexpr int kDataNumberPane = 59403;

// Selection marks: frames with a 1-pixel pen, handles as inverted squares.
void paintSelectionMarks(CFDC *device, const std::vector<SelectionMark> &marks)
{
    CDC *dc = device ? device->GetAttachedDC() : nullptr;
    if (!dc)
        return;
    for (const SelectionMark &mark : marks) {
        if (mark.shape == SelectionMark::Frame) {
            CPen pen(PS_SOLID, 0, mark.colour);
            CPen *previous = device->SelectPen(&pen);
            const RECT &r = mark.frame;
            const POINT points[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                    {r.left, r.bottom}, {r.left, r.top}};
            device->Polyline(points, 5);
            device->SelectPen(previous);
            continue;
        }
        POINT centre = mark.centre;
        dc->LPtoDP(&centre, 1);
        const int level = dc->SaveDC();
        dc->SetMapMode(MM_TEXT);
        dc->SetWindowOrg(0, 0);
        dc->SetViewportOrg(0, 0);
        const int half = mark.size / 2;
        if (mark.shape == SelectionMark::FilledSquare) {
            dc->PatBlt(centre.x - half, centre.y - half, mark.size, mark.size, DSTINVERT);
        } else {
            dc->PatBlt(centre.x - half, centre.y - half, mark.size, 1, DSTINVERT);
            dc->PatBlt(centre.x - half, centre.y + half - 1, mark.size, 1, DSTINVERT);
            dc->PatBlt(centre.x - half, centre.y - half + 1, 1, mark.size - 2, DSTINVERT);
            dc->PatBlt(centre.x + half - 1, centre.y - half + 1, 1, mark.size - 2, DSTINVERT);
        }
        dc->RestoreDC(level);
    }
}

} // namespace

CKQEditorView::CKQEditorView(CShowCtrl &engine, QWidget *parent)
    : ui::PageDesk(parent), m_engine(engine)
{
    SetSelectionMarkPainter(&paintSelectionMarks);
    m_engine.SetDesignView(this);
    QString warning;
    m_settings = ReadViewSettings(&warning);
    if (!warning.isEmpty())
        qWarning("%s", qPrintable(warning));
    m_switches = ReadObjectListSwitches(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wrk.txt")));
    // A file "snv" in the current folder switches the two hidden gestures on.
    QFile hidden(QStringLiteral("snv"));
    if (hidden.open(QIODevice::ReadOnly) && !hidden.readLine(512).isEmpty())
        m_hiddenGestures = true;
    viewport()->setMouseTracking(true);
}

CKQEditorView::~CKQEditorView()
{
    QString error;
    if (!WriteViewSettings(m_settings, &error))
        qWarning("%s", qPrintable(error));
    m_engine.SetDesignView(nullptr);
}

bool CKQEditorView::formLoaded() const
{
    return m_engine.m_doc.header.m_bFormLoaded != 0;
}

bool CKQEditorView::OpenDocumentForm(const QString &path)
{
    EndInPlaceEdit();
    m_snap = SnapGrid{};
    m_pageDisplayMode = 1;
    m_formPath = path;
    if (path.isEmpty())
        return false;
    // The form's fonts are measured on a device of the screen's resolution.
    QImage measure(1, 1, QImage::Format_RGB32);
    platform::PainterDC context(&measure, geometry().dpiX, geometry().dpiY);
    CFDC device;
    device.AttachDC(&context);
    m_engine.ClearFormSettingsRecord();
    const int opened = m_engine.OpenForm(&device, path);
    device.DetachDC();
    if (!opened)
        return false;
    SetPaper();
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    viewport()->update();
    // The version check waits until the page is on screen.
    QTimer::singleShot(100, this, &CKQEditorView::afterOpen);
    return true;
}

void CKQEditorView::afterOpen()
{
    m_engine.CheckFormVersion();
    ShowSelectionPosition();
    if (m_engine.m_doc.header.m_bReadOnlyForm && !m_formPath.isEmpty()) {
        const QString name = QFileInfo(m_formPath).fileName().section(u'.', 0, 0);
        emit titleChanged(name + QStringLiteral(" (読み取り専用) "));
    }
}

void CKQEditorView::SetPaper()
{
    const QSize paper = FormPaperSize(m_engine);
    m_printable = RECT{50, 50, paper.width() - 50, paper.height() - 50};
    setPaper(paper.width(), paper.height(), m_printable.left, m_printable.top);
}

void CKQEditorView::SetPageDisplayMode(int mode)
{
    if (mode < 1 || mode > 4)
        return;
    m_pageDisplayMode = mode;
    m_engine.SetFormChanged();
    viewport()->update();
}

void CKQEditorView::ShowSelectionPosition()
{
    // Rulers measuring from the paper's edge put the origin 5 mm out.
    const int origin = m_settings.rulersFromPaperEdge ? 50 : 0;
    const std::vector<CDrawObj *> &selection = m_engine.Editor().Selection();
    if (!selection.empty()) {
        const RECT r = selection.front()->m_rect;
        emit positionText(PositionText((r.left + origin) / 10.0, (-r.top + origin) / 10.0));
        return;
    }
    emit statusPaneText(kDataNumberPane, QString());
    const int groups = m_engine.m_doc.groups.m_nGroupSelectCount;
    if (groups > 0)
        emit itemInfoText(1, GroupCountText(groups));
}

void CKQEditorView::OnViewEvent(int code, int data)
{
    (void)data;
    if (code >= 11 && code <= 14)
        SetPageDisplayMode(code - 10);
}

void CKQEditorView::setViewSettings(const ViewSettings &settings)
{
    m_settings = settings;
    viewport()->update();
}

void CKQEditorView::setGridShown(bool shown)
{
    m_gridShown = shown;
    viewport()->update();
}

void CKQEditorView::paintSheet(CFDC &device)
{
    if (formLoaded()) {
        PaperLook look = PaperLookOf(m_engine, m_printable, geometry().paperWidth,
                                     geometry().paperHeight);
        look.printerFrame = m_settings.printerAreaFrame != 0;
        if (look.printerFrame)
            GetPrinterPageMetrics(&look.printerArea, m_engine.m_doc.paper.m_szPaperName,
                                  geometry().paperWidth, geometry().paperHeight);
        DrawPaper(device, m_engine, look);
        if (m_gridShown) {
            GridInput input;
            input.pitchX = m_snap.pitchX;
            input.pitchY = m_snap.pitchY;
            input.offsetX = m_snap.originX;
            input.offsetY = m_snap.originY;
            input.unit = m_snap.unit;
            input.printable = m_printable;
            m_gridLines = BuildGridLines(input);
            DrawGridLines(device, m_gridLines, m_settings.gridColourShown(),
                          m_settings.gridStyle);
        }
        if (m_pageDisplayMode > 0)
            m_engine.DrawPage(&device, 0, PageNumberForDisplayMode(m_pageDisplayMode), 0);
        if (!m_formPath.isEmpty() && m_settings.bindingHoles && !device.IsPrinting())
            DrawBindingHoles(device, look, m_settings.bindingHoleEdge,
                             m_engine.m_doc.paper.m_nOrientation != 0);
    }
    // The first paint without a current folder asks the folder pane for one.
    if (!m_homeEventSent && hasCurrentFolder && !hasCurrentFolder()) {
        m_homeEventSent = true;
        NotifyFrame(ViewEvent::kAskWorkFolder);
    }
}

void CKQEditorView::mouseMoveEvent(QMouseEvent *event)
{
    if (!handDragging() && formLoaded()) {
        const QPoint form = clientToForm(event->position().toPoint());
        emit positionText(PositionText(form.x() / 10.0, -form.y() / 10.0));
    }
    ui::PageDesk::mouseMoveEvent(event);
}

bool CKQEditorView::focusNextPrevChild(bool next)
{
    // Tab belongs to the canvas while something is selected.
    if (!m_engine.Editor().Selection().empty())
        return false;
    return ui::PageDesk::focusNextPrevChild(next);
}

void CKQEditorView::keyPressEvent(QKeyEvent *event)
{
    const std::vector<CDrawObj *> &selection = m_engine.Editor().Selection();
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || selection.empty()) {
        ui::PageDesk::keyPressEvent(event);
        return;
    }
    const OwnedList<CDrawObj> &objects = m_engine.FormObjects();
    const std::vector<CDrawObj *> all = objects.pointers();
    const auto found = std::find(all.begin(), all.end(), selection.front());
    const qsizetype count = qsizetype(all.size());
    qsizetype index = found == all.end() ? 0 : found - all.begin();
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    index = (index + (back ? count - 1 : 1)) % count;
    m_engine.Editor().Select(all[size_t(index)], 0);
    ShowSelectionPosition();
    viewport()->update();
    event->accept();
}

void CKQEditorView::InvalidateObjectArea(CDrawObj *)
{
    viewport()->update();
}

void CKQEditorView::InvalidateFormRect(const RECT &rect, int growPixels)
{
    const QPoint a = formToClient(QPoint(rect.left, rect.top));
    const QPoint b = formToClient(QPoint(rect.right, rect.bottom));
    viewport()->update(QRect(a, b).normalized().adjusted(-growPixels, -growPixels, growPixels,
                                                         growPixels));
}

void CKQEditorView::InvalidateAll()
{
    viewport()->update();
}

void CKQEditorView::SetModified()
{
    if (modified)
        modified();
}

void CKQEditorView::ShowMessage(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("KQEditor"), text);
}

POINT CKQEditorView::LogicalToDevice(POINT point) const
{
    const QPoint p = formToClient(QPoint(point.x, point.y));
    return POINT{p.x(), p.y()};
}

POINT CKQEditorView::DeviceToLogical(POINT point) const
{
    const QPoint p = clientToForm(QPoint(point.x, point.y));
    return POINT{p.x(), p.y()};
}

bool CKQEditorView::GetSnapGrid(SnapGrid *grid) const
{
    if (grid)
        *grid = m_snap;
    return true;
}

void CKQEditorView::SetSnapGrid(const SnapGrid &grid)
{
    m_snap = grid;
    viewport()->update();
}

void CKQEditorView::NotifyFrame(int code)
{
    if (notifyFrame)
        notifyFrame(code, 0);
}

} // namespace designer
