// CShowCtrl: reading and writing the form file through the document's reader
// and writer, with the engine's message path, font measuring and distributor.

#include "engine/run/showctrl.h"

#include "engine/device/fdc.h"
#include "engine/device/textlayout.h"
#include "engine/model/formreader.h"
#include "engine/model/formwriter.h"
#include "engine/model/objectlistcsv.h"
#include "engine/model/printobjs.h"
#include "engine/run/enginetargets.h"

#include <QDebug>

namespace {

// Fonts measured by the installed faces and, when there is one, on `device`
// (fonts are sized by their cell on forms that ask for it).
FontMeasure measureOn(CFDC *device)
{
    FontMeasure measure;
    measure.charsetOf = [](const QString &face) { return GetFontCharset(face, 1); };
    if (!device)
        return measure;
    measure.leadingOf = [device](const CFont &font) {
        CFont *previous = device->SelectFont(const_cast<CFont *>(&font));
        TEXTMETRICW metrics;
        const int leading = device->GetTextMetrics(&metrics) ? metrics.tmInternalLeading : 0;
        device->SelectFont(previous);
        return leading;
    };
    return measure;
}

// A device's mapping mode, extents and origin, put back when it goes.
class MappingKept
{
public:
    explicit MappingKept(CFDC *device) : m_device(device)
    {
        if (!device)
            return;
        m_mode = device->GetMapMode();
        m_windowExt = device->GetWindowExt();
        m_viewportExt = device->GetViewportExt();
        m_windowOrg = device->GetWindowOrg();
    }
    ~MappingKept()
    {
        if (!m_device || m_device->GetMapMode() == m_mode)
            return;
        m_device->SetMapMode(m_mode);
        if (m_mode == MM_ANISOTROPIC || m_mode == MM_ISOTROPIC) {
            m_device->SetWindowExt(m_windowExt);
            m_device->SetViewportExtSize(m_viewportExt);
        }
        m_device->SetWindowOrgPt(m_windowOrg);
    }
    MappingKept(const MappingKept &) = delete;
    MappingKept &operator=(const MappingKept &) = delete;

private:
    CFDC *m_device = nullptr;
    int m_mode = 0;
    SIZE m_windowExt{};
    SIZE m_viewportExt{};
    POINT m_windowOrg{};
};

} // namespace

int CShowCtrl::SetDistributeHeaderText(const QString &text, const std::array<int, 4> &breaks,
                                       const std::array<int, 4> &slides)
{
    const QStringList lines = SplitDistributeText(text);
    if (lines.size() > kMaxDistributeHeaderLines) {
        // The form binds nothing: hosts that run unattended stop on this code.
        Diagnostic refused;
        refused.code = QStringLiteral("form.binding");
        refused.text = DistributeHeaderTooLongMessage();
        refused.formPath = m_doc.header.m_strFormPath;
        Report(std::move(refused));
        return 0;
    }
    EngineTargets targets(*this);
    m_feedCache.Forget();
    return m_doc.data.m_distributor.ParseDistributeHeader(lines, breaks, slides, targets);
}

int CShowCtrl::SetDistributeSettingText(const QString &text)
{
    EngineTargets targets(*this);
    m_feedCache.Forget();
    m_doc.data.m_distributor.ParseDistributeSettings(SplitDistributeText(text), targets);
    SetFormChanged();
    SetDataReloadNeeded();
    return 1;
}

int CShowCtrl::ReadFormFile(const QString &path, CFDC *device, int quiet)
{
    FormReadContext context;
    context.offsetX = m_nReadOffsetX;
    context.offsetY = m_nReadOffsetY;
    context.showMessage = [this](const QString &text) { ShowMessage(text); };
    if (device) {
        context.beginFonts = [device] { device->SetMapMode(1); };  // fonts in device units
    }
    context.fonts = measureOn(device);
    // The fonts are measured in device units; the device goes back to the
    // mapping its owner set, since a control form opens the form of a page
    // on the device the page is drawn on.
    const MappingKept mapping(device);
    context.applyDataSettings = [this] {
        const DataSettings &data = m_doc.data;
        if (!data.m_strDistHeader.isEmpty())
            SetDistributeHeaderText(data.m_strDistHeader, data.m_nDistBreak, data.m_nDistSlide);
        if (!data.m_strDistSetting.isEmpty())
            SetDistributeSettingText(data.m_strDistSetting);
    };
    // The control runs its forms with data and shows no design view.
    context.designSamples = !m_bControlHost;
    // The objects change under any index of their names.
    m_referenceIndex.reset();
    CFormReader reader(m_doc, context);
    const int result = reader.ReadFormFile(path, quiet);
    m_referenceIndex.reset();
    noteFailure(result, QStringLiteral("form.read"), path, context.error);
    return result;
}

BOOL CShowCtrl::WriteFormFile(const QString &path)
{
    return writeForm(path, false);
}

BOOL CShowCtrl::WriteFormCopy(const QString &path)
{
    return writeForm(path, true);
}

BOOL CShowCtrl::writeForm(const QString &path, bool leaveUnreadContent)
{
    FormWriteContext context;
    context.leaveUnreadContent = leaveUnreadContent;
    context.confirmOldVersion = m_oldVersionSaveHandler;
    context.showMessage = [this](const QString &text) { ShowMessage(text); };
    CFormWriter writer(m_doc, context);
    const int result = writer.WriteFormFile(path);
    noteFailure(result, QStringLiteral("form.write"),
                path.isEmpty() ? m_doc.header.m_strFormPath : path, context.error);
    if (result && m_doc.header.m_bFormLoaded) {
        // A saved form starts a new history and a new run.
        ClearRunLists();
        ClearUndoHistory();
    }
    return result;
}

int CShowCtrl::WriteObjectListCsv()
{
    DesignHost *view = m_doc.m_pView;
    return WriteObjectListCsv(view ? view->GetObjectListSwitches() : ObjectListSwitches{});
}

int CShowCtrl::WriteObjectListCsv(const ObjectListSwitches &switches)
{
    QString error;
    const int result = ::WriteObjectListCsv(m_doc, switches, &error);
    noteFailure(result || error.isEmpty(), QStringLiteral("objectlist.write"),
                m_doc.header.m_strFormPath, error);
    return result;
}

void CShowCtrl::ResolveHomePath(QString &resolved, const QString &path)
{
    ::ResolveHomePath(m_doc, resolved, path, [this](const QString &text) { ShowMessage(text); });
}

int CShowCtrl::IsPathOrUrl(const QString &text)
{
    return !text.contains(u'\\') && (text.contains(u"://") || text.contains(u'/')) ? 1 : 0;
}

int CShowCtrl::AddFont(const QString &face, double size, int italic, int bold, int strikeOut,
                       int underline, int sizeInPoints, CFDC *device)
{
    return m_doc.AddFont(face, size, italic, bold, strikeOut, underline, sizeInPoints,
                         measureOn(device));
}

FontMeasure CShowCtrl::FontMeasureOn(CFDC *device)
{
    return measureOn(device);
}

void CShowCtrl::ShowMessage(const QString &text) const
{
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Warning;
    diagnostic.code = QStringLiteral("message");
    diagnostic.text = text;
    diagnostic.formPath = m_doc.header.m_strFormPath;
    Report(std::move(diagnostic));
}

void CShowCtrl::Report(Diagnostic diagnostic) const
{
    if (m_pDiagnostics)
        m_pDiagnostics->report(diagnostic);
    else if (m_doc.m_pView)
        m_doc.m_pView->ShowMessage(diagnostic.text);
    else
        qWarning().noquote() << diagnostic.text;
}

void CShowCtrl::noteFailure(int succeeded, const QString &code, const QString &path,
                            const QString &reason)
{
    if (succeeded) {
        m_lastFailure = Diagnostic{};
        return;
    }
    m_lastFailure.severity = Severity::Error;
    m_lastFailure.code = code;
    m_lastFailure.text = reason;
    m_lastFailure.formPath = path;
    m_lastFailure.where.clear();
    if (!reason.isEmpty())
        Report(m_lastFailure);
}
