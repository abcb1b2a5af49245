// The PDF button of the control's toolbar: the PDF print dialog's range, the
// save dialog, the overwrite question (No asks for another name), and the
// written file opened only when the user named it.

#include "control/window/controldialogs.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "output/pdf/pdfsettings.h"
#include "platform/settings.h"
#include "tests/control/window/windowhost.h"
#include "tests/support/privatepdfsettings.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PdfScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    bool EditPdfPrint(QWidget *, PDFPROPINFO &info, const QString &paperText) override
    {
        ++printDialogs;
        paper = paperText;
        shownLast = info.nLastPage;
        info.nFirstPage = first;
        info.nLastPage = last;
        return ok;
    }
    QString AskSavePath(QWidget *, const SaveRequest &request) override
    {
        proposals << request.proposed;
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    int AskYesNoCancel(QWidget *, const QString &text) override
    {
        questions << text;
        return answer;
    }
    void OpenWrittenFile(const QString &path) override { opened << path; }

    QStringList messages, proposals, questions, opened, names;
    QString paper;
    int printDialogs = 0, shownLast = 0, first = 1, last = 1, answer = 0;
    bool ok = true;
};

int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// The stored PDF settings: saved into `folder`, the file name asked for,
// overwriting asked about, the written file opened when `open` says so.
void StorePdfSettings(const QString &folder, bool open)
{
    PDFPROPINFO stored;
    output::pdf::SetPdfDefaults(&stored);
    stored.nDpi = 150;
    stored.szSaveFolder = folder;
    stored.nSaveCheck = stored.nFileOverwrite = 1;
    stored.nSaveToOpen = open ? 1 : 0;
    output::pdf::SavePdfSettings(&stored);
}

} // namespace

TEST(PdfButton, RangeSaveDialogOverwriteQuestionAndOpening)
{
    const testsupport::PrivatePdfSettings settings;
    FixtureWindowHost<PdfScript> host;
    StorePdfSettings(host.dir.path(), true);
    ASSERT_TRUE(host.ShowInvoice());
    TavrinX7 &c = host.control->control();
    const int pages = host.control->GetRunPageCount();
    ASSERT_GE(pages, 2);
    QAbstractButton *pdf = host.control->button(toolbar::kSavePdf);
    ASSERT_TRUE(pdf->isVisible() && pdf->isEnabled());

    // The print dialog cancelled: nothing asked further, nothing written.
    host.dialogs.ok = false;
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.printDialogs, 1);
    EXPECT_EQ(host.dialogs.shownLast, pages);
    EXPECT_EQ(host.dialogs.paper, QStringLiteral("A4　縦"));
    EXPECT_TRUE(host.dialogs.proposals.isEmpty());

    // Page 2 only, into a file that exists: No, then another name.
    const QString taken = host.dir.filePath(QStringLiteral("taken.pdf"));
    const QString fresh = host.dir.filePath(QStringLiteral("fresh.pdf"));
    QFile(taken).open(QIODevice::WriteOnly);
    host.dialogs.ok = true;
    host.dialogs.first = host.dialogs.last = 2;
    host.dialogs.names = {taken, fresh};
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.proposals.size(), 2);
    EXPECT_EQ(host.dialogs.proposals.first(), host.dir.filePath(QStringLiteral("invoice.pdf")));
    EXPECT_EQ(host.dialogs.questions,
              QStringList{QStringLiteral("同じファイルがあります。上書きしますか？")});
    EXPECT_EQ(QFileInfo(taken).size(), 0) << "No keeps the file";
    EXPECT_EQ(pdfPageCount(fresh), 1);
    EXPECT_EQ(host.dialogs.opened, QStringList{fresh});
    EXPECT_EQ(c.LastWritten(), fresh);

    // Cancel at the question: nothing written, nothing opened.
    host.dialogs.answer = -1;
    host.dialogs.names = {fresh};
    const QDateTime before = QFileInfo(fresh).lastModified();
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.questions.size(), 2);
    EXPECT_EQ(host.dialogs.opened.size(), 1);
    EXPECT_EQ(QFileInfo(fresh).lastModified(), before);
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}

// A page's printReport(1) with PDF output selected takes the PDF button's
// route in the window: the print dialog, the save dialog, the file.
TEST(PdfButton, PrintReportOneAsksThePdfDialogsInTheWindow)
{
    const testsupport::PrivatePdfSettings settings;
    FixtureWindowHost<PdfScript> host;
    StorePdfSettings(host.dir.path(), false);
    ASSERT_TRUE(host.ShowInvoice());
    TavrinX7 &c = host.control->control();
    const QString named = host.dir.filePath(QStringLiteral("asked.pdf"));
    host.dialogs.first = 1;
    host.dialogs.last = host.control->GetRunPageCount();
    host.dialogs.names = {named};
    EXPECT_TRUE(c.Invoke(QStringLiteral("printReport"), {1}).toBool());
    EXPECT_EQ(host.dialogs.printDialogs, 1);
    EXPECT_EQ(host.dialogs.proposals, QStringList{host.dir.filePath(QStringLiteral("invoice.pdf"))});
    EXPECT_EQ(pdfPageCount(named), host.control->GetRunPageCount());
    // Cancelled in the print dialog: nothing further, the call says so.
    host.dialogs.ok = false;
    EXPECT_FALSE(c.Invoke(QStringLiteral("printReport"), {1}).toBool());
    EXPECT_EQ(host.dialogs.printDialogs, 2);
    EXPECT_EQ(host.dialogs.proposals.size(), 1);
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}

#include "control/window/infodialogs.h"
#include "ui/pdf/pdfdialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The About box's "PDFプロパティ": OK stores the settings whatever the
// "設定を保存" switch says; Cancel leaves them.
TEST(PdfButton, TheAboutBoxsPdfPropertiesStoreOnOk)
{
    const testsupport::PrivatePdfSettings settings;
    CAboutDlg about(AboutTextsFor(0, QStringLiteral("1.0"), QStringLiteral("8")), -1, true);
    about.show();
    QPushButton *button = about.findChild<QPushButton *>(QStringLiteral("id237"));
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
    for (const bool ok : {false, true}) {
        bool seen = false;
        QTimer::singleShot(0, &about, [&] {
            auto *props = dynamic_cast<CPdfPropatyDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(props, nullptr);
            seen = true;
            props->dpiEdit()->setText(QStringLiteral("300"));
            if (ok)
                props->accept();
            else
                props->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(seen);
        PDFPROPINFO stored;
        output::pdf::LoadPdfSettings(&stored);
        EXPECT_EQ(stored.nDpi, ok ? 300 : 600) << ok;
    }
}

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// The window's own save dialog and question, with only the PDF settings
// dialog taken as OK.
class RealSaveDialogs : public WidgetDialogs
{
public:
    bool EditPdfPrint(QWidget *, PDFPROPINFO &, const QString &) override { return true; }
    void ShowMessage(QWidget *, const QString &text) override { messages << text; }
    void OpenWrittenFile(const QString &) override {}
    QStringList messages;
};

} // namespace

// The PDF button on a file that exists: the save dialog offers PDF files
// under the control's own filter, the overwrite question comes captioned in
// Japanese, and Cancel there writes nothing.
TEST(PdfButton, TheSaveDialogsFilterAndTheOverwriteQuestion)
{
    const testsupport::PrivatePdfSettings settings;
    FixtureWindowHost<RealSaveDialogs> host;
    StorePdfSettings(host.dir.path(), false);
    const QString taken = host.dir.filePath(QStringLiteral("taken.pdf"));
    QFile(taken).open(QIODevice::WriteOnly);
    ASSERT_TRUE(host.ShowInvoice());

    QStringList filters;
    QString caption;
    {
        ModalAnswers answer([&](QWidget *modal) {
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                filters = files->nameFilters();
                files->selectFile(taken);
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                caption = box->windowTitle();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        QTest::mouseClick(host.control->button(toolbar::kSavePdf), Qt::LeftButton);
    }
    EXPECT_EQ(filters, (QStringList{QStringLiteral("PDF Files (*.pdf)"),
                                    QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(caption, QStringLiteral("ファイルの上書き確認"));
    EXPECT_EQ(QFileInfo(taken).size(), 0);
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}

// The save dialog starts in the save folder of the PDF settings, even where
// the host keeps names from data in a folder of its own (tavrinx7 keeps them
// in the current folder); the next save starts where the last one went,
// under the name chosen; a form opened anew starts in the settings' folder
// again.
TEST(PdfButton, TheSaveDialogStartsInTheSaveFolderThenWhereTheLastSaveWent)
{
    const testsupport::PrivatePdfSettings settings;
    FixtureWindowHost<RealSaveDialogs> host;
    const QString saveFolder = host.dir.filePath(QStringLiteral("pdfs"));
    const QString confined = host.dir.filePath(QStringLiteral("host"));
    const QString chosenFolder = host.dir.filePath(QStringLiteral("mine"));
    for (const QString &folder : {saveFolder, confined, chosenFolder})
        ASSERT_TRUE(QDir().mkpath(folder));
    StorePdfSettings(saveFolder, false);
    TavrinX7 &c = host.control->control();
    c.SetAllowedOutputFolder(confined);
    ASSERT_TRUE(host.ShowInvoice());

    struct Seen {
        QString folder, name;
    };
    // One press of the PDF button: the real save dialog answered with
    // `answer`, an overwrite question answered Yes.
    const auto press = [&](const QString &answer, QStringList *questions) {
        Seen seen;
        ModalAnswers answers([&](QWidget *modal) {
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                if (!seen.folder.isEmpty())
                    return;
                seen.folder = files->directory().absolutePath();
                const auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                seen.name = edit ? edit->text() : QString();
                files->selectFile(answer);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                *questions << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        QTest::mouseClick(host.control->button(toolbar::kSavePdf), Qt::LeftButton);
        return seen;
    };
    QStringList questions;
    const QString chosen = QDir(chosenFolder).filePath(QStringLiteral("chosen.pdf"));
    Seen first = press(chosen, &questions);
    EXPECT_EQ(first.folder, saveFolder);
    EXPECT_EQ(first.name, QStringLiteral("invoice.pdf"));
    EXPECT_EQ(c.LastWritten(), chosen);
    EXPECT_GE(pdfPageCount(chosen), 1);
    EXPECT_TRUE(questions.isEmpty());

    Seen second = press(chosen, &questions);
    EXPECT_EQ(second.folder, chosenFolder);
    EXPECT_EQ(second.name, QStringLiteral("chosen.pdf"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("同じファイルがあります。上書きしますか？")});

    // Another form opened: the settings' folder again.
    c.Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    c.Invoke(QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    c.Invoke(QStringLiteral("printReport"), {0});
    const QString other = QDir(saveFolder).filePath(QStringLiteral("other.pdf"));
    Seen third = press(other, &questions);
    EXPECT_EQ(third.folder, saveFolder);
    EXPECT_EQ(third.name, QStringLiteral("invoice.pdf"));
    EXPECT_TRUE(QFileInfo(other).isFile());
    EXPECT_TRUE(QDir(confined).isEmpty()) << "nothing went to the host's folder";
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}
