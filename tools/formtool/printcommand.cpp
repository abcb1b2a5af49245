// The print command: the form read and run over its data as the designer
// prints it, on the printer given (else the form's own, else the default),
// or into a PDF file. The arguments stand in for the print dialog.

#include "tools/formtool/printcommand.h"

#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/print/printerdefaults.h"
#include "output/run/printrun.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace {

int printFailure(const QString &reason)
{
    std::fprintf(stderr, "formtool print: %s\n", reason.toUtf8().constData());
    return 1;
}

} // namespace

int printForm(const PrintArguments &arguments)
{
    const QString &in = arguments.in;
    const QString &data = arguments.data;
    const QString &pdf = arguments.pdf;
    PrintChoice choice;
    if (!arguments.pages.isEmpty()) {
        static const QRegularExpression range(QStringLiteral("^(\\d{1,7})-(\\d{1,7})$"));
        const QRegularExpressionMatch m = range.match(arguments.pages);
        if (!m.hasMatch() || m.captured(1).toInt() < 1
            || m.captured(1).toInt() > m.captured(2).toInt())
            return printFailure(QStringLiteral("--pages takes a range A-B with 1 <= A <= B"));
        choice.pageRange = true;
        choice.fromPage = m.captured(1).toInt();
        choice.toPage = m.captured(2).toInt();
    }
    int copies = 0;
    if (!arguments.copies.isEmpty()) {
        bool ok = false;
        copies = arguments.copies.toInt(&ok);
        if (!ok || copies < kMinCopies || copies > kMaxCopies)
            return printFailure(QStringLiteral("--copies takes a whole number from %1 to %2")
                                    .arg(kMinCopies)
                                    .arg(kMaxCopies));
    }
    int sides = 0;
    if (!arguments.sides.isEmpty()) {
        bool ok = false;
        sides = arguments.sides.toInt(&ok);
        if (!ok || sides < 1 || sides > 3)
            return printFailure(QStringLiteral("--sides takes 1 (one-sided), 2 (long edge) or 3 "
                                               "(short edge)"));
    }
    constexpr int kMaxBin = 0xFFFF;
    int trayNumber = 0;
    const bool trayIsNumber = !arguments.tray.isEmpty()
        && QRegularExpression(QStringLiteral("^\\d{1,5}$")).match(arguments.tray).hasMatch();
    if (trayIsNumber) {
        trayNumber = arguments.tray.toInt();
        if (trayNumber < 1 || trayNumber > kMaxBin)
            return printFailure(QStringLiteral("--tray takes a bin number from 1 to %1 or a tray name")
                                    .arg(kMaxBin));
    }

    CShowCtrl engine;
    // The tool's user is local: document paths a data file names are theirs.
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (!engine.OpenForm(nullptr, QFileInfo(in).absoluteFilePath()))
        return printFailure(in + QStringLiteral(": not read: ") + engine.FormFileError());
    if (!data.isEmpty() && !LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
        return printFailure(data + QStringLiteral(": not read"));

    // The job as the form sets it up, then what the options change in it.
    PrinterDefaults defaults;
    FormPrinter printer(engine, defaults);
    printer.PrepareJob();
    // A printer named that does not exist is refused, even where the pages
    // go into a file: the name is a mistake the user should hear of.
    if (!arguments.printer.isEmpty() && !printer.MoveJobTo(arguments.printer))
        return printFailure(arguments.printer + QStringLiteral(": no such printer"));
    int tray = trayNumber;
    if (!arguments.tray.isEmpty() && !trayIsNumber) {
        tray = FindPaperBinByName(defaults.printers(), defaults.deviceName(), arguments.tray);
        if (tray == 0)
            return printFailure(QStringLiteral("%1: no tray %2").arg(defaults.deviceName(),
                                                                      arguments.tray));
    }
    defaults.PreparePrinterPaper(0, 0, 0, 0, tray, copies, sides);
    choice.prepared = true;

    QPrinterDeviceMaker maker(pdf.isEmpty() ? QString() : QFileInfo(pdf).absoluteFilePath());
    if (!printer.RunOutput(0, choice, maker))
        return printFailure(printer.lastError().isEmpty() ? QStringLiteral("nothing was printed")
                                                          : printer.lastError());
    int pages = 0;
    for (int n : printer.jobPages)
        pages += n;
    std::printf("printed: %d page(s) in %d job(s)%s%s\n", pages, int(printer.jobPages.size()),
                pdf.isEmpty() ? " on " : " into ",
                (pdf.isEmpty() ? defaults.deviceName() : pdf).toUtf8().constData());
    return 0;
}
