// A user prints a form from the designer's main window on the private cupsd
// (scripts/cups-test-server.sh) through Qt's own print dialog, and from the
// print preview, and the queue's job is read back: its title, paper, tray,
// copies and sides, and the PDF's page.

#include "tests/designer/journeys/journey.h"

#include "tests/support/cupsserver.h"
#include "ui/common/qtpagesetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// The normal fixture (JIS B5 landscape, 2 copies, two-sided on the short
// edge) naming `queue` and the tray of bin 2 ("Lower Tray").
QString writeForm(const QTemporaryDir &dir, const QString &queue)
{
    QFile fixture(testsupport::DataPath("/forms/normal.txt"));
    if (!fixture.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(fixture.readAll());
    text.replace(QStringLiteral("@PrintDevice\nPDF Printer"), QStringLiteral("@PrintDevice\n") + queue);
    text.replace(QStringLiteral("@PrintDefaultSource\n7"), QStringLiteral("@PrintDefaultSource\n2"));
    const QString form = dir.filePath(QStringLiteral("normal.qvf"));
    return WriteFormText(form, text) ? form : QString();
}

// The designer started on the normal fixture naming `queue`, on the private
// cupsd, with a watcher answering its modal windows; `d` is null when the
// server is not running or the form could not be written.
struct FormOnQueue {
    explicit FormOnQueue(const QString &queue) : form(writeForm(dir, queue))
    {
        if (!form.isEmpty() && !server.folder.isEmpty())
            d = std::make_unique<Designer>(form);
    }
    // False also when the private cupsd did not start.
    bool started() const { return d && d->started; }

    const testsupport::PrivateCupsServer server;
    QTemporaryDir dir;
    const QString form;
    ModalWatcher modals;
    std::unique_ptr<Designer> d;
};

QString field(const QString &job, const QString &key)
{
    for (const QString &line : job.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QString();
}

QString pageSize(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed();
    return QString();
}

// Clicked from the event loop, as a user's click arrives: a button that
// opens a window of its own returns only when that window closes.
void clickLater(QAbstractButton *button)
{
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

QAbstractButton *acceptButton(QDialog &dialog)
{
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>())
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                return b;
    return nullptr;
}

} // namespace

// Ctrl+P: the dialog opens on the form's printer; its properties show the
// form's paper and tray. Left as it opened, the job has the form's paper,
// tray, copies and sides; with the long edge and the manual feed chosen
// there, those.
TEST(JourneyQueue, CtrlPPrintsTheFormsJobAsTheDialogLeavesIt)
{
    const struct {
        bool change;
        const char *sides;
        const char *slot;
    } rows[] = {
        {false, "sides=two-sided-short-edge", "InputSlot=Lower"},
        {true, "sides=two-sided-long-edge", "InputSlot=Manual"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.change);
        FormOnQueue run(QStringLiteral("norvale-pdf"));
        ASSERT_TRUE(run.started()) << "the private cupsd did not start";
        ModalWatcher &modals = run.modals;
        Designer &d = *run.d;
        QString printer, paper, tray;
        int step = 0;
        modals.work = [&](QDialog &dialog) {
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
                if (step == 0) {
                    printer = dialog.findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
                    step = 1;
                    if (row.change) {
                        for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>())
                            for (QAbstractButton *b : box->buttons())
                                if (box->buttonRole(b) == QDialogButtonBox::ResetRole)
                                    b->click();  // the options shown
                        auto *longEdge = dialog.findChild<QRadioButton *>(QStringLiteral("duplexLong"));
                        QTest::mouseClick(longEdge, Qt::LeftButton, {},
                                          QPoint(4, longEdge->height() / 2));
                    }
                    clickLater(dialog.findChild<QAbstractButton *>(QStringLiteral("properties")));
                    return true;
                }
                clickLater(acceptButton(*print));  // 印刷
                return true;
            }
            if (step == 1 && dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
                // The printer's properties: the paper, and the tray in the
                // advanced options, one down when the row changes it.
                step = 2;
                paper = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))->currentText();
                if (QComboBox *trays = ui::OptionList(&dialog, QStringLiteral("Media Source"))) {
                    tray = trays->currentText();
                    if (row.change)
                        QTest::keyClick(trays, Qt::Key_Down);
                }
                clickLater(acceptButton(dialog));
                return true;
            }
            return false;
        };
        const size_t before = testsupport::FinishedJobs(run.server.folder).size();
        d.key(Qt::Key_P, Qt::ControlModifier);
        modals.work = nullptr;
        EXPECT_EQ(printer, QStringLiteral("norvale-pdf"));
        EXPECT_EQ(paper, QStringLiteral("JIS B5"));
        EXPECT_EQ(tray, QStringLiteral("Lower Tray"));
        const std::map<int, QString> jobs = testsupport::WaitForJobs(run.server.folder, before, 1);
        ASSERT_EQ(jobs.size(), before + 1) << modals.lastText().toStdString();
        const auto &[id, job] = *jobs.rbegin();
        const QStringList options = field(job, QStringLiteral("options")).split(u' ');
        EXPECT_EQ(field(job, QStringLiteral("title")), QStringLiteral("normal"));
        EXPECT_EQ(field(job, QStringLiteral("copies")), QStringLiteral("2")) << job.toStdString();
        for (const char *option : {"media=B5", row.sides, row.slot})
            EXPECT_TRUE(options.contains(QString::fromUtf8(option)))
                << option << "\n" << job.toStdString();
        EXPECT_EQ(pageSize(run.server.folder + QStringLiteral("/out/job-%1.pdf").arg(id)),
                  QStringLiteral("729 x 516 pts"));
    }
}

// The print preview's print button prints as Ctrl+P does: Qt's print dialog,
// the form's paper (JIS B5 across) and its name as the job's title; a queue
// that refuses the job is told in the window's words.
TEST(JourneyQueue, ThePreviewsPrintButtonPrintsAsCtrlPDoes)
{
    for (const char *queue : {"norvale-pdf", "norvale-reject"}) {
        SCOPED_TRACE(queue);
        const bool refused = QByteArray(queue) == "norvale-reject";
        FormOnQueue run(QString::fromLatin1(queue));
        ASSERT_TRUE(run.started()) << "the private cupsd did not start";
        ModalWatcher &modals = run.modals;
        Designer &d = *run.d;
        bool previewed = false, asked = false;
        modals.work = [&](QDialog &dialog) {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog)) {
                previewed = true;
                const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
                for (QAction *action : preview->findChildren<QAction *>())
                    if (action->text() == print)
                        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
                return true;
            }
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
                asked = true;
                clickLater(acceptButton(*print));
                return true;
            }
            return false;
        };
        const size_t before = testsupport::FinishedJobs(run.server.folder).size();
        modals.seen.clear();
        d.command(57609);
        modals.work = nullptr;
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(asked);
        QStringList told;
        for (const ModalSeen &seen : modals.seen)
            if (!seen.text.isEmpty())
                told << seen.text;
        if (refused) {
            EXPECT_EQ(told, QStringList{QStringLiteral("[norvale-reject]に印刷できません")});
            EXPECT_EQ(testsupport::FinishedJobs(run.server.folder).size(), before);
            continue;
        }
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        const std::map<int, QString> jobs = testsupport::WaitForJobs(run.server.folder, before, 1);
        ASSERT_EQ(jobs.size(), before + 1);
        const auto &[id, job] = *jobs.rbegin();
        EXPECT_EQ(field(job, QStringLiteral("title")), QStringLiteral("normal"));
        EXPECT_TRUE(field(job, QStringLiteral("options")).split(u' ').contains(QStringLiteral("media=B5")))
            << job.toStdString();
        EXPECT_EQ(pageSize(run.server.folder + QStringLiteral("/out/job-%1.pdf").arg(id)),
                  QStringLiteral("729 x 516 pts"));
    }
}

namespace {

// A list moved to `text` with the arrow keys, as a user does.
void chooseByKeys(QComboBox *list, const QString &text)
{
    const int wanted = list->findText(text);
    while (wanted >= 0 && list->currentIndex() < wanted)
        QTest::keyClick(list, Qt::Key_Down);
    while (wanted >= 0 && list->currentIndex() > wanted)
        QTest::keyClick(list, Qt::Key_Up);
}

} // namespace

// ﾌﾟﾘﾝﾀの設定 opens on the form's paper, tray and the default printer (the
// form's own is not installed); the printer, tray and paper chosen there
// are those of the prints that follow.
TEST(JourneyQueue, ThePrintSetUpChoosesThePrinterTrayAndPaperOfTheNextPrints)
{
    FormOnQueue run(QStringLiteral("no-such-queue"));
    ASSERT_TRUE(run.started()) << "the private cupsd did not start";
    ModalWatcher &modals = run.modals;
    Designer &d = *run.d;
    QStringList opened;  // printer, paper, tray, orientation as the set-up opened
    QStringList printers;  // the printer each print dialog offered
    modals.work = [&](QDialog &dialog) {
        auto *printer = dialog.findChild<QComboBox *>(QStringLiteral("printerName"));
        auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("paperSize"));
        auto *tray = dialog.findChild<QComboBox *>(QStringLiteral("paperSource"));
        if (printer && paper && tray) {
            auto *across = dialog.findChild<QRadioButton *>(QStringLiteral("landscape"));
            opened = {printer->currentText(), paper->currentText(), tray->currentText(),
                      across && across->isChecked() ? QStringLiteral("横") : QStringLiteral("縦")};
            chooseByKeys(printer, QStringLiteral("norvale-pdf2"));
            chooseByKeys(paper, QStringLiteral("A5"));
            chooseByKeys(tray, QStringLiteral("Manual Feed"));
            clickLater(dialog.findChild<QAbstractButton *>(QStringLiteral("ok")));
            return true;
        }
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            printers << dialog.findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
            clickLater(acceptButton(*print));
            return true;
        }
        return false;
    };
    d.command(57606);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("norvale-pdf"), QStringLiteral("JIS B5"),
                                   QStringLiteral("Lower Tray"), QStringLiteral("横")}));
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        const size_t before = testsupport::FinishedJobs(run.server.folder).size();
        d.key(Qt::Key_P, Qt::ControlModifier);
        const std::map<int, QString> jobs = testsupport::WaitForJobs(run.server.folder, before, 1);
        ASSERT_EQ(jobs.size(), before + 1) << modals.lastText().toStdString();
        const QString &job = jobs.rbegin()->second;
        EXPECT_EQ(field(job, QStringLiteral("printer")), QStringLiteral("norvale-pdf2"));
        const QStringList options = field(job, QStringLiteral("options")).split(u' ');
        for (const char *option : {"media=A5", "InputSlot=Manual"})
            EXPECT_TRUE(options.contains(QString::fromUtf8(option)))
                << option << "\n" << job.toStdString();
    }
    modals.work = nullptr;
    EXPECT_EQ(printers, (QStringList{QStringLiteral("norvale-pdf2"), QStringLiteral("norvale-pdf2")}));
}

// クイック印刷 (57608): no dialog, the form's job as it is: its paper, tray,
// copies and sides on its queue.
TEST(JourneyQueue, QuickPrintPrintsTheFormsJob)
{
    FormOnQueue run(QStringLiteral("norvale-pdf2"));
    ASSERT_TRUE(run.started()) << "the private cupsd did not start";
    ModalWatcher &modals = run.modals;
    Designer &d = *run.d;
    const size_t before = testsupport::FinishedJobs(run.server.folder).size();
    modals.seen.clear();
    d.command(57608);
    EXPECT_TRUE(modals.seen.empty()) << modals.lastText().toStdString();
    const std::map<int, QString> jobs = testsupport::WaitForJobs(run.server.folder, before, 1);
    ASSERT_EQ(jobs.size(), before + 1);
    const QString &job = jobs.rbegin()->second;
    EXPECT_EQ(field(job, QStringLiteral("printer")), QStringLiteral("norvale-pdf2"));
    EXPECT_EQ(field(job, QStringLiteral("copies")), QStringLiteral("2"));
    const QStringList options = field(job, QStringLiteral("options")).split(u' ');
    for (const char *option : {"media=B5", "InputSlot=Lower", "sides=two-sided-short-edge"})
        EXPECT_TRUE(options.contains(QString::fromUtf8(option))) << option << "\n" << job.toStdString();
}

// The print preview's page set-up opens on the form's paper (JIS B5 across),
// not the queue's default A4.
TEST(JourneyQueue, ThePreviewsPageSetUpShowsTheFormsPaper)
{
    FormOnQueue run(QStringLiteral("norvale-pdf"));
    ASSERT_TRUE(run.started()) << "the private cupsd did not start";
    ModalWatcher &modals = run.modals;
    Designer &d = *run.d;
    QString paper;
    bool across = false;
    modals.work = [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog)) {
            if (!paper.isEmpty())
                return false;  // seen: closed
            const QString setUp = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
            for (QAction *action : preview->findChildren<QAction *>())
                if (action->text() == setUp)
                    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            return true;
        }
        if (auto *papers = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
            paper = papers->currentText();
            auto *landscape = dialog.findChild<QRadioButton *>(QStringLiteral("landscape"));
            across = landscape && landscape->isChecked();
            return false;  // cancelled
        }
        return false;
    };
    d.command(57609);
    modals.work = nullptr;
    EXPECT_EQ(paper, QStringLiteral("JIS B5"));
    EXPECT_TRUE(across);
}
