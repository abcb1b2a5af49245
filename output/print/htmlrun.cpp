/*
 * Writes a range of form pages as an HTML document through the drawing device. MakeHtmlOutputInfo
 * gathers the run's settings, the paper and the host's folders and callbacks into the device
 * block. OutputHtml draws the pages between HtmlBeginBody and HtmlEndBody, ends the document,
 * saves it and opens the result. The lowest point of the form's objects is measured beforehand and
 * given to HtmlEndBody.
 */
#include "output/print/htmlrun.h"

#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/print/printbreaks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Limits a value to 0..32767 before narrowing, because a bare cast would wrap: 40000 becomes 32767
// here instead of -25536.
std::int16_t clamp16(int value)
{
    return std::int16_t(std::clamp(value, 0, int(std::numeric_limits<std::int16_t>::max())));
}

// The lowest y (0.1 mm, y up) any object of the form reaches; the list form's
// page is cut below it.
int ContentBottom(const CShowCtrl &engine)
{
    // Starting at 0 makes a form without objects answer 0.
    int lowest = 0;
    for (int i = 0; CDrawObj *object = engine.ObjectAt(i); ++i) {
        // Depth below the paper's top edge, whichever way the rectangle's y runs.
        const RECT *print = PrintRectOf(object);
        // The print rectangle is preferred; objects without one are measured by their normal
        // rectangle.
        const RECT r = print ? *print : object->NormalRect();
        // Both edges are forced negative, so top 100 with bottom 300 and top -100 with bottom -300
        // both give -300.
        lowest = std::min<int>({lowest, -std::abs(int(r.top)), -std::abs(int(r.bottom))});
    }
    return lowest;
}

} // namespace

// Tries three places in turn: the environment variable, taken as it stands; the share folder next
// to the program's own folder, if it holds QvfHtml; and last the program's folder, unchecked.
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

HTMLOUTPUTINFO MakeHtmlOutputInfo(const CShowCtrl &engine, const HTMLRUNINFO &run,
                                  const QString &documentName, const HtmlRunHost &host)
{
    HTMLOUTPUTINFO info;
    info.nOutput = run.htmlConv[0];
    info.nListType = run.htmlConv[1];
    // A resolution setting of 0 is replaced by 100.
    info.nImageResolution = run.htmlConv[2] == 0 ? 100 : run.htmlConv[2];
    info.nDrawMode = run.htmlConv[3];
    const QSize paper = FormPaperSize(engine);
    info.nPaperWidth = clamp16(paper.width());
    info.nPaperHeight = clamp16(paper.height());
    info.nLandscape = engine.m_doc.paper.m_nOrientation != 0 ? 1 : 0;
    // Both ends of the range count: pages 3 to 7 make 5.
    info.nPageCount = clamp16(run.nLastPage - run.nFirstPage + 1);
    info.szDocumentName = documentName;
    info.fileName = documentName;
    info.szProgramDir = host.programDir;
    info.szSupportDir = host.programDir + QStringLiteral("/QvfHtml");
    info.szWorkDir = host.workDir;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    return info;
}

int OutputHtml(CShowCtrl &engine, CFDC *device, const HTMLRUNINFO &run,
               const QString &documentName, const HtmlRunHost &host)
{
    if (!device)
        return 0;
    const HTMLOUTPUTINFO info = MakeHtmlOutputInfo(engine, run, documentName, host);
    engine.SetFormChanged();
    // An empty range leaves before BeginHtml, so there is no device run to end.
    if (run.nLastPage - run.nFirstPage + 1 <= 0)
        return 0;
    const int contentBottom = ContentBottom(engine);
    device->BeginHtml(info);
    device->HtmlBeginBody();
    for (int page = run.nFirstPage, k = 0; page <= run.nLastPage; ++page, ++k) {
        // The device is told of a new page only between pages: three pages make two calls.
        if (k >= 1)
            device->HtmlNextPage(info);
        device->StartPage();
        engine.DrawPage(device, 100, CrossTabPageToDraw(engine, device, page), 100);
        device->EndPage();
    }
    ClearCrossTabPage(engine);
    device->HtmlEndBody(contentBottom);
    device->HtmlEndDocument();
    // The pens were made for this device.
    engine.m_pens.Clear();
    int result = 0;
    if (device->SaveHtml(documentName)) {
        const QString path = device->GetHtmlFileName();
        // A path under 6 characters is not opened, but the result is still 1 because the save
        // succeeded.
        if (path.size() >= 6) {
            if (host.openPage)
                host.openPage(path);
            else
                OpenInBrowser(path);
        }
        result = 1;
    }
    // Also runs after a failed save, to close what BeginHtml began.
    device->EndHtml();
    return result;
}

void OpenInBrowser(const QString &path)
{
    // The path is made absolute first, since a file URL built from a relative path would not carry
    // its folder.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
