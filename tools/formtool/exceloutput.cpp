#include "exceloutput.h"
#include "outputrun.h"

#include "engine/base/diagnostics.h"
#include "engine/device/fdc.h"
#include "engine/model/excelsettings.h"
#include "engine/run/showctrl.h"
#include "output/excel/excelbackend.h"
#include "output/print/excelrun.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

int excelFail(const QString &reason)
{
    std::fprintf(stderr, "formtool render: %s\n", reason.toUtf8().constData());
    return 1;
}

} // namespace

int WriteExcelOutput(const QString &form, const QString &out, const QString &data)
{
    static CollectingDiagnostics collected;
    CShowCtrl engine;
    if (const QString problem = OpenFormForOutput(engine, collected, form, data);
        !problem.isEmpty())
        return excelFail(problem);
    EXCELRUNINFO run;
    run.nFirstPage = 1;
    run.nLastPage = std::max(1, engine.GetPageCount(0));
    run.ConvInfo = ExcelConvInfoOf(engine.m_doc.output);
    const QString target = QFileInfo(out).absoluteFilePath();
    QStringList messages;
    ExcelRunHost host;
    QString saved;
    // A command-line tool opens nothing; it says where the workbook went. A
    // refused save is not asked again: the dialog's second answer is a cancel.
    bool asked = false;
    host.chooseSavePath = [target, &asked](const QString &) {
        if (asked)
            return QString();
        asked = true;
        return target;
    };
    host.showMessage = [&messages](const QString &text) { messages << text; };
    host.openFile = [&saved](const QString &path) { saved = path; };
    excel::RegisterExcelOutput();
    CFDC device;
    if (!OutputExcel(engine, &device, run, QFileInfo(form).fileName(), host)) {
        const QString why = messages.isEmpty() ? QStringLiteral("the workbook was not saved")
                                                : messages.join(u' ');
        return excelFail(out + QStringLiteral(": not written: ") + why);
    }
    std::printf("xlsx: %s\n", saved.toUtf8().constData());
    return 0;
}
