#include "output/run/htmlrun.h"

#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/run/excelcells.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

std::int16_t clamp16(int value)
{
    return std::int16_t(std::clamp(value, 0, int(std::numeric_limits<std::int16_t>::max())));
}

// Depth of an object's lowest edge below the paper's top edge, whichever way
// its rectangle's y runs.
int ObjectBottom(CDrawObj *object)
{
    const RECT *print = PrintRectOf(object);
    const RECT r = print ? *print : object->NormalRect();
    return std::min(-std::abs(int(r.top)), -std::abs(int(r.bottom)));
}

// The lowest y (0.1 mm, y up) any object of the form reaches as designed;
// the page is cut below it.
int ContentBottom(const CShowCtrl &engine)
{
    int lowest = 0;
    for (int i = 0; CDrawObj *object = engine.ObjectAt(i); ++i)
        lowest = std::min(lowest, ObjectBottom(object));
    return lowest;
}

// The list form's one page once drawn reaches below its design: the table's
// frame ends after its last row, and a ladder's bands stand where the run
// placed them, each band's objects moved by their placement's offset.
int ListContentBottom(const CShowCtrl &engine)
{
    int lowest = std::min(ContentBottom(engine), engine.pInfo.nTableEndShift);
    if (engine.m_doc.layout.m_nSheetType != 2)
        return lowest;
    const std::vector<ExcelSlot> placed = MakeLadderSlots(engine, 1, 0, 0, nullptr);
    for (int i = 0; CDrawObj *object = engine.ObjectAt(i); ++i) {
        for (const ExcelSlot &slot : placed) {
            if (slot.band == object->m_nBand)
                lowest = std::min(lowest, ObjectBottom(object) + slot.y);
        }
    }
    return lowest;
}

} // namespace

QString DefaultProgramDataDir()
{
    const QString fromEnvironment = qEnvironmentVariable("NORVALE_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString shared = QDir(programDir).absoluteFilePath(QStringLiteral("../share/norvale"));
    if (QFileInfo(shared + QStringLiteral("/QvfHtml")).isDir())
        return QDir::cleanPath(shared);
    return programDir;
}

HTMLRUNINFO HtmlRunOf(const CShowCtrl &engine)
{
    HTMLRUNINFO run;
    run.nFirstPage = 1;
    run.nLastPage = engine.GetPageCount(0);
    run.htmlConv = engine.m_doc.output.m_htmlConv;
    return run;
}

HTMLOUTPUTINFO MakeHtmlOutputInfo(const CShowCtrl &engine, const HTMLRUNINFO &run,
                                  const QString &documentName, const HtmlRunHost &host)
{
    HTMLOUTPUTINFO info;
    info.nOutput = run.htmlConv[0];
    info.nListType = run.htmlConv[1];
    info.nImageResolution = run.htmlConv[2] == 0 ? 100 : run.htmlConv[2];
    info.nDrawMode = run.htmlConv[3];
    const QSize paper = FormPaperSize(engine);
    info.nPaperWidth = clamp16(paper.width());
    info.nPaperHeight = clamp16(paper.height());
    info.nLandscape = engine.m_doc.paper.m_nOrientation != 0 ? 1 : 0;
    info.nPageCount = clamp16(run.nLastPage - run.nFirstPage + 1);
    info.szDocumentName = documentName;
    info.fileName = documentName;
    info.szProgramDir = host.programDir;
    info.szSupportDir = host.programDir + QStringLiteral("/QvfHtml");
    info.szWorkDir = host.workDir;
    info.szSpoolDir = host.spoolDir;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    return info;
}

namespace {

// The pages of a run into one HTML page, each after the first begun anew.
class HtmlPageTarget : public PageTarget
{
public:
    HtmlPageTarget(CFDC &device, const HTMLOUTPUTINFO &info, const CShowCtrl &engine)
        : m_device(device), m_info(info), m_engine(engine)
    {
    }
    CFDC *Begin(int, int, QString *) override
    {
        m_device.BeginHtml(m_info);
        m_device.HtmlBeginBody();
        return &m_device;
    }
    CFDC *BeforePage(CFDC *device, int, int k, QString *) override
    {
        if (k >= 1)
            device->HtmlNextPage(m_info);
        return device;
    }
    // The page keeps the mapping the HTML writer set up.
    void SetUpPage(CFDC *, int) override {}
    // The page count stays as the run counted it.
    int KeepCount() const override { return 1; }
    bool End(CFDC *device, bool completed, QString *) override
    {
        device->HtmlEndBody(m_info.nListType == 1 ? ListContentBottom(m_engine)
                                                  : ContentBottom(m_engine));
        device->HtmlEndDocument();
        return completed;
    }

private:
    CFDC &m_device;
    const HTMLOUTPUTINFO &m_info;
    const CShowCtrl &m_engine;
};

// The list form (the second "@HtmlConvInfo" value 1) lays the table's and the
// ladder's records out on one page without page breaks, for this run only.
class HtmlListLayout
{
public:
    HtmlListLayout(CShowCtrl &engine, CFDC *device, HTMLRUNINFO &run)
        : m_engine(engine), m_active(run.htmlConv[1] == 1)
    {
        if (!m_active)
            return;
        m_engine.SetContinuousOutput(2);
        m_engine.SetFormChanged();
        const int layout = m_engine.m_doc.layout.m_nSheetType;
        if (layout == 0 || layout == 2) {
            m_engine.CountPages(device, 0);
            run.nLastPage = m_engine.GetPageCount(0);
        }
    }
    ~HtmlListLayout()
    {
        if (!m_active)
            return;
        m_engine.SetContinuousOutput(0);
        m_engine.SetFormChanged();
    }
    HtmlListLayout(const HtmlListLayout &) = delete;
    HtmlListLayout &operator=(const HtmlListLayout &) = delete;

private:
    CShowCtrl &m_engine;
    const bool m_active;
};

} // namespace

int OutputHtml(CShowCtrl &engine, CFDC *device, const HTMLRUNINFO &given,
               const QString &documentName, const HtmlRunHost &host)
{
    if (!device)
        return 0;
    HTMLRUNINFO run = given;
    const HtmlListLayout list(engine, device, run);
    const HTMLOUTPUTINFO info = MakeHtmlOutputInfo(engine, run, documentName, host);
    if (run.nLastPage - run.nFirstPage + 1 <= 0)
        return 0;
    HtmlPageTarget target(*device, info, engine);
    OutputRunOptions pages;
    pages.firstPage = run.nFirstPage;
    pages.lastPage = run.nLastPage;
    OutputRun(engine, target, pages);
    int result = 0;
    if (device->SaveHtml(documentName)) {
        const QString path = device->GetHtmlFileName();
        if (path.size() >= 6) {
            if (host.openPage)
                host.openPage(path);
            else
                OpenInBrowser(path);
        }
        result = 1;
    }
    device->EndHtml();
    return result;
}

void OpenInBrowser(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
