// The Excel output dialog: the checks of OK in their order, the sheet modes a
// form allows, the dialog's own steps, and the workbook
// written from the output dialog of the control's toolbar.

#include "control/window/controldialogs.h"
#include "control/window/exceldialog.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/control/window/windowhost.h"
#include "ui/common/updownbuttons.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ExcelDialogValues valid()
{
    ExcelDialogValues v;
    v.from = 1;
    v.to = 3;
    v.minWidth = v.minHeight = v.stdWidth = v.stdHeight = 2;
    v.scaleX = v.scaleY = 100;
    return v;
}

EXCELRUNINFO record(int pages)
{
    EXCELRUNINFO r;
    r.szOutputFile = QStringLiteral("invoice.xlsx");
    r.nFirstPage = 1;
    r.nLastPage = pages;
    r.ConvInfo.nCellMinWidth = 20;
    r.ConvInfo.nCellMinHeight = 10;
    r.ConvInfo.nCellStdWidth = 50;
    r.ConvInfo.nCellStdHeight = 50;
    return r;
}

} // namespace

TEST(ExcelDialog, TheChecksOfOkInTheirOrder)
{
    const struct {
        void (*change)(ExcelDialogValues &);
        const char16_t *text;
    } rows[] = {
        {[](ExcelDialogValues &) {}, u""},
        {[](ExcelDialogValues &v) { v.to = 4; }, u"最大ページを超えています"},
        {[](ExcelDialogValues &v) { v.from = 4, v.to = 0; }, u"最大ページを超えています"},
        {[](ExcelDialogValues &v) { v.from = 3, v.to = 2; }, u"ページの指定が正しくありません"},
        {[](ExcelDialogValues &v) { v.from = 0; }, u"ページの指定が正しくありません"},
        {[](ExcelDialogValues &v) { v.minWidth = 0, v.scaleY = 0; },
         u"判定最小幅には正の整数を入力してください"},
        {[](ExcelDialogValues &v) { v.minHeight = -1; }, u"判定最小高さには正の整数を入力してください"},
        {[](ExcelDialogValues &v) { v.stdWidth = 0, v.stdHeight = 0; },
         u"セル標準幅には正の整数を入力してください"},
        {[](ExcelDialogValues &v) { v.stdHeight = 0; }, u"セル標準高さには正の整数を入力してください"},
        {[](ExcelDialogValues &v) { v.scaleX = 0; }, u"X軸拡大・縮小倍率には正の整数を入力してください"},
        {[](ExcelDialogValues &v) { v.scaleY = 0; }, u"Y軸拡大・縮小倍率には正の整数を入力してください"},
    };
    int n = 0;
    for (const auto &r : rows) {
        ExcelDialogValues v = valid();
        r.change(v);
        EXPECT_EQ(CheckExcelValues(v, 3), QString::fromUtf16(r.text)) << n++;
    }
    EXPECT_TRUE(CheckExcelFileName(QString(1000, u'a')).isEmpty());
    EXPECT_EQ(CheckExcelFileName(QString(1001, u'a')), QStringLiteral("ファイル名が長すぎます"));
}

TEST(ExcelDialog, SheetModesTheFormAllows)
{
    const struct {
        int layout, restriction;
        bool chart;
        int format, mode;
        bool list, normal, split, breaks;
        int after;
    } rows[] = {
        {0, 0, false, 0, 2, true, true, true, true, 2},
        {1, 0, false, 0, 1, false, true, true, true, 1},   // stickers: no list
        {0, 1, false, 0, 2, false, true, true, true, 0},   // several pages a sheet
        {0, 4, false, 0, 0, true, false, true, false, 1},  // a control form
        {0, 0, true, 0, 1, true, true, false, true, 0},    // a chart
        {0, 0, false, 1, 2, true, false, false, false, 0}, // the list format
        {0, 0, true, 1, 2, true, false, false, false, 2},
    };
    int n = 0;
    for (const auto &r : rows) {
        const ExcelModeButtons b =
            ExcelModeButtonsFor(r.layout, r.restriction, r.chart, r.format, r.mode);
        EXPECT_EQ(b.list, r.list) << n;
        EXPECT_EQ(b.normal, r.normal) << n;
        EXPECT_EQ(b.split, r.split) << n;
        EXPECT_EQ(b.breaks, r.breaks) << n;
        EXPECT_EQ(b.sheetMode, r.after) << n++;
    }
}

TEST(ExcelDialog, TheDialogsStepsFromDetailsToTheSaveDialog)
{
    CExcelPrintDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("EXCEL出力ダイアログ"));
    dialog.SetSettings(record(3), 1, 0, false, QStringLiteral("A4　縦"));
    QStringList refused;
    dialog.refuse = [&](const QString &text) { refused << text; };
    QString proposed;
    QString answer;
    dialog.askSavePath = [&](const QString &p) {
        proposed = p;
        return answer;
    };
    dialog.show();
    EXPECT_FALSE(dialog.radio(207)->isEnabled()) << "a sticker form has no list format";
    EXPECT_EQ(dialog.edit(1028)->text(), QStringLiteral("A4　縦"));
    EXPECT_EQ(dialog.edit(1013)->text(), QStringLiteral("2"));
    EXPECT_FALSE(dialog.edit(1013)->isVisible());
    QTest::mouseClick(dialog.button(234), Qt::LeftButton);
    EXPECT_TRUE(dialog.edit(1013)->isVisible());
    EXPECT_FALSE(dialog.button(3)->isVisible());
    // A page range beyond the run, then a width of 0: refused, still open.
    dialog.OnRange(1);
    dialog.radio(1002)->setChecked(true);
    dialog.edit(1004)->setText(QStringLiteral("4"));
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    dialog.edit(1004)->setText(QStringLiteral("2"));
    dialog.edit(1013)->setText(QStringLiteral("0"));
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("最大ページを超えています"),
                                    QStringLiteral("判定最小幅には正の整数を入力してください")}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.edit(1013)->setText(QStringLiteral("3"));
    // The save dialog cancelled, then a name too long: still open.
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("invoice.xlsx"));
    EXPECT_TRUE(dialog.isVisible());
    answer = QString(1001, u'x');
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    EXPECT_EQ(refused.last(), QStringLiteral("ファイル名が長すぎます"));
    answer = QStringLiteral("/tmp/out.xlsx");
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXCELRUNINFO out;
    dialog.GetSettings(&out);
    EXPECT_EQ(out.szOutputFile, answer);
    EXPECT_EQ(out.nFirstPage, 1);
    EXPECT_EQ(out.nLastPage, 2);
    EXPECT_EQ(out.ConvInfo.nCellMinWidth, 30);
}

// The details: each cell size and scale has its up-down (1048 to 1053) that
// moves it by one and never below 1; the two scales stand in "拡大縮小倍率"
// with "％" and the note, the sizes in "セルサイズ判定パラメータ" in mm.
TEST(ExcelDialog, UpDownsBesideTheSizesAndScales)
{
    CExcelPrintDlg dialog;
    dialog.SetSettings(record(3), 0, 0, false, QString());
    dialog.show();
    QTest::mouseClick(dialog.button(234), Qt::LeftButton);
    const struct {
        int field;
        int upDown;
        QString start;
        int ups, downs;
        QString shown;
    } rows[] = {
        {1013, 1048, QStringLiteral("2"), 2, 0, QStringLiteral("4")},
        {1014, 1049, QStringLiteral("1"), 0, 1, QStringLiteral("1")},
        {1015, 1050, QStringLiteral("5"), 1, 3, QStringLiteral("3")},
        {1017, 1051, QStringLiteral("0"), 0, 1, QStringLiteral("1")},
        {1024, 1052, QStringLiteral("100"), 3, 0, QStringLiteral("103")},
        {1026, 1053, QStringLiteral("100"), 0, 2, QStringLiteral("98")},
    };
    for (const auto &r : rows) {
        UpDownButtons *spin = dialog.upDown(r.upDown);
        ASSERT_NE(spin, nullptr) << r.upDown;
        EXPECT_TRUE(spin->isVisible()) << r.upDown;
        dialog.edit(r.field)->setText(r.start);
        for (int i = 0; i < r.ups; ++i)
            QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        for (int i = 0; i < r.downs; ++i)
            QTest::mouseClick(spin->downButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.edit(r.field)->text(), r.shown) << r.upDown;
    }
    QGroupBox *scales = dialog.scaleGroup();
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales->title(), QStringLiteral("拡大縮小倍率"));
    QStringList texts;
    for (const QLabel *label : scales->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("X軸"), QStringLiteral("Y軸"), QStringLiteral("％"),
                                  QStringLiteral("セルのサイズにみ拡大縮小します")}));
    EXPECT_TRUE(scales->isAncestorOf(dialog.edit(1024)));
    EXPECT_TRUE(scales->isAncestorOf(dialog.edit(1026)));
    EXPECT_FALSE(scales->isAncestorOf(dialog.edit(1013)));
    dialog.askSavePath = [](const QString &p) { return p; };
    QTest::mouseClick(dialog.button(1), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXCELRUNINFO out;
    dialog.GetSettings(&out);
    EXPECT_EQ(out.ConvInfo.nCellMinWidth, 40);
    EXPECT_EQ(out.ConvInfo.nCellMinHeight, 10);
    EXPECT_EQ(out.ConvInfo.nCellStdWidth, 30);
    EXPECT_EQ(out.ConvInfo.nCellStdHeight, 10);
    EXPECT_EQ(out.ConvInfo.nScaleX, 103);
    EXPECT_EQ(out.ConvInfo.nScaleY, 98);
}

TEST(ExcelDialog, TheListFormatGivesOnePage)
{
    CExcelPrintDlg dialog;
    dialog.SetSettings(record(3), 0, 0, false, QString());
    dialog.askSavePath = [](const QString &p) { return p; };
    dialog.show();
    dialog.radio(207)->setChecked(true);
    dialog.OnFormat(1);
    EXPECT_FALSE(dialog.radio(1022)->isEnabled());
    dialog.accept();
    EXCELRUNINFO out;
    dialog.GetSettings(&out);
    EXPECT_EQ(out.nFirstPage, 1);
    EXPECT_EQ(out.nLastPage, 1);
    EXPECT_EQ(out.ConvInfo.nFormKind, 1);
    // Restriction 4: only "シートに分割".
    CExcelPrintDlg control;
    control.SetSettings(record(3), 0, 4, false, QString());
    EXPECT_TRUE(control.radio(1121)->isChecked());
    EXPECT_FALSE(control.radio(1022)->isEnabled());
}

namespace {

// The output dialog answers "エクセルファイル出力" once; the Excel dialog
// is the real one with its save dialog scripted.
class ExcelScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    int ShowOutput(QWidget *, const FileOutButtons &b, const StickerChoice &) override
    {
        buttons = b;
        return ++outputs == 1 ? kOutputExcelRequested : 0;
    }
    bool EditExcelOutput(QWidget *parent, EXCELRUNINFO &record, int layoutMode, int restriction,
                         bool chart, const QString &paperText) override
    {
        CExcelPrintDlg dialog(parent);
        dialog.askSavePath = [this](const QString &proposed) {
            this->proposed = proposed;
            return savePath;
        };
        dialog.refuse = [this](const QString &text) { messages << text; };
        dialog.SetSettings(record, layoutMode, restriction, chart, paperText);
        paper = paperText;
        if (cancel)
            return false;
        dialog.accept();
        dialog.GetSettings(&record);
        return dialog.result() == QDialog::Accepted;
    }
    QStringList messages;
    FileOutButtons buttons;
    int outputs = 0;
    bool cancel = false;
    QString proposed;
    QString savePath;
    QString paper;
};

} // namespace

TEST(ExcelDialog, AWorkbookFromTheOutputDialog)
{
    FixtureWindowHost<ExcelScript> host;
    QFile in(host.dir.filePath(QStringLiteral("invoice.qvf")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray form = in.readAll();
    in.close();
    form += "\r\n@ExcelConvInfo\r\n1,50,50,20,10,100,100,0,0,0,0,0\r\n";
    ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    in.write(form);
    in.close();
    QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
    TavrinX7 &c = host.control->control();
    c.Invoke(QStringLiteral("SetHomePath"), {host.dir.path()});
    c.Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    c.Invoke(QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    c.Invoke(QStringLiteral("printReport"), {0});
    host.window->show();
    ASSERT_TRUE(shown.wait(15000));
    ASSERT_TRUE(c.ExcelOutputAllowed());
    // Cancelled: the output dialog comes back (and is closed).
    host.dialogs.cancel = true;
    QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    EXPECT_TRUE(host.dialogs.buttons.excel);
    EXPECT_EQ(host.dialogs.outputs, 2);
    EXPECT_EQ(host.dialogs.paper, QStringLiteral("A4　縦"));
    // Written under the name chosen in the save dialog.
    host.dialogs.cancel = false;
    host.dialogs.outputs = 0;
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("book.xlsx"));
    QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.outputs, 1);
    EXPECT_TRUE(host.dialogs.proposed.endsWith(QStringLiteral("invoice.xlsx")))
        << host.dialogs.proposed.toStdString();
    EXPECT_TRUE(QFile::exists(host.dialogs.savePath)) << host.dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(c.LastWritten(), host.dialogs.savePath);
    QString error;
    EXPECT_TRUE(host.control->StepEveryPage([](int, const QImage &) { return true; }, &error))
        << error.toStdString();
}

// A script's printReport 1 with the Excel output chosen asks with the Excel
// dialog and answers whether the workbook was written: TRUE only with the
// file there, FALSE when the dialog was cancelled or the file could not be
// written.
TEST(ExcelDialog, AScriptsWorkbookWithTheDialogAnswersWhatWasWritten)
{
    FixtureWindowHost<ExcelScript> host;
    QFile in(host.dir.filePath(QStringLiteral("invoice.qvf")));
    ASSERT_TRUE(in.open(QIODevice::Append));
    in.write("\r\n@ExcelConvInfo\r\n1,50,50,20,10,100,100,0,0,0,0,0\r\n");
    in.close();
    ASSERT_TRUE(host.ShowInvoice());
    // A plain file where the workbook's folder would have to be.
    QFile blocker(host.dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char *name;
        bool cancel;
        const char *file;
        bool answer;
        bool written;
    } rows[] = {{"cancelled", true, "cancelled.xlsx", false, false},
                {"saved", false, "book.xlsx", true, true},
                {"no folder for it", false, "taken/book.xlsx", false, false}};
    TavrinX7 &c = host.control->control();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        host.dialogs.cancel = row.cancel;
        host.dialogs.savePath = host.dir.filePath(QString::fromUtf8(row.file));
        c.Invoke(QStringLiteral("setCommand"),
                 {QStringLiteral("pdf"), QStringLiteral("DeSelect"), QString(), QString(),
                  QString()});
        c.Invoke(QStringLiteral("setCommand"),
                 {QStringLiteral("excel"), QStringLiteral("path"), QString(), QString(),
                  QString()});
        EXPECT_EQ(c.Invoke(QStringLiteral("printReport"), {1}).toBool(), row.answer)
            << host.dialogs.messages.join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(host.dialogs.savePath), row.written);
    }
}

namespace {

// The output dialog asks for Excel once; the Excel dialog and its save
// dialog are the control's own, worked by the user below.
class RealExcelDialogs : public WidgetDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages << text; }
    void OpenWrittenFile(const QString &path) override { written << path; }
    int ShowOutput(QWidget *, const FileOutButtons &, const StickerChoice &) override
    {
        return ++outputs == 1 ? kOutputExcelRequested : 0;
    }
    QStringList messages;
    QStringList written;
    int outputs = 0;
};

// The invoice fixture with the Excel settings line given, shown in the
// window; true once its first page is shown.
bool ShowInvoiceWithExcelSettings(FixtureWindowHost<RealExcelDialogs> &host, const char *line)
{
    QFile in(host.dir.filePath(QStringLiteral("invoice.qvf")));
    if (!in.open(QIODevice::Append))
        return false;
    in.write(QByteArray("\r\n@ExcelConvInfo\r\n") + line + "\r\n");
    in.close();
    return host.ShowInvoice();
}

// The answers of the Excel dialog run from the output button: the save dialog
// takes `book`; the Excel dialog, the first time it shows, is handed to
// `work` and then closed with OK. A message the OK shows is kept in
// `refusals` and the dialog is then cancelled.
std::function<void(QWidget *)> workExcelDialog(const QString &book,
                                               std::function<void(CExcelPrintDlg *)> work,
                                               QStringList *refusals = nullptr)
{
    auto worked = std::make_shared<QPointer<CExcelPrintDlg>>();
    return [book, work = std::move(work), worked, refusals](QWidget *modal) {
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            files->selectFile(book);
            QMetaObject::invokeMethod(files, "accept");
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (refusals)
                *refusals << box->text();
            box->done(QMessageBox::Ok);
            if (CExcelPrintDlg *excel = *worked)
                QTimer::singleShot(0, excel, [excel] {
                    QTest::mouseClick(excel->button(2), Qt::LeftButton);
                });
            return;
        }
        auto *excel = dynamic_cast<CExcelPrintDlg *>(modal);
        if (!excel || *worked)
            return;
        *worked = excel;
        work(excel);
        QTimer::singleShot(0, excel, [excel] { QTest::mouseClick(excel->button(1), Qt::LeftButton); });
    };
}

} // namespace

// From the window's output button: the Excel dialog's details, the X scale
// raised by two clicks on its up-down and the minimum height's arrow held
// at 1, OK, the save dialog answered: the workbook is written.
TEST(ExcelDialog, UpDownsOfTheDialogTheOutputButtonOpens)
{
    FixtureWindowHost<RealExcelDialogs> host;
    ASSERT_TRUE(ShowInvoiceWithExcelSettings(host, "1,50,50,20,10,100,100,0,0,0,0,0"));
    const QString book = host.dir.filePath(QStringLiteral("拡大.xlsx"));
    QStringList shown;
    {
        ModalAnswers answers(workExcelDialog(book, [&](CExcelPrintDlg *excel) {
            QTest::mouseClick(excel->button(234), Qt::LeftButton);
            for (int i = 0; i < 2; ++i)
                QTest::mouseClick(excel->upDown(1052)->upButton(), Qt::LeftButton);
            excel->edit(1014)->setText(QStringLiteral("1"));
            QTest::mouseClick(excel->upDown(1049)->downButton(), Qt::LeftButton);
            shown << excel->edit(1024)->text() << excel->edit(1014)->text();
        }));
        QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("102"), QStringLiteral("1")}));
    EXPECT_TRUE(QFile::exists(book)) << host.dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(host.control->control().LastWritten(), book);
}

// A form from the new-form wizard: Excel output on, its standard cell sizes
// never set (0). The dialog offers the sizes the workbook is cut with, its
// OK passes and the workbook is written.
TEST(ExcelDialog, AWizardFormsUnsetCellSizesPassTheDialog)
{
    FixtureWindowHost<RealExcelDialogs> host;
    ASSERT_TRUE(ShowInvoiceWithExcelSettings(host, "1,0,0,20,10,100,100,0,0,0,0,0"));
    const QString book = host.dir.filePath(QStringLiteral("wizard.xlsx"));
    QStringList shown, refusals;
    {
        ModalAnswers answers(workExcelDialog(
            book,
            [&](CExcelPrintDlg *excel) {
                QTest::mouseClick(excel->button(234), Qt::LeftButton);
                shown << excel->edit(1015)->text() << excel->edit(1017)->text();
            },
            &refusals));
        QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("50"), QStringLiteral("5")}));
    EXPECT_EQ(refusals, QStringList());
    EXPECT_EQ(host.dialogs.messages, QStringList());
    EXPECT_TRUE(QFile::exists(book));
    EXPECT_EQ(host.control->control().LastWritten(), book);
}
