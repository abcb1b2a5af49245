// dialogpreview: shows one of the designer's dialogs on a form, for a look
// at it, a grab of it or a scripted OK, without the designer around it.
//
//   dialogpreview image-list FORM.qvf [--save OUT.qvf] [--grab OUT.png]
//   dialogpreview image-file FORM.qvf --mode 0|1 [--grab OUT.png]
//   dialogpreview paper|op-settings|source-out FORM.qvf [--accept] [--grab OUT.png]
//   dialogpreview db-access|csv-remake|sort-keys|add-csv-type|add-csv-select|
//                 read-options|char-code|one-value|rename FORM.qvf [--accept] [--grab OUT.png]
//   dialogpreview sticker-type|display-area|ladder-area FORM.qvf [--accept] [--grab OUT.png]
//   dialogpreview file-output|excel-options|paste-cell-size FORM.qvf [--accept] [--grab OUT.png]
//   dialogpreview excel-template FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]
//   dialogpreview distribute|db-distribute|data-objects FORM.qvf [--accept] [--grab OUT.png]
//                 [--save OUT.qvf]
//   dialogpreview multi-page|switch-form FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]
//   dialogpreview data-pane FORM.qvf [--grab OUT.png]
//   dialogpreview csv-editor FILE.csv [--grab OUT.png]
//   dialogpreview sub-cross-csv FORM.qvf [--accept] [--grab OUT.png]  (previews the form's test CSV)
//   dialogpreview ladder-groups FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]
//   dialogpreview spec-report FORM.qvf [--grab OUT.png]
//
// With --grab the dialog is shown and grabbed at its own size; nothing waits
// for a user (the image dialogs first select their first file, so the
// preview draws it). Without it the dialog runs modally. --save writes the
// form after the image list's OK (with --grab, after the grab the dialog is
// accepted as it is). --accept presses OK at once and prints what OK hands
// back, one value a line; the paper and settings dialogs write nothing to
// the form.

#include "engine/edit/datasettings.h"
#include "engine/edit/exceltemplatesettings.h"
#include "engine/edit/papersettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "output/print/printersystem.h"
#include "platform/qttranslations.h"
#include "platform/rds.h"
#include "ui/common/messageasker.h"
#include "engine/edit/csvdataedit.h"
#include "engine/edit/dropbinding.h"
#include "ui/data/addcsvdialogs.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/districonnect.h"
#include "ui/data/csvremakedialog.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/mappingstore.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/distributedialog.h"
#include "ui/data/mappingform.h"
#include "ui/data/dbaccessdialog.h"
#include "ui/data/smalldatadialogs.h"
#include "ui/excel/exceldialogs.h"
#include "ui/excel/settingsdialogs.h"
#include "ui/image/imagedialogs.h"
#include "ui/print/operationdialog.h"
#include "ui/print/paperdialog.h"
#include "ui/print/sourcedialog.h"
#include "ui/print/specreportdialog.h"
#include "ui/run/controlformdialogs.h"
#include "ui/run/grheaddialog.h"
#include "engine/edit/layoutsettings.h"
#include "ui/run/ladderareadialog.h"
#include "ui/run/stickerdialogs.h"
#include "ui/table/crosscsvdialog.h"
#include "engine/data/testdatafiles.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// What the command line asks for. An empty save or grab means that the option was not given. main
// makes form absolute before a dialog function sees it, and lets only 0 or 1 through as mode.
struct Options {
    QString form;
    QString save;
    QString grab;
    int mode = 0;
    bool accept = false;
};

// Returns 2 so that callers can write "return usage();" and a wrong command line ends with another
// exit code than the 1 of a failed open or write.
int usage()
{
    std::fprintf(stderr,
                 "usage: dialogpreview image-list FORM.qvf [--save OUT.qvf] [--grab OUT.png]\n"
                 "       dialogpreview image-file FORM.qvf --mode 0|1 [--grab OUT.png]\n"
                 "       dialogpreview paper|op-settings|source-out FORM.qvf [--accept] [--grab OUT.png]\n"
                 "       dialogpreview db-access|csv-remake|sort-keys|add-csv-type|add-csv-select|\n"
                 "                     read-options|char-code|one-value|rename FORM.qvf [--accept] [--grab OUT.png]\n"
                 "       dialogpreview sticker-type|display-area|ladder-area FORM.qvf [--accept] [--grab OUT.png]\n"
                 "       dialogpreview file-output|excel-options|paste-cell-size FORM.qvf [--accept] [--grab OUT.png]\n"
                 "       dialogpreview excel-template FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]\n"
                 "       dialogpreview distribute|db-distribute|data-objects FORM.qvf [--accept]\n"
                 "                     [--grab OUT.png] [--save OUT.qvf]\n"
                 "       dialogpreview multi-page|switch-form FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]\n"
                 "       dialogpreview data-pane FORM.qvf [--grab OUT.png]\n"
                 "       dialogpreview csv-editor FILE.csv [--grab OUT.png]\n"
                 "       dialogpreview sub-cross-csv FORM.qvf [--accept] [--grab OUT.png]\n"
                 "       dialogpreview ladder-groups FORM.qvf [--accept] [--save OUT.qvf] [--grab OUT.png]\n"
                 "       dialogpreview spec-report FORM.qvf [--grab OUT.png]\n");
    return 2;
}

// Shows the widget, lets it settle and writes it as PNG whatever the suffix of the path. The
// widget stays shown, so a caller can still accept the dialog afterwards. fitContents first brings
// it to the size its contents ask for.
bool grabTo(QWidget &dialog, const QString &path, bool fitContents = false)
{
    dialog.show();
    if (fitContents)
        dialog.adjustSize();
    // No event loop runs on this path, so the pending layout and paint events have to be handled
    // here before the picture is taken.
    QApplication::processEvents();
    if (!dialog.grab().toImage().save(path, "PNG")) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int imageList(CShowCtrl &engine, const Options &o)
{
    CImageListDlg dialog(nullptr, engine);
    bool accepted = false;
    if (!o.grab.isEmpty()) {
        // An empty list is left alone, since it has no first item to make current.
        if (QTreeWidget *files = dialog.FileList(); files->topLevelItemCount() > 0)
            files->setCurrentItem(files->topLevelItem(0));
        if (!grabTo(dialog, o.grab))
            return 1;
        // A grab alone ends without OK. With --save the dialog is accepted directly, without
        // exec(), and result() then tells whether the accept went through.
        if (!o.save.isEmpty()) {
            dialog.accept();
            accepted = dialog.result() == QDialog::Accepted;
        }
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Images that could not be loaded are only reported; they don't change the exit code.
    for (const QString &name : dialog.failedFiles())
        std::fprintf(stderr, "dialogpreview: image not loaded: %s\n", qPrintable(name));
    // The form is written only after OK. Cancel writes no file and still ends with 0.
    if (accepted && !o.save.isEmpty() && !engine.WriteFormFile(o.save)) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
        return 1;
    }
    return 0;
}

int imageFile(CShowCtrl &engine, const Options &o)
{
    CImageFileSelDlg dialog(nullptr, engine, o.mode);
    if (!o.grab.isEmpty()) {
        if (dialog.List()->count() > 0)
            dialog.List()->setCurrentRow(0);
        return grabTo(dialog, o.grab) ? 0 : 1;
    }
    // Mode 0 hands back a file name and mode 1 an id. Cancel prints nothing and ends with 0 too.
    if (dialog.exec() == QDialog::Accepted)
        std::printf("%s\n", qPrintable(o.mode == 0 ? dialog.FileName() : dialog.Id()));
    return 0;
}

// Gives "-1" for a colour that is not set and otherwise plain hexadecimal without a prefix or
// leading zeros, so 255 becomes "ff".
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

// Runs a dialog that hands values back: grabbed, accepted at once, or
// modally; `report` prints what OK gave.
int runForValues(QDialog &dialog, const Options &o, const std::function<void(QTextStream &)> &report)
{
    // A grab comes before everything else: with --accept given too, the dialog is still not
    // accepted and nothing is reported.
    if (!o.grab.isEmpty())
        return grabTo(dialog, o.grab, true) ? 0 : 1;
    // The timer fires only once the event loop inside exec() runs. Calling accept() here directly
    // would come too early, as exec() starts the dialog anew and would then wait. With the dialog
    // as context, the call is dropped if the dialog is gone.
    if (o.accept)
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    // Cancel counts as a normal end here, with 0 and no output, while runMapping and
    // formListDialog end with 1.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    QTextStream out(stdout);
    // Dialogs with nothing to print pass an empty function, and calling that would throw.
    if (report)
        report(out);
    return 0;
}

int paper(CShowCtrl &engine, const Options &o)
{
    // The report captures the dialog by reference, which holds because runForValues calls it
    // before returning, while the dialog still lives on this stack frame.
    printdialogs::CPaperSizeDlg dialog(engine.m_doc);
    return runForValues(dialog, o, [&dialog](QTextStream &out) { printPaper(out, dialog.outcome().values); });
}

int operationSettings(CShowCtrl &engine, const Options &o)
{
    // result() in the report is the dialog's own and gives the OperationValues, not the QDialog
    // code. That is why runForValues goes by what exec() returns.
    printdialogs::CPrintIdDlg dialog(ReadOperationValues(engine.m_doc), SystemPrinters());
    return runForValues(dialog, o, [&dialog](QTextStream &out) { printOperation(out, dialog.result()); });
}

int sourceOut(CShowCtrl &engine, const Options &o)
{
    printdialogs::CSourceOutDlg dialog(engine);
    return runForValues(dialog, o, {});
}

// "仕様印刷": a preview starts no report program.
int specReport(CShowCtrl &engine, const Options &o)
{
    struct NoStart : specreport::Starter {
        // Answers true as if the program had started, so the dialog carries on as after a real
        // start. The object is declared before the dialog and so outlives it.
        bool start(const specreport::Launch &) override { return true; }
    } none;
    printdialogs::CSpecReport dialog(engine.m_doc, QDir::tempPath(),
                                     engine.RunState().selectionExpression, none);
    return runForValues(dialog, o, {});
}

// The data dialogs: each filled from the form as the designer fills it;
// --accept prints what OK hands back (the form is not written).
int dbAccess(CShowCtrl &engine, const Options &o)
{
    const DatabaseValues v = ReadDatabaseValues(engine.m_doc);
    CDBDlg dialog(engine);
    dialog.SetConnectString(v.connect);
    dialog.SetSql(v.sql);
    dialog.SetWhere(v.where);
    for (const QString &name : v.fields)
        dialog.AddFieldName(name);
    // Comes last, once the connection, the statement, the condition and the field names are all
    // set.
    dialog.Open();
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        // The connection text is printed only after its password is taken out.
        out << "connect=" << StripConnectionPassword(dialog.GetConnectString())
            << "\nsql=" << dialog.GetSql() << "\nwhere=" << dialog.GetWhere()
            << "\nfields=" << dialog.GetFieldNames().join(u',') << "\n";
    });
}

int csvRemake(CShowCtrl &engine, const Options &o)
{
    // The dialog doesn't see the document, so what it must know of the form is worked out here:
    // whether the sheet type is 1, whether a first break column is set (-1 stands for none) and
    // whether there are added CSV files.
    const FormDocument &doc = engine.m_doc;
    CCsvDataRemake dialog(ReadCsvRemakeValues(doc), doc.layout.m_nSheetType == 1,
                          doc.data.m_nDistBreak[0] != -1, doc.data.m_nAddCsvCount > 0);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const CsvRemakeValues v = dialog.GetSettings();
        QStringList keys;
        // The keys are printed in their order with commas between them: 3 and 1 give "sort=3,1",
        // and no keys give "sort=" with nothing behind it.
        for (int k : v.sortKeys)
            keys << QString::number(k);
        out << "selection=" << v.selection << "\nprintCount=" << v.printCountColumn
            << "\nsort=" << keys.join(u',') << "\nmode=" << v.mode << "\nstart=" << v.start
            << "\nend=" << v.end << "\nmaximum=" << v.maximum
            << "\nbreaks=" << csvremake::BreakColumnsText(v.breaks) << "\n";
    });
}

int sortKeys(CShowCtrl &engine, const Options &o)
{
    CSortInfo dialog;
    dialog.SetKeys(engine.m_doc.data.m_nDistTriples);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        QStringList keys;
        for (int k : dialog.GetKeys())
            keys << QString::number(k);
        out << "sort=" << keys.join(u',') << "\n";
    });
}

int addCsvType(CShowCtrl &engine, const Options &o)
{
    CAddCsvTypeDlg dialog(CurrentAddCsvType(engine.m_doc));
    return runForValues(dialog, o, [&dialog](QTextStream &out) { out << "type=" << dialog.GetValue() << "\n"; });
}

int addCsvSelect(CShowCtrl &, const Options &o)
{
    CAddCsvSelectDlg dialog;
    // Takes fixed slots instead of the form's own, so the preview looks the same for each form.
    // The engine parameter is there only because the functions in main's table share one
    // signature.
    dialog.SetSlots({2, 3, 4, 5}, 2, QString());
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        QString name;
        // A statement of its own, because the call also fills name, which has to be done before
        // the line below prints it.
        const int number = dialog.GetSelection(&name);
        out << "number=" << number << "\nname=" << name << "\n";
    });
}

int readOptions(CShowCtrl &engine, const Options &o)
{
    CDataReadOptionDlg dialog;
    dialog.SetOptions(ReadDataReadOptions(engine.m_doc));
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const DataReadOptionValues v = dialog.GetOptions();
        out << "@CsvTrim=" << v.csvTrim << "\n@DbTrim=" << v.dbTrim
            << "\n@DoubleQut=" << v.doubleQuote << "\n@SkipSace=" << v.skipSpace << "\n";
    });
}

int charCode(CShowCtrl &engine, const Options &o)
{
    CReadMojiCodeDlg dialog;
    dialog.SetCode(engine.m_doc.options.m_nTextDataType);
    return runForValues(dialog, o, [&dialog](QTextStream &out) { out << "@TxDataType=" << dialog.GetCode() << "\n"; });
}

int oneValue(CShowCtrl &engine, const Options &o)
{
    CGeneralDlg dialog;
    // The general dialog is set up for a single value here: the count 1, one prompt and a list
    // with the current number of skipped lines.
    dialog.SetValues(1, QStringLiteral("設定するスキップ行数"),
                     {QString::number(engine.m_doc.data.m_nDistSkipLines)});
    // value(0) gives an empty text for an empty list, where at(0) would be out of range.
    return runForValues(dialog, o, [&dialog](QTextStream &out) { out << "value=" << dialog.GetValues().value(0) << "\n"; });
}

int renameForm(CShowCtrl &, const Options &o)
{
    CFileHenkouDlg dialog;
    // Only the last suffix is dropped, so "a.b.qvf" gives "a.b". The new name is just printed; no
    // file is renamed here.
    const QString name = QFileInfo(o.form).completeBaseName();
    dialog.SetNames(QStringLiteral("ファイル名の変更"), name, name);
    return runForValues(dialog, o, [&dialog](QTextStream &out) { out << "name=" << dialog.GetNewName() << "\n"; });
}

// The sticker and ladder dialogs open as the designer opens them with the
// page margins hidden: no view shifts, the single-sticker defaults at
// -500, -500 with the paper's size, the limits from the paper's size.
int stickerType(CShowCtrl &engine, const Options &o)
{
    // Width and height change places when the orientation is 1, and both are passed on times ten:
    // a stored 210 by 297 goes in as 2100 and 2970 upright, and as 2970 and 2100 in landscape.
    const PaperSettings &paper = engine.m_doc.paper;
    const bool landscape = paper.m_nOrientation == 1;
    rundialogs::CSeelTypePropDlg dialog;
    // Set before LoadSettings, so that the defaults are in place when the form's layout is read.
    dialog.logic().SetSingleStickerDefaults(
        -500, -500, (landscape ? paper.m_nPaperHeight : paper.m_nPaperWidth) * 10,
        (landscape ? paper.m_nPaperWidth : paper.m_nPaperHeight) * 10);
    dialog.LoadSettings(engine.m_doc.layout, 0, 0);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const auto s = dialog.GetSettings();
        out << "columns=" << s.columns << "\nrows=" << s.rows << "\nhstart=" << s.hstart
            << "\nvstart=" << s.vstart << "\nwidth=" << s.width << "\nheight=" << s.height
            << "\norder=" << s.order << "\n";
    });
}

int displayArea(CShowCtrl &engine, const Options &o)
{
    rundialogs::CPrintSizeDlg dialog(engine.m_doc.paper, engine.m_doc.layout);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const auto a = dialog.GetSettings();
        out << "left=" << a.left << "\ntop=" << a.top << "\nheight=" << a.height
            << "\nwidth=" << a.width << "\nshape=" << a.shape << "\ncorner=" << a.corner << "\n";
    });
}

int ladderArea(CShowCtrl &engine, const Options &o)
{
    const PaperSettings &paper = engine.m_doc.paper;
    const bool landscape = paper.m_nOrientation == 1;
    rundialogs::CLadderTypePropDlg dialog(false);
    dialog.LoadSettings(engine.m_doc.layout, 0, 0);
    // The same swap and factor of ten as for the stickers, but given as limits and only after the
    // settings are loaded.
    dialog.SetLimits((landscape ? paper.m_nPaperHeight : paper.m_nPaperWidth) * 10,
                     (landscape ? paper.m_nPaperWidth : paper.m_nPaperHeight) * 10);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const auto a = dialog.GetSettings();
        out << "values=";
        for (size_t i = 0; i < a.values.size(); ++i)
            out << (i ? "," : "") << a.values[i];
        out << "\nfill=" << colourText(a.colour) << "\nstripe=" << a.stripe
            << "\nstripeStart=" << a.stripeStart << "\n";
    });
}

// Gathers the few facts about the form that the output dialog needs, so that it gets plain values
// instead of the document. Any control form type other than 0 gives the flag value 4.
exceldialogs::CnvInfoForm cnvInfoFormOf(const FormDocument &doc)
{
    exceldialogs::CnvInfoForm f;
    f.layoutMode = doc.layout.m_nSheetType;
    f.flags = doc.control.m_nCtrlFormType != 0 ? 4 : 0;
    f.hasTable = doc.m_bHasTable != 0;
    f.tableHeaderCr = doc.layout.m_bTblHedCr;
    return f;
}

void printConv(QTextStream &out, const EXCELCONVINFO &c)
{
    // The sheet password is never printed: only whether one is set.
    out << "cellMinWidth=" << c.nCellMinWidth << "\ncellMinHeight=" << c.nCellMinHeight
        << "\ncellStdWidth=" << c.nCellStdWidth << "\ncellStdHeight=" << c.nCellStdHeight
        << "\nsheetMode=" << c.nSheetMode << "\nformKind=" << c.nFormKind
        << "\nnumberMode=" << c.nNumberMode << "\nheader=" << c.szHeaderLeft << '|'
        << c.szHeaderCenter << '|' << c.szHeaderRight << "\nfooter=" << c.szFooterLeft << '|'
        << c.szFooterCenter << '|' << c.szFooterRight << "\nlockPassword="
        << (c.szLockPassword.isEmpty() ? 0 : 1) << "\nlockTags=" << c.szLockTags
        << "\ncellNameTags=" << c.szCellNameTags << "\n";
}

int fileOutput(CShowCtrl &engine, const Options &o)
{
    const EXCELCONVINFO conv = ExcelConvInfoOf(engine.m_doc.output);
    CExcelCnvInfoDlg dialog(conv, conv.nExcelOutput, HtmlConvInfoOf(engine.m_doc.output),
                            engine.m_doc.options.m_bCsvOut, cnvInfoFormOf(engine.m_doc));
    // The candidates are public members and not constructor arguments, so they have to be filled
    // before runForValues shows the dialog. CExcelOptionDlg gets the same two lists through its
    // constructor.
    dialog.lockCandidates = exceldialogs::OptionLogic::LockCandidatesOf(engine.m_doc);
    dialog.cellNameCandidates = exceldialogs::OptionLogic::CellNameCandidatesOf(engine.m_doc);
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        // The switch and the CSV mode are handed back apart from the conversion record, just as
        // they were passed in, so all three have to be read to get the full result.
        printConv(out, dialog.logic().resultConv());
        out << "excelOutput=" << dialog.logic().resultSwitch()
            << "\ncsvMode=" << dialog.logic().resultCsvMode() << "\n";
    });
}

int excelOptions(CShowCtrl &engine, const Options &o)
{
    CExcelOptionDlg dialog(ExcelConvInfoOf(engine.m_doc.output),
                           exceldialogs::OptionLogic::LockCandidatesOf(engine.m_doc),
                           exceldialogs::OptionLogic::CellNameCandidatesOf(engine.m_doc));
    return runForValues(dialog, o, [&dialog](QTextStream &out) { printConv(out, dialog.settings()); });
}

int pasteCellSize(CShowCtrl &, const Options &o)
{
    // Uses nothing of the form, yet a form must be given: main opens it before it calls any
    // function of its table.
    CExcelPastIni dialog;
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        out << "width=" << dialog.width() << "\nheight=" << dialog.height() << "\n";
    });
}

int excelTemplate(CShowCtrl &engine, const Options &o)
{
    CExcelTempDlg dialog(ReadExcelTemplateValues(engine.m_doc), engine.m_doc.header.m_strFormPath);
    // The grab returns before OK, so --save has no effect together with --grab here, unlike in
    // runMapping.
    if (!o.grab.isEmpty())
        return grabTo(dialog, o.grab, true) ? 0 : 1;
    if (o.accept)
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The values go into the document in memory whether or not --save is given, and the return
    // value tells if anything differs. With --save the file is written even when changed is 0.
    const bool changed = StoreExcelTemplateValues(engine.m_doc, dialog.values());
    std::printf("changed=%d\n", changed ? 1 : 0);
    if (!o.save.isEmpty() && !engine.WriteFormFile(o.save)) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
        return 1;
    }
    return 0;
}

// The mapping dialogs, set up as the designer sets them up; after OK each
// value handed back is printed, and --save writes the form with them
// stored. Cancel ends with 1.
int runMapping(QDialog &dialog, CShowCtrl &engine, const Options &o,
               const std::function<void(QTextStream &)> &report,
               const std::function<void()> &store)
{
    // A grab takes the place of the modal run. Alone it ends with 0 and leaves the dialog
    // unaccepted; with --save or --accept as well, the dialog is accepted after the picture and
    // goes on like a modal one.
    if (!o.grab.isEmpty()) {
        dialog.show();
        QApplication::processEvents();
        if (!dialog.grab().toImage().save(o.grab, "PNG")) {
            std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.grab));
            return 1;
        }
        if (o.save.isEmpty() && !o.accept)
            return 0;
        dialog.accept();
    } else {
        if (o.accept)
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
        // The return value is not needed, because the modal path and the grab path both go by
        // result() below.
        dialog.exec();
    }
    // Through the QDialog reference this is the plain dialog code, even where a derived dialog has
    // a result() of its own.
    if (dialog.result() != QDialog::Accepted)
        return 1;
    QTextStream out(stdout);
    // Printed and flushed before anything is stored, so the output shows what the dialog handed
    // back even if writing the file then fails.
    report(out);
    out.flush();
    if (!o.save.isEmpty()) {
        // The values are stored only when a file will be written, since the document in memory is
        // dropped when the program ends.
        store();
        if (!engine.WriteFormFile(o.save)) {
            std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
            return 1;
        }
    }
    return 0;
}

int distribute(CShowCtrl &engine, const Options &o)
{
    FormDocument &doc = engine.m_doc;
    DistributeValues values = ReadDistributeValues(doc);
    const mapping::MappingForm form = mapping::MappingForm::FromDocument(doc);
    // The second argument tells whether the test data starts with skipped lines; the titles then
    // go to the dialog as one text with a line each.
    const QStringList titles = mapping::ReadTestDataTitles(
        form.testDataPath, doc.data.m_nDistSkipLines > 0, doc.options.m_nTextDataType);
    // When the engine reports a data break, the dialog is locked and shows four times -1 instead
    // of the form's break columns. The real ones are kept in stored, because the save would
    // otherwise overwrite them with -1.
    const int locked = engine.HasDataBreak(1);
    const std::array<int, 4> stored = values.breaks;
    if (locked)
        values.breaks = {-1, -1, -1, -1};
    CDistribute dialog;
    dialog.SetData(values, titles.join(QStringLiteral("\r\n")), form, locked);
    return runMapping(
        dialog, engine, o,
        [&dialog](QTextStream &out) {
            // These are the dialog's values, so a locked dialog prints -1 for the breaks and not
            // the stored columns. The tag lines are joined with "|" to stay on one output line, in
            // a copy, because replace() changes the text it is called on.
            const DistributeValues v = dialog.GetData();
            out << "breaks=" << mapping::ColumnsText(v.breaks)
                << "\nshifts=" << mapping::ColumnsText(v.shifts) << "\nskip=" << v.skipCount
                << "\ntitle=" << v.titleFlag << "\ntagData=" << v.tagData
                << "\ntagColumn=" << v.tagColumn << "\ndataColumn=" << v.dataColumn
                << "\ntags=" << QString(v.tagColumnText).replace(QStringLiteral("\r\n"), QStringLiteral("|"))
                << "\ntopForm=" << v.topForm << "\nspool=" << v.spool
                << "\nprintCount=" << v.printCountColumn << "\n";
        },
        [&] {
            // Read again from the dialog, because the report kept no copy; a locked dialog gets
            // the form's own breaks back before they are applied.
            DistributeValues v = dialog.GetData();
            if (locked)
                v.breaks = stored;
            ApplyDistributeValues(engine.Editor(), doc, v);
        });
}

int dbDistribute(CShowCtrl &engine, const Options &o)
{
    FormDocument &doc = engine.m_doc;
    // Not const: after OK the references and set fields are written back into this record, while
    // the field names stay as they were read.
    DbMappingLists lists = ReadDbMapping(doc);
    const int locked = engine.HasDataBreak(2);
    CDbDistribute dialog;
    dialog.SetData(lists.fieldNames, lists.references, lists.setFields,
                   locked ? std::array<int, 4>{-1, -1, -1, -1} : doc.data.m_nDbBreak,
                   doc.data.m_nDbSlide, mapping::MappingForm::FromDocument(doc), locked);
    return runMapping(
        dialog, engine, o,
        [&dialog](QTextStream &out) {
            const mapping::CDbDistributeLogic &l = dialog.logic();
            out << "fields=" << l.FieldNames().join(u',') << "\nreferences="
                << l.References().join(u',') << "\nset=" << l.SetFields().join(u',')
                << "\nbreaks=" << mapping::ColumnsText(l.Breaks())
                << "\nshifts=" << mapping::ColumnsText(l.Shifts()) << "\n";
        },
        [&] {
            lists.references = dialog.logic().References();
            lists.setFields = dialog.logic().SetFields();
            // A locked dialog holds only -1 for its breaks, so the document's own are passed back
            // unchanged. The shifts are taken from the dialog in both cases.
            ApplyDbMapping(engine.Editor(), doc, lists,
                           locked ? doc.data.m_nDbBreak : dialog.logic().Breaks(),
                           dialog.logic().Shifts());
        });
}

int dataObjects(CShowCtrl &engine, const Options &o)
{
    FormDocument &doc = engine.m_doc;
    CDataObjDlg dialog;
    dialog.SetObjects(doc);
    return runMapping(
        dialog, engine, o,
        [&dialog](QTextStream &out) {
            const mapping::CDataObjLogic &l = dialog.logic();
            QStringList tags;
            // Each object is printed as tag and table link, for example "T1:2", and each rename
            // below as old and new tag, "T1->T2".
            for (const DataObjectEdit &e : l.Objects())
                tags << e.tag + u':' + QString::number(e.tableLink);
            QStringList renames;
            for (const DataObjectRename &r : l.Renames())
                renames << r.oldTag + QStringLiteral("->") + r.newTag;
            out << "modified=" << (l.Modified() ? 1 : 0) << "\nobjects=" << tags.join(u',')
                << "\ndeleted=" << l.GetDeletedTags().join(u',')
                << "\nrenames=" << renames.join(u',') << "\n";
        },
        [&] {
            const mapping::CDataObjLogic &l = dialog.logic();
            // Deleted tags and renames go along with the objects, because the final list alone
            // can't show whether a missing tag was deleted or renamed. Without a change nothing is
            // applied, but runMapping still writes the file.
            if (l.Modified())
                ApplyDataObjects(engine.Editor(), doc, l.Objects(), l.GetDeletedTags(), l.Renames());
        });
}

// The two control-form dialogs list the forms beside the form; OK writes
// into the form (exit 1 on Cancel).
template <typename Dialog, typename Print>
int formListDialog(CShowCtrl &engine, const Options &o, Print print)
{
    // Dialog is given by the caller and Print is deduced from its lambda. The folder comes from
    // the form's path, and the dialog starts from the form's control settings.
    Dialog dialog(engine.m_doc.control, QFileInfo(o.form).absolutePath());
    if (!o.grab.isEmpty())
        return grabTo(dialog, o.grab, true) ? 0 : 1;
    if (o.accept)
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    // Applied even without --save, because "changed" comes from this call. Only the document in
    // memory is touched until WriteFormFile.
    const bool changed = dialog.ApplyToEngine(engine.m_doc.control);
    QTextStream out(stdout);
    // The dialog's own result(), which gives the values and not the QDialog code, so the decision
    // above goes by exec().
    print(out, dialog.result());
    out << "changed=" << (changed ? 1 : 0) << "\n";
    out.flush();
    if (!o.save.isEmpty() && !engine.WriteFormFile(o.save)) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
        return 1;
    }
    return 0;
}

void printForms(QTextStream &out, const std::vector<CTRLFORM> &forms)
{
    // One line for each form, so the number of "form=" lines is the number of forms; an empty list
    // prints nothing.
    for (const CTRLFORM &f : forms)
        out << "form=" << f.kind << ',' << f.data << ',' << f.formFile << "\n";
}

int multiPage(CShowCtrl &engine, const Options &o)
{
    return formListDialog<rundialogs::CMultiPageFormDlg>(
        engine, o, [](QTextStream &out, const MultiPageValues &v) {
            out << "spoolType=" << v.spoolType << "\nskipFirstLine=" << v.skipFirstLine
                << "\nserialPages=" << v.serialPages << "\nbreakColumn=" << v.breakColumn
                << "\nmultiRow=" << v.multiRow << "\n";
            printForms(out, v.forms);
        });
}

int switchForm(CShowCtrl &engine, const Options &o)
{
    return formListDialog<rundialogs::CSwitchFormDlg>(
        engine, o, [](QTextStream &out, const SwitchFormValues &v) {
            out << "spoolType=" << v.spoolType << "\nskipFirstLine=" << v.skipFirstLine
                << "\nformColumn=" << v.formColumn << "\ndefaultForm=" << v.defaultForm
                << "\nserialPages=" << v.serialPages << "\nstopAtChange=" << v.stopAtChange
                << "\n";
            printForms(out, v.forms);
        });
}

// The data-link pane docked beside a drop area that prints each drop: its
// kind, its columns and the row-0 text of the first column.
class DropArea : public QLabel
{
public:
    DropArea() : QLabel(QStringLiteral("ここへドロップ"))
    {
        // Without this Qt sends the label no drag or drop events at all.
        setAcceptDrops(true);
        setAlignment(Qt::AlignCenter);
        setMinimumSize(400, 200);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // A drag has to be accepted when it enters, or no drop event follows. Data of any other
        // format is therefore turned away here already.
        if (event->mimeData()->hasFormat(QString::fromLatin1(datalink::kDragMimeType)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QMimeData *mime = event->mimeData();
        int kind = 0;
        std::vector<int> columns;
        QString error;
        // The dragged text carries the kind and the columns. When it can't be parsed, the reason
        // is printed and the drop returns without accepting the action.
        if (!DropBinding::ParseColumnDrag(
                QString::fromUtf8(mime->data(QString::fromLatin1(datalink::kDragMimeType))), &kind,
                &columns, &error)) {
            std::printf("drop refused: %s\n", qPrintable(error));
            return;
        }
        QStringList numbers;
        for (int c : columns)
            numbers << QString::number(c);
        std::printf("drop kind=%d columns=%s row0=%s\n", kind, qPrintable(numbers.join(u',')),
                    qPrintable(mime->text()));
        // The event loop keeps running after a drop, so without the flush a piped output would
        // hold the line back, possibly until the program ends.
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

int dataPane(CShowCtrl &engine, const Options &o)
{
    // Has to come before the first SetLinkData, which takes its content from the engine.
    engine.LoadTestDataForDesign(o.form);
    QMainWindow window;
    window.resize(900, 400);
    // The window takes over the central widget, and the dock and the pane hang below it as
    // children, so everything created with new here goes away with the window.
    window.setCentralWidget(new DropArea);
    auto *dock = new QDockWidget(QStringLiteral("ＣＳＶデータつなぎ情報"), &window);
    auto *pane = new datalink::CDistriConnect(dock);
    dock->setWidget(pane);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Lets the pane know when the user moves the dock to another side of the window.
    QObject::connect(dock, &QDockWidget::dockLocationChanged, pane,
                     &datalink::CDistriConnect::SetDockArea);
    pane->hooks.statusText = [](const QString &text) { std::printf("%s\n", qPrintable(text)); };
    pane->hooks.selectTag = [](const QString &tag) { std::printf("tag %s\n", qPrintable(tag)); };
    pane->hooks.editInCsvEditor = [&window](const QString &path) {
        CCsvEditDlg editor(&window);
        editor.SetSource(8, false, path, {});
        editor.exec();
    };
    // Three steps in a fixed order: the new count goes into the form, the test data is read again
    // with it, and the pane gets fresh link data. Without the last two the pane would go on
    // showing the rows read under the old count.
    pane->hooks.setSkipRows = [&](int rows) {
        SetCsvSkipRows(engine.Editor(), engine.m_doc, rows);
        engine.LoadTestDataForDesign(o.form);
        pane->SetLinkData(datalink::LinkSourceFromEngine(engine));
    };
    // The hooks are set before this first fill, so any call the pane makes while filling already
    // reaches them.
    pane->SetLinkData(datalink::LinkSourceFromEngine(engine));
    if (!o.grab.isEmpty())
        return grabTo(window, o.grab) ? 0 : 1;
    window.show();
    // The window is not modal, so the application's own loop runs until it is closed, and the exit
    // code is that of the loop.
    return QApplication::exec();
}

// Takes a path instead of an engine, as a CSV needs no form; this is why main calls it apart from
// the table. Cancel ends with 1.
int csvEditor(const QString &path, const Options &o)
{
    CCsvEditDlg editor;
    editor.SetSource(8, false, path, {});
    if (!o.grab.isEmpty())
        return grabTo(editor, o.grab) ? 0 : 1;
    return editor.exec() == QDialog::Accepted ? 0 : 1;
}

// The sub cross table's CSV choice, previewing the form's own test CSV.
int subCrossCsv(CShowCtrl &engine, const Options &o)
{
    CSelectClossCsvDlg dialog(nullptr, engine.m_doc.header.m_strFormPath);
    // Gives an empty path when the form has no test CSV; the dialog then opens without a preview.
    const QString csv = TestDataFiles::ForForm(o.form).existingMain();
    if (!csv.isEmpty())
        dialog.LoadFile(csv);
    // As the dialog's tests show, accept() copies the loaded CSV into the TestData folder beside
    // the form. OK here thus writes to disk, although the form itself stays as it is.
    return runForValues(dialog, o, [&dialog](QTextStream &out) {
        const crosscsv::CrossCsvSelection &l = dialog.Logic();
        out << "detail=" << l.detailRow << "\ntitle=" << l.titleRow << "\nitems=" << l.dataItems
            << "\nfixed=" << l.fixedColumns << "\n";
    });
}

// The ladder group dialog; OK with a change is applied as the designer does
// and printed group by group (exit 1 on Cancel). The grab shows group 1.
int ladderGroups(CShowCtrl &engine, const Options &o)
{
    // Used twice, for loading the groups and for applying them, so that both work from the same
    // answer.
    const bool dataBreak = engine.HasDataBreak(0) == 1;
    rundialogs::CGrHeadPropDlg dialog;
    dialog.LoadGroups(engine.m_doc, dataBreak);
    if (!o.grab.isEmpty()) {
        dialog.SelectGroup(0);
        return grabTo(dialog, o.grab) ? 0 : 1;
    }
    if (o.accept)
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    const rundialogs::GrHeadState &state = dialog.state();
    // ApplyLadderGroups is called only when the dialog reports a change, so applied stays 0
    // without one. changed=1 with applied=0 means that the change was not taken over.
    const bool applied = state.changed()
                         && layoutsettings::ApplyLadderGroups(engine.Editor(), engine.m_doc,
                                                              state.Groups(), state.changeKind(),
                                                              state.changeIndex(), dataBreak);
    QTextStream out(stdout);
    out << "changed=" << (state.changed() ? 1 : 0) << "\nkind=" << state.changeKind()
        << "\nindex=" << state.changeIndex() << "\napplied=" << (applied ? 1 : 0) << "\n";
    // Printed from the document after applying, not from the dialog, so the lines show what --save
    // is about to write.
    for (const auto &group : engine.m_doc.layout.m_ladderGroups) {
        QStringList tags;
        // Bounded by the constant as well as by the stored count, so that a count larger than the
        // array can't lead past its end.
        for (int t = 0; t < group->m_nBreakTagCount && t < CRaderGroup::kMaxBreakTags; ++t)
            tags << group->m_strBreakTags[size_t(t)];
        out << "group=" << group->m_nHeaderHeight << ',' << group->m_nFooterHeight << ','
            << group->m_bPageBreak << ',' << group->m_bHeaderEachPage << ','
            << group->m_bFooterFirst << ',' << tags.join(u'|') << "\n";
    }
    out.flush();
    if (!o.save.isEmpty() && !engine.WriteFormFile(o.save)) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
        return 1;
    }
    return 0;
}

} // namespace

// Checks the whole command line before the application object is made, so a wrong call ends
// without touching the GUI. After that come the translations, the message handlers and the form,
// in this order, and last the chosen function, whose return value is the exit code.
int main(int argc, char **argv)
{
    QStringList args;
    // The arguments are in the local encoding and are decoded here by hand, since no application
    // object exists yet to do it.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 3)
        return usage();
    // Each name leads to a function with the same signature. A new dialog needs an entry here and
    // a line in usage(), which is not built from this table.
    const std::map<QString, std::function<int(CShowCtrl &, const Options &)>> dialogs{
        {QStringLiteral("image-list"), imageList},
        {QStringLiteral("image-file"), imageFile},
        {QStringLiteral("paper"), paper},
        {QStringLiteral("op-settings"), operationSettings},
        {QStringLiteral("source-out"), sourceOut},
        {QStringLiteral("db-access"), dbAccess},
        {QStringLiteral("csv-remake"), csvRemake},
        {QStringLiteral("sort-keys"), sortKeys},
        {QStringLiteral("add-csv-type"), addCsvType},
        {QStringLiteral("add-csv-select"), addCsvSelect},
        {QStringLiteral("read-options"), readOptions},
        {QStringLiteral("char-code"), charCode},
        {QStringLiteral("one-value"), oneValue},
        {QStringLiteral("rename"), renameForm},
        {QStringLiteral("sticker-type"), stickerType},
        {QStringLiteral("display-area"), displayArea},
        {QStringLiteral("ladder-area"), ladderArea},
        {QStringLiteral("file-output"), fileOutput},
        {QStringLiteral("excel-options"), excelOptions},
        {QStringLiteral("paste-cell-size"), pasteCellSize},
        {QStringLiteral("excel-template"), excelTemplate},
        {QStringLiteral("distribute"), distribute},
        {QStringLiteral("db-distribute"), dbDistribute},
        {QStringLiteral("data-objects"), dataObjects},
        {QStringLiteral("multi-page"), multiPage},
        {QStringLiteral("switch-form"), switchForm},
        {QStringLiteral("data-pane"), dataPane},
        {QStringLiteral("sub-cross-csv"), subCrossCsv},
        {QStringLiteral("ladder-groups"), ladderGroups},
        {QStringLiteral("spec-report"), specReport},
    };
    const auto dialog = dialogs.find(args.at(1));
    // The one command that takes a CSV instead of a form and so is not in the table. For it the
    // iterator is end(), which must not be dereferenced; the early return further down sees to
    // that.
    const bool csvFile = args.at(1) == QStringLiteral("csv-editor");
    if (dialog == dialogs.end() && !csvFile)
        return usage();
    Options o;
    o.form = args.at(2);
    for (int i = 3; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // The only option without a value, so it is handled before the check that another argument
        // follows.
        if (a == QStringLiteral("--accept")) {
            o.accept = true;
            continue;
        }
        // Every other option takes a value, so one standing last, such as a bare --grab, is a
        // usage error.
        if (i + 1 >= args.size())
            return usage();
        if (a == QStringLiteral("--save")) {
            // The increment also steps over the value, so that the loop doesn't read it as an
            // option.
            o.save = args.at(++i);
        } else if (a == QStringLiteral("--grab")) {
            o.grab = args.at(++i);
        } else if (a == QStringLiteral("--mode")) {
            bool ok = false;
            o.mode = args.at(++i).toInt(&ok);
            if (!ok)
                return usage();
        } else {
            return usage();
        }
    }
    if (o.mode != 0 && o.mode != 1)
        return usage();
    QApplication app(argc, argv);
    platform::installQtTranslations(app);
    if (!o.grab.isEmpty() || o.accept) {
        // Nobody is there to read a message box: the messages go to stderr.
        uicommon::SetMessageAsker([](QWidget *, const QString &, const QString &text) {
            // Line breaks become blanks so that each message stays on one line of stderr.
            std::fprintf(stderr, "dialogpreview: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        });
        // Questions are answered Yes (OK goes on as the user asked).
        uicommon::SetQuestionAsker([](QWidget *, const QString &, const QString &text) {
            std::fprintf(stderr, "dialogpreview: %s -> yes\n", qPrintable(text));
            return true;
        });
    }
    // Made absolute once, so the engine, the test data lookup and the dialogs that look beside the
    // form all start from the same full path.
    o.form = QFileInfo(o.form).absoluteFilePath();
    // Leaves before an engine exists and before the end() iterator would be used.
    if (csvFile)
        return csvEditor(o.form, o);
    // Done before the engine opens the form, so that the object kinds are known when its objects
    // are read.
    RegisterObjectKinds();
    CShowCtrl engine;
    // The dialogs show a form as it stands: no macro check on opening.
    engine.SetHostRole({.checkMacrosOnOpen = false});
    // The file check comes first, so a missing path or a folder never reaches OpenForm; any answer
    // from that other than 1 counts as a failure.
    if (!QFileInfo(o.form).isFile() || engine.OpenForm(nullptr, o.form) != 1) {
        std::fprintf(stderr, "dialogpreview: cannot open the form %s\n", qPrintable(o.form));
        return 1;
    }
    return dialog->second(engine, o);
}
