// A user sets up a form's paper, its operation settings and writes its
// sample source from the designer's main window: 用紙設定 (B5 landscape,
// filled in a colour of the designer's colour dialog), undone with Ctrl+Z and
// set again; 運用ツール設定 (printer, tray, copies), undone and set again;
// ｿｰｽ出力 for JAVA; the form saved and read back with the settings.

#include "tests/designer/journeys/journey.h"

#include "engine/edit/papersettings.h"
#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"
#include "ui/common/pagedesk.h"
#include "ui/print/operationdialog.h"
#include "ui/print/paperdialog.h"
#include "ui/print/sourcedialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

constexpr int kPaper = 32791;
constexpr int kOperation = 32833;
constexpr int kSource = 32837;

// The sheet the canvas shows, 0.1 mm.
QSize paperShown(const Designer &d)
{
    const ui::DeskGeometry &desk = static_cast<const ui::PageDesk &>(*d.view).geometry();
    return QSize(desk.paperWidth, desk.paperHeight);
}

// The paper dialog as the user fills it: B5, landscape, filled.
// The paper dialog as the user fills it: B5, landscape, filled light blue
// through the designer's colour dialog. The colour button is pressed from
// the event loop (the watcher does not look again while it works), and the
// paper dialog is accepted when the watcher meets it again.
std::function<bool(QDialog &)> fillPaper()
{
    auto coloured = std::make_shared<bool>(false);
    return [coloured](QDialog &dialog) {
        if (auto *colours = qobject_cast<QColorDialog *>(&dialog)) {
            colours->setCurrentColor(QColor(200, 220, 255));
            colours->accept();
            *coloured = true;
            return true;
        }
        auto *paper = dynamic_cast<printdialogs::CPaperSizeDlg *>(&dialog);
        if (!paper)
            return false;
        if (*coloured) {
            paper->accept();
            return true;
        }
        paper->paperList()->setCurrentText(QStringLiteral("B5"));
        paper->orientationRadio(1)->click();
        paper->fillRadio(1)->click();
        QTimer::singleShot(0, paper->colourButton(), &QPushButton::click);
        return true;
    };
}

bool fillOperation(QDialog &dialog)
{
    auto *settings = dynamic_cast<printdialogs::CPrintIdDlg *>(&dialog);
    if (!settings)
        return false;
    const int alpha = settings->printerList()->findText(QStringLiteral("Alpha"));
    settings->printerList()->setCurrentIndex(alpha);
    emit settings->printerList()->activated(alpha);
    emit settings->trayList()->activated(1);
    settings->copiesEdit()->setText(QStringLiteral("3"));
    settings->accept();
    return true;
}

TEST(JourneyFormSettings, PaperOperationAndSourceFromTheirCommands)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("納品書.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()
                                        + QStringLiteral("@Static\n\"納品書\",100,-100,900,-200,0,0,0,0,1,0,4,0\n\n"
                                                         "@Text\n\"Price\",100,-400,500,-500,0,0,0,0,0,0,4,0\n")));
    ListedPrinterSystem printers;
    printers.printers = {{QStringLiteral("Alpha"), {}, {}}, {QStringLiteral("Beta"), {}, {}}};
    printers.bins[QStringLiteral("Alpha")] = {{QStringLiteral("上段"), 1, {}}, {QStringLiteral("手差し"), 4, {}}};
    SetSystemPrinters(&printers);
    // The designer's printer set-up follows the paper of every OK.
    printers.defaultName = QStringLiteral("Beta");
    ModalWatcher modals;
    // The paper step's question on Ctrl+Z: yes.
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("用紙設定")) ? QMessageBox::Yes : QMessageBox::No;
    };
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        const FormDocument &doc = d.engine().m_doc;
        for (int id : {kPaper, kOperation, kSource})
            EXPECT_TRUE(d.frame->action(id)->isEnabled()) << id;

        // 用紙設定 cancelled, then accepted unchanged: nothing to undo.
        d.command(kPaper);
        EXPECT_EQ(modals.seen.back().title, QStringLiteral("用紙設定"));
        modals.work = [](QDialog &dialog) {
            dialog.accept();
            return true;
        };
        d.view->printerDefaults().settings.paperCode = kPaperCodeNone;
        d.command(kPaper);
        EXPECT_EQ(d.view->printerDefaults().settings.paperCode, kPaperA4);
        EXPECT_FALSE(d.app->document()->isModified());
        EXPECT_FALSE(d.frame->action(designer::cmd::kUndo)->isEnabled());

        // The step guide's 下敷き表示 (2103) opens the same dialog.
        const size_t shown = modals.seen.size();
        modals.work = nullptr;
        d.view->RunStepGuideAction(2103);
        ASSERT_EQ(modals.seen.size(), shown + 1);
        EXPECT_EQ(modals.seen.back().title, QStringLiteral("用紙設定"));

        // 用紙設定: B5 turned, filled light blue; one Ctrl+Z takes it all back.
        modals.work = fillPaper();
        d.command(kPaper);
        EXPECT_EQ(doc.paper.m_szPaperName, QStringLiteral("B5"));
        EXPECT_EQ(doc.paper.m_nOrientation, 1);
        EXPECT_EQ(doc.paper.m_clrPaper, RGB(200, 220, 255));
        EXPECT_TRUE(d.app->document()->isModified());
        EXPECT_EQ(paperShown(d), QSize(2570, 1820));
        EXPECT_EQ(d.view->printerDefaults().settings.paperCode, 13);  // B5
        EXPECT_EQ(d.view->printerDefaults().settings.orientation, 2);
        d.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(modals.lastText(), QStringLiteral("用紙設定でセットしたデータをUNDOで戻してよいですか？"));
        EXPECT_EQ(doc.paper.m_szPaperName, QStringLiteral("A4"));
        EXPECT_EQ(doc.paper.m_nOrientation, 0);
        EXPECT_EQ(doc.paper.m_clrPaper, kColorNotSet);
        EXPECT_EQ(paperShown(d), QSize(2100, 2970));
        EXPECT_FALSE(d.frame->action(designer::cmd::kUndo)->isEnabled());
        modals.work = fillPaper();
        d.command(kPaper);
        EXPECT_EQ(doc.paper.m_szPaperName, QStringLiteral("B5"));

        // 運用ツール設定: the printer's tray by name, three copies.
        modals.work = fillOperation;
        d.command(kOperation);
        EXPECT_EQ(doc.options.m_strPrintDevice, QStringLiteral("Alpha"));
        EXPECT_EQ(doc.options.m_nPrintDefaultSource, 4);
        EXPECT_EQ(doc.options.m_nPrintCopies, 3);
        d.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc.options.m_strPrintDevice, QString());
        EXPECT_EQ(doc.options.m_nPrintCopies, 0);
        EXPECT_EQ(doc.paper.m_szPaperName, QStringLiteral("B5"));   // the step before stays
        d.command(kOperation);
        EXPECT_EQ(doc.options.m_nPrintCopies, 3);

        // ｿｰｽ出力: JAVA with the tag list, written beside the form.
        QString report;
        modals.work = [&](QDialog &dialog) {
            auto *source = dynamic_cast<printdialogs::CSourceOutDlg *>(&dialog);
            if (!source)
                return false;
            source->reportShown = [&](const printdialogs::SourceOutLogic::Written &w) {
                report = w.report;
            };
            source->languageRadio(2)->click();
            source->methodRadio(1)->click();
            source->generateButton()->click();
            source->accept();
            return true;
        };
        d.command(kSource);
        modals.work = nullptr;
        const QString java = QDir(dir.path()).filePath(QStringLiteral("SourceOut/納品書.java"));
        EXPECT_TRUE(QFile::exists(java));
        EXPECT_EQ(report, QStringLiteral("[%1]ファイルの出力を終了しました。").arg(java));

        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
    }
    SetSystemPrinters(nullptr);

    // Read back: the paper and the operation settings are in the file.
    CShowCtrl back;
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    EXPECT_EQ(back.m_doc.paper.m_szPaperName, QStringLiteral("B5"));
    EXPECT_EQ(back.m_doc.paper.m_nOrientation, 1);
    EXPECT_EQ(back.m_doc.paper.m_clrPaper, RGB(200, 220, 255));
    EXPECT_EQ(back.m_doc.options.m_strPrintDevice, QStringLiteral("Alpha"));
    EXPECT_EQ(back.m_doc.options.m_nPrintDefaultSource, 4);
    EXPECT_EQ(back.m_doc.options.m_nPrintCopies, 3);
}

} // namespace
