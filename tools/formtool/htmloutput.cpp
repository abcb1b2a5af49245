#include "htmloutput.h"

#include "engine/base/diagnostics.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/html/htmlwriter.h"
#include "output/print/htmlrun.h"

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
    static CollectingDiagnostics collected;
    collected.items.clear();
    CShowCtrl engine;
    engine.m_pDiagnostics = &collected;
    engine.m_bControlHost = 1;
    engine.m_bTrustDataPaths = 1;
    if (!engine.OpenForm(nullptr, QFileInfo(form).absoluteFilePath())) {
        const QString reason = !engine.FormFileError().isEmpty()
                                   ? engine.FormFileError()
                                   : collected.lastText(Severity::Warning);
        return htmlFail(form + QStringLiteral(": not read: ") + reason);
    }
    if (!data.isEmpty()) {
        collected.items.clear();
        if (!engine.LoadDataFile(QFileInfo(data).absoluteFilePath()))
            return htmlFail(data + QStringLiteral(": not read: ")
                            + collected.lastText(Severity::Warning));
    }
    engine.CountPages(nullptr, 1);
    HTMLRUNINFO run;
    run.nFirstPage = 1;
    run.nLastPage = engine.GetPageCount(0);
    run.htmlConv = engine.m_doc.output.m_htmlConv;
    QStringList messages;
    HtmlRunHost host;
    host.programDir = DefaultProgramDataDir();
    const QString folder = QFileInfo(outDir).absoluteFilePath();
    host.chooseSavePath = [folder](const QString &documentName) {
        return folder + u'/' + documentName + QStringLiteral(".html");
    };
    host.showMessage = [&messages](const QString &text) { messages << text; };
    // A command-line tool opens no browser; it says where the page went.
    QString saved;
    host.openPage = [&saved](const QString &path) { saved = path; };
    html::RegisterHtmlWriter();
    if (!QDir().mkpath(folder))
        return htmlFail(outDir + QStringLiteral(": the folder cannot be made"));
    CFDC device;
    if (!OutputHtml(engine, &device, run, name, host)) {
        const QString why = messages.isEmpty() ? QStringLiteral("the page was not saved")
                                                : messages.join(u' ').replace(u'\n', u' ');
        return htmlFail(why);
    }
    std::printf("html: %s\n", saved.toUtf8().constData());
    return 0;
}
