// dialogpreview: opens one of the designer's form dialogs on a form, outside
// the designer, to look at it or to script it.
//
//     dialogpreview paper|op-settings|source-out FORM.qvf [--accept] [--grab PNG]
//
// --accept presses OK at once and prints what OK hands back, one value a
// line; --grab writes a picture of the dialog at its own size and exits.
// Without either the dialog runs until it is closed. Nothing is written to
// the form.

#include "engine/edit/papersettings.h"
#include "engine/run/showctrl.h"
#include "output/print/printersystem.h"
#include "platform/qttranslations.h"
#include "ui/print/operationdialog.h"
#include "ui/print/paperdialog.h"
#include "ui/print/sourcedialog.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

int usage()
{
    std::fputs("usage: dialogpreview paper|op-settings|source-out FORM.qvf [--accept] [--grab PNG]\n",
               stderr);
    return 2;
}

QString colourText(COLORREF c)
{
    return c == kColorNotSet ? QStringLiteral("-1") : QString::number(c, 16);
}

void printPaper(QTextStream &out, const PaperValues &v)
{
    out << "paper=" << v.paperName << "\nwidth=" << v.paperWidth << "\nlength=" << v.paperLength
        << "\norientation=" << v.orientation << "\nfill=" << colourText(v.fillColour)
        << "\nfillPrinterArea=" << v.fillPrinterArea << "\nfirstPage=" << v.firstPage
        << "\nshrink=" << v.shrink << "\ntemplateDisplay=" << v.templateDisplay
        << "\nfoldCount=" << v.foldCount << "\nshowInEditor=" << v.showInEditor
        << "\noffsetX=" << v.offsetX << "\noffsetY=" << v.offsetY
        << "\ntemplate=" << v.templatePath << "\n";
}

void printOperation(QTextStream &out, const OperationValues &v)
{
    // The passwords are never printed: only whether one is set.
    out << "printPassword=" << (v.printPassword.isEmpty() ? 0 : 1)
        << "\nselectLockPassword=" << (v.selectLockPassword.isEmpty() ? 0 : 1)
        << "\ndataEdits=" << v.dataEdits << "\ncache=" << v.cache << "\ncopies=" << v.copies
        << "\nduplex=" << v.duplex << "\nprinter=" << v.printer << "\ntray=" << v.tray
        << "\nspoolSplit=" << v.spoolSplit << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::installQtTranslations(app);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString kind = args[0];
    const QString form = args[1];
    bool accept = false;
    QString grab;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--accept"))
            accept = true;
        else if (args[i] == QStringLiteral("--grab") && i + 1 < args.size())
            grab = args[++i];
        else
            return usage();
    }
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    if (engine.OpenForm(nullptr, form) != 1) {
        std::fprintf(stderr, "dialogpreview: cannot open the form %s\n", qPrintable(form));
        return 1;
    }
    std::unique_ptr<QDialog> dialog;
    printdialogs::CPaperSizeDlg *paper = nullptr;
    printdialogs::CPrintIdDlg *operation = nullptr;
    if (kind == QStringLiteral("paper")) {
        dialog.reset(paper = new printdialogs::CPaperSizeDlg(engine.m_doc));
    } else if (kind == QStringLiteral("op-settings")) {
        dialog.reset(operation = new printdialogs::CPrintIdDlg(ReadOperationValues(engine.m_doc),
                                                               SystemPrinters()));
    } else if (kind == QStringLiteral("source-out")) {
        dialog.reset(new printdialogs::CSourceOutDlg(engine));
    } else {
        return usage();
    }
    QTextStream out(stdout);
    if (!grab.isEmpty()) {
        dialog->show();
        dialog->adjustSize();
        QApplication::processEvents();
        return dialog->grab().save(grab) ? 0 : 1;
    }
    if (accept)
        QTimer::singleShot(0, dialog.get(), [&] { dialog->accept(); });
    if (dialog->exec() != QDialog::Accepted)
        return 0;
    if (paper)
        printPaper(out, paper->outcome().values);
    else if (operation)
        printOperation(out, operation->result());
    return 0;
}
