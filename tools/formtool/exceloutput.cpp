#include "exceloutput.h"
#include "outputrun.h"

#include "engine/base/diagnostics.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/excel/excelbackend.h"
#include "output/run/excelrun.h"
#include "output/run/exceltemplaterun.h"
#include "output/run/printrun.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

int excelFail(const QString &reason)
{
    std::fprintf(stderr, "formtool render: %s\n", reason.toUtf8().constData());
    return 1;
}

// The command line as the runs' host: the save dialog is answered with the
// output path once (a refused save is not asked again: the second answer is
// a cancel), messages are collected, and nothing is opened; `saved` receives
// the path a run would open.
struct CommandLineHost {
    ExcelRunHost host;
    QStringList messages;
    QString saved;
    bool asked = false;

    explicit CommandLineHost(const QString &out)
    {
        const QString target = QFileInfo(out).absoluteFilePath();
        host.chooseSavePath = [this, target](const QString &) {
            if (asked)
                return QString();
            asked = true;
            return target;
        };
        host.showMessage = [this](const QString &text) { messages << text; };
        host.openFile = [this](const QString &path) { saved = path; };
        excel::RegisterExcelOutput();
    }
    CommandLineHost(const CommandLineHost &) = delete;
    CommandLineHost &operator=(const CommandLineHost &) = delete;

    int finish(bool written, const QString &out) const
    {
        if (!written) {
            const QString why = messages.isEmpty() ? QStringLiteral("the workbook was not saved")
                                                    : messages.join(u' ');
            return excelFail(out + QStringLiteral(": not written: ") + why);
        }
        std::printf("xlsx: %s\n", saved.toUtf8().constData());
        return 0;
    }
};

// The device keeps the template's kind, so a macro-enabled template is
// written as .xlsm beside the output name.
int WriteExcelTemplateOutput(CShowCtrl &engine, const QString &out)
{
    CommandLineHost cli(out);
    CFDC device;
    QString saved;
    const bool written =
        OutputExcelTemplate(engine, &device, DocumentNameOf(engine), cli.host, &saved) != 0;
    cli.saved = saved;
    return cli.finish(written, out);
}

} // namespace

int WriteExcelOutput(const QString &form, const QString &out, const QString &data)
{
    static CollectingDiagnostics collected;
    CShowCtrl engine;
    if (const QString problem = OpenFormForOutput("render", engine, collected, form, data);
        !problem.isEmpty())
        return excelFail(problem);
    // An Excel-template control form fills its template instead of drawing pages.
    if (engine.m_doc.control.m_nCtrlFormType == 3)
        return WriteExcelTemplateOutput(engine, out);
    const EXCELRUNINFO run = ExcelRunOf(engine);
    CommandLineHost cli(out);
    CFDC device;
    return cli.finish(OutputExcel(engine, &device, run, QFileInfo(form).fileName(), cli.host) != 0,
                      out);
}
