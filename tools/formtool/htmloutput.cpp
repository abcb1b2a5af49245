/*
 * Opens a form, with its data file if one is given, and carries out its HTML run with no dialog.
 * The run reaches its surroundings through the host's callbacks, which answer the save path,
 * gather messages and record the page to open. What they collected then supplies the closing line:
 * the saved path, or the reason for a failure.
 */
#include "htmloutput.h"
#include "outputrun.h"

#include "engine/base/diagnostics.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/html/htmlwriter.h"
#include "output/run/htmlrun.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

int htmlFail(const QString &reason)
{
    std::fprintf(stderr, "formtool html: %s\n", reason.toUtf8().constData());
    return 1;
}

} // namespace

int WriteHtmlOutput(const QString &form, const QString &outDir, const QString &name,
                    const QString &data)
{
    // Static, so it is still there when the engine is destroyed on return.
    static CollectingDiagnostics collected;
    CShowCtrl engine;
    if (const QString problem = OpenFormForOutput("html", engine, collected, form, data);
        !problem.isEmpty())
        return htmlFail(problem);
    const HTMLRUNINFO run = HtmlRunOf(engine);
    QStringList messages;
    HtmlRunHost host;
    host.programDir = DefaultProgramDataDir();
    // Made absolute: run from /work, "out" gives /work/out, and a document named "a" is saved as
    // /work/out/a.html.
    const QString folder = QFileInfo(outDir).absoluteFilePath();
    host.chooseSavePath = [folder](const QString &documentName) {
        return folder + u'/' + documentName + QStringLiteral(".html");
    };
    // The page is written beside its folder, then renamed into it: once.
    host.spoolDir = folder;
    // Shown only if the run fails; after a success they are dropped.
    host.showMessage = [&messages](const QString &text) { messages << text; };
    // A command-line tool opens no browser; it says where the page went.
    QString saved;
    host.openPage = [&saved](const QString &path) { saved = path; };
    html::RegisterHtmlWriter();
    // Also succeeds when the folder already exists; it must be there before the run, which spools
    // into it.
    if (!QDir().mkpath(folder))
        return htmlFail(outDir + QStringLiteral(": the folder cannot be made"));
    CFDC device;
    if (!OutputHtml(engine, &device, run, name, host)) {
        // Line breaks become spaces to keep the failure on one line: "a\nb" and "c" give "a b c".
        const QString why = messages.isEmpty() ? QStringLiteral("the page was not saved")
                                                : messages.join(u' ').replace(u'\n', u' ');
        return htmlFail(why);
    }
    std::printf("html: %s\n", saved.toUtf8().constData());
    return 0;
}
