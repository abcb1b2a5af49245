/*
 * Checks the designer's main window, status bar, version warning, document and application object
 * by driving them directly and reading their state back. The window tests build a frame over a
 * document and settings of their own, send it commands, button clicks or dock codes, then ask the
 * frame, its docks and its view what changed. The document tests put a form file in a temporary
 * folder, open it through the engine and watch the form path, the modified flag and the save
 * callback. The application tests start from an INI store in a temporary folder, and let the event
 * loop run where the result comes after start-up.
 */
#include "designer/view/commandids.h"
#include "designer/app/kqeditorapp.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/splashwnd.h"
#include "designer/app/statuspanes.h"
#include "designer/app/woringdlg.h"
#include "designer/view/kqeditorview.h"
#include "engine/run/showctrl.h"
#include "tests/support/formtext.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// A frame over a document and settings of its own.
struct Frame {
    // The settings are filled in before the frame is built, because the dock layout is already in
    // place when the constructor returns: Frame(4) has its data-link pane on the right without a
    // further call.
    explicit Frame(int dockMode = 0, int stepWizard = 0)
    {
        settings.dockPaneMode = dockMode;
        settings.stepWizard = stepWizard;
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(1000, 800);
    }
    QDockWidget *dock(int id) const { return frame->dock(id); }
    Qt::DockWidgetArea area(int id) const { return frame->dockWidgetArea(dock(id)); }
    // Qt lists the docks that share a tab group with the given one, without that dock itself, so
    // finding the data-link pane there means the two are tabbed together.
    bool tabbed() const
    {
        return frame->tabifiedDockWidgets(dock(cmd::kFilePaneId)).contains(
            dock(cmd::kDataLinkPaneId));
    }

    // Members are destroyed in reverse order, so the frame goes first, while the document and
    // settings it was built on still exist. Keep it declared last.
    UserSettings settings;
    CKQEditorDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST(MainFrame, DocksHaveTheirCaptionsAndSides)
{
    Frame f;
    EXPECT_EQ(f.dock(cmd::kFilePaneId)->windowTitle(), QStringLiteral("ファイル情報"));
    EXPECT_EQ(f.dock(cmd::kDataLinkPaneId)->windowTitle(),
              QStringLiteral("ＣＳＶデータつなぎ情報"));
    EXPECT_EQ(f.dock(cmd::kStepGuidePaneId)->windowTitle(), QStringLiteral("ウイザード"));
    EXPECT_EQ(f.area(cmd::kFilePaneId), Qt::LeftDockWidgetArea);
    EXPECT_EQ(f.area(cmd::kDataLinkPaneId), Qt::BottomDockWidgetArea);
    EXPECT_EQ(f.area(cmd::kStepGuidePaneId), Qt::TopDockWidgetArea);
    EXPECT_EQ(f.dock(cmd::kStepGuidePaneId)->widget()->height(), kStepGuideHeight);
    EXPECT_EQ(f.frame->objectToolbar()->windowTitle(), QStringLiteral("オブジェクト"));
    EXPECT_EQ(f.frame->rulerRowHeight(), 20);
    EXPECT_EQ(f.frame->rulerColumnWidth(), 32);
}

// Layout 6 is the tabbed one. With setting 0 the swap goes 0, 6, 0, and the second click must also
// undo the tabbing and put the data-link pane back at the bottom. The clicks go through the status
// bar's button, so its connection to the frame is covered too.
TEST(MainFrame, SwapFromSettingZeroGoesToATabAndBack)
{
    Frame f(0);
    f.frame->statusPanes()->button(cmd::kSwapDocks)->click();
    EXPECT_EQ(f.frame->GetDockLayout(), 6);
    EXPECT_TRUE(f.tabbed());
    f.frame->statusPanes()->button(cmd::kSwapDocks)->click();
    EXPECT_EQ(f.frame->GetDockLayout(), 0);
    EXPECT_FALSE(f.tabbed());
    EXPECT_EQ(f.area(cmd::kDataLinkPaneId), Qt::BottomDockWidgetArea);
}

// Here the swap partner is 0 and not 6: the layouts run 4, 0, 4. The code -2 asks for the swap and
// is not itself a layout number, as GetDockLayout shows after each call.
TEST(MainFrame, SwapFromSettingFourGivesLayoutZeroThenFour)
{
    Frame f(4);
    EXPECT_EQ(f.area(cmd::kDataLinkPaneId), Qt::RightDockWidgetArea);
    f.frame->ArrangeDockPanes(-2);
    EXPECT_EQ(f.frame->GetDockLayout(), 0);
    EXPECT_EQ(f.area(cmd::kDataLinkPaneId), Qt::BottomDockWidgetArea);
    f.frame->ArrangeDockPanes(-2);
    EXPECT_EQ(f.frame->GetDockLayout(), 4);
    EXPECT_EQ(f.area(cmd::kDataLinkPaneId), Qt::RightDockWidgetArea);
}

// Code -4 closes the step guide. Neither a plain layout (0) nor code -3 may bring it back in the
// same frame.
TEST(MainFrame, ClosedStepGuideStaysHiddenUntilRestart)
{
    Frame f;
    // The window is never shown, so isVisible() would be false for every dock. isHidden() tells
    // whether the dock itself was hidden, which is what these tests ask.
    EXPECT_FALSE(f.dock(cmd::kStepGuidePaneId)->isHidden());
    f.frame->ArrangeDockPanes(-4);
    EXPECT_TRUE(f.dock(cmd::kStepGuidePaneId)->isHidden());
    f.frame->ArrangeDockPanes(0);
    f.frame->ArrangeDockPanes(-3);
    EXPECT_TRUE(f.dock(cmd::kStepGuidePaneId)->isHidden());
    // A second frame with default settings of its own, made while the first still lives: the
    // closing belongs to one frame and is not shared through the process.
    Frame restarted;
    EXPECT_FALSE(restarted.dock(cmd::kStepGuidePaneId)->isHidden());
}

// Leaving full screen must go back to what the settings ask for, not simply show every pane. With
// stepWizard at 1 the guide is away before, during and after, while the other two panes and the
// rulers return.
TEST(MainFrame, FullScreenHidesRulersAndPanesAndBringsThemBack)
{
    Frame f(0, 1);
    f.frame->action(cmd::kFullScreen)->trigger();
    EXPECT_TRUE(f.frame->fullScreen());
    EXPECT_EQ(f.frame->rulerRowHeight(), 0);
    EXPECT_EQ(f.frame->rulerColumnWidth(), 0);
    EXPECT_TRUE(f.dock(cmd::kFilePaneId)->isHidden());
    EXPECT_TRUE(f.dock(cmd::kDataLinkPaneId)->isHidden());
    EXPECT_TRUE(f.dock(cmd::kStepGuidePaneId)->isHidden());
    f.frame->action(cmd::kFullScreen)->trigger();
    EXPECT_EQ(f.frame->rulerRowHeight(), 20);
    EXPECT_FALSE(f.dock(cmd::kFilePaneId)->isHidden());
    EXPECT_FALSE(f.dock(cmd::kDataLinkPaneId)->isHidden());
    // "StepWzard" is 1: the step guide stays away.
    EXPECT_TRUE(f.dock(cmd::kStepGuidePaneId)->isHidden());
}

// The first argument of BroadcastViewEvent picks the receivers: 2 the view, 1 the pane listeners,
// 0 both. In the view, code 13 gives display mode 3 and code 14 mode 4, so each delivery shows.
TEST(MainFrame, EventsReachTheirTargetsByReach)
{
    Frame f;
    std::vector<int> pane;
    f.frame->addPaneListener([&](int code, int) { pane.push_back(code); });
    f.frame->BroadcastViewEvent(2, 13, 0);   // the view only
    EXPECT_EQ(f.frame->FindDesignView()->pageDisplayMode(), 3);
    EXPECT_TRUE(pane.empty());
    f.frame->BroadcastViewEvent(1, 12, 0);   // the pane only
    EXPECT_EQ(f.frame->FindDesignView()->pageDisplayMode(), 3);
    EXPECT_EQ(pane, std::vector<int>{12});
    // The view raises this event itself, and it comes back to the view through the frame as well
    // as reaching the listener. The listener's list then holds 12 and 14, but not the 13 meant for
    // the view.
    f.frame->FindDesignView()->NotifyFrame(14);  // reach 0: both
    EXPECT_EQ(f.frame->FindDesignView()->pageDisplayMode(), 4);
    EXPECT_EQ(pane, (std::vector<int>{12, 14}));
}

// The colour actions are shared by the colour buttons, and the button last marked open decides
// which colour a choice changes. Colours are COLORREF values, with red in the lowest byte:
// 0x000080 is a dark red and 0xFF0000 a full blue.
TEST(MainFrame, ColourChoicesGoToTheOpenButton)
{
    Frame f;
    f.frame->setOpenColourButton(cmd::kTextColourButton);
    f.frame->action(20004)->trigger();
    EXPECT_EQ(f.frame->textColour(), 0x000080u);
    EXPECT_EQ(f.frame->lastTextColourChoice(), 20004);
    f.frame->setOpenColourButton(cmd::kLineColourButton);
    f.frame->action(20013)->trigger();
    EXPECT_EQ(f.frame->lineColour(), 0xFF0000u);
    EXPECT_EQ(f.frame->textColour(), 0x000080u);
    // With no button open, a colour choice leaves the line colour alone. The no-fill action needs
    // no open button: it sets the fill to COLORREF(-1), which lies outside the 24-bit colours.
    f.frame->setOpenColourButton(0);
    f.frame->action(20001)->trigger();
    EXPECT_EQ(f.frame->lineColour(), 0xFF0000u);
    f.frame->action(cmd::kNoFill)->trigger();
    EXPECT_EQ(f.frame->fillColour(), COLORREF(-1));
}

TEST(MainFrame, HelpOpensThePageThroughOneOpener)
{
    Frame f;
    QStringList opened;
    // The callback takes the place of opening a page for real and records the path. Only the end
    // of the path is compared, so the folder in front of it may differ between machines.
    f.frame->openHelpPage = [&](const QString &path) {
        opened << path;
        return true;
    };
    f.frame->action(cmd::kHelpEditing)->trigger();
    // An ASSERT, because the next line indexes the list and must not run when nothing was opened.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("help/html/S_デザイン.htm")));
}

TEST(StatusBar, PanesAndZoomReadOut)
{
    Frame f;
    StatusPanes *s = f.frame->statusPanes();
    EXPECT_EQ(s->paneText(cmd::kPaneItem1), QStringLiteral("項目１"));
    EXPECT_EQ(s->paneText(cmd::kPaneItem4), QStringLiteral("項目４"));
    EXPECT_EQ(s->paneText(cmd::kPaneDataNumber), QStringLiteral("データ別番号"));
    EXPECT_EQ(s->slider()->minimum(), 25);
    EXPECT_EQ(s->slider()->maximum(), 500);
    // Item numbers count from 1, so number 2 writes the pane at kPaneItem1 + 1. Number 0 names no
    // single item, and with an empty text it leaves the third pane blank.
    s->ShowItemInfoText(QString(), 0);
    EXPECT_TRUE(s->paneText(cmd::kPaneItem1 + 2).isEmpty());
    s->ShowItemInfoText(QStringLiteral("x"), 2);
    EXPECT_EQ(s->paneText(cmd::kPaneItem1 + 1), QStringLiteral("x"));
    s->ShowZoom(87);
    EXPECT_EQ(s->paneText(cmd::kPaneZoom), QStringLiteral("87%"));
    QSignalSpy chosen(s, &StatusPanes::zoomChosen);
    // One step down from 87 lands on 80, not 86. It must send the signal exactly once, and the
    // frame must pass the value on to the view, whose zoom is read last.
    s->stepSlider(-1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.last().at(0).toInt(), 80);
    EXPECT_EQ(f.frame->FindDesignView()->zoom(), 80);
}

// The mode is switched on and off again on the same dialog, since each call must set both controls
// and not just hide one of them. The dialog is never shown, so isHidden() is the question to ask.
TEST(VersionWarning, CancelModeOffersCancelAndNoCheckBox)
{
    CWoringDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン警報"));
    dialog.setCancelMode(true);
    EXPECT_TRUE(dialog.checkBox()->isHidden());
    EXPECT_FALSE(dialog.cancelButton()->isHidden());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("キャンセル"));
    dialog.setCancelMode(false);
    EXPECT_FALSE(dialog.checkBox()->isHidden());
    EXPECT_TRUE(dialog.cancelButton()->isHidden());
}

// A document with the rule form loaded into its engine.
struct LoadedDocument {
    // The order of the members matters: the path of the form is built from dir, so dir must come
    // first. It is also destroyed last, and the folder is removed then.
    QTemporaryDir dir;
    CKQEditorDoc doc;
    QString form = dir.filePath(QStringLiteral("rule.qvf"));
    // Writes the form, opens it, then marks the document modified, so that a successful save can
    // be seen by the flag being cleared and a failed one by it staying set.
    LoadedDocument()
    {
        testsupport::WritePlainForm("/designer/rule.txt", form);
        doc.engine().OpenForm(nullptr, form);
        doc.setFormPath(form);
        doc.SetModifiedFlag(true);
    }
};

// The callback is for a change of path. Saving to the path already held clears the modified flag
// and stays silent.
TEST(Document, SaveUnderItsOwnPathSendsNoEvent)
{
    LoadedDocument d;
    int events = 0;
    d.doc.savedUnderNewPath = [&](const QString &) { ++events; };
    ASSERT_TRUE(d.doc.OnSaveDocument(d.form));
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(d.doc.isModified());
}

// The target has no extension. The file on disk, the document's path and the path given to the
// callback must all be the completed one: "invoice" becomes "invoice.qvf" in each.
TEST(Document, SaveUnderANewNameAddsQvfAndBecomesTheFormPath)
{
    LoadedDocument d;
    QStringList events;
    d.doc.savedUnderNewPath = [&](const QString &path) { events << path; };
    const QString target = d.dir.filePath(QStringLiteral("invoice"));
    ASSERT_TRUE(d.doc.OnSaveDocument(target));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".qvf")));
    EXPECT_EQ(d.doc.formPath(), target + QStringLiteral(".qvf"));
    EXPECT_EQ(events, QStringList{target + QStringLiteral(".qvf")});
}

TEST(Document, FailedSaveStaysModifiedAndSaysSo)
{
    LoadedDocument d;
    int events = 0;
    d.doc.savedUnderNewPath = [&](const QString &) { ++events; };
    // The folder "missing/folder" does not exist, and opening a file for writing does not create
    // folders, so the save fails. The document must then keep its old path, its flag and its
    // silence, and hold an error text.
    const QString target = d.dir.filePath(QStringLiteral("missing/folder/x.qvf"));
    EXPECT_FALSE(d.doc.OnSaveDocument(target));
    EXPECT_TRUE(d.doc.isModified());
    EXPECT_FALSE(d.doc.saveError().isEmpty());
    EXPECT_EQ(d.doc.formPath(), d.form);
    EXPECT_EQ(events, 0);
}

TEST(Document, CancelledVersionWarningKeepsTheFormUnsaved)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("old.qvf"));
    QFile text(testsupport::DataPath("/designer/rule.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    QFile out(form);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A form of an older editor: saving asks first.
    out.write(text.readAll().replace("8.0.0", "7.1.0"));
    // Closing flushes the buffered text to disk. Without it OpenForm could read an empty or
    // partial file.
    out.close();
    CKQEditorDoc doc;
    int asked = 0;
    // Returning false is the user's cancel. The counter covers both the opening and the saving
    // below, so its final 1 means one question in all.
    doc.engine().SetVersionDialogs(nullptr, [&] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(doc.engine().OpenForm(nullptr, form));
    doc.setFormPath(form);
    doc.SetModifiedFlag(true);
    // A path not used before, so a file found there afterwards could only come from a save that
    // went on despite the cancel.
    const QString target = dir.filePath(QStringLiteral("new.qvf"));
    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(doc.isModified());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(doc.formPath(), form);
}

TEST(MainFrame, AcceleratorsOfTable128)
{
    Frame f;
    // An action may carry several shortcuts, so the test looks for one in the list and leaves room
    // for others.
    EXPECT_TRUE(f.frame->action(cmd::kSave)->shortcuts().contains(QKeySequence(u"Ctrl+S"_qs)));
    EXPECT_TRUE(f.frame->action(cmd::kSave)->isEnabled());
    EXPECT_TRUE(f.frame->action(cmd::kUndo)->shortcuts().contains(
        QKeySequence(u"Alt+Backspace"_qs)));
    // Editing commands come with their issues: present, disabled.
    EXPECT_FALSE(f.frame->action(cmd::kUndo)->isEnabled());
    EXPECT_FALSE(f.frame->action(cmd::kPaste)->isEnabled());
}

// The six additions leave f6, f5, f4, f3, f2, as the sixth pushes out f1. Adding f3 again moves it
// to the front without a second entry: f3, f6, f5, f4, f2. A second document then reads that order
// from the store, where dir1 is the most recent.
TEST(Document, RecentFoldersKeepFiveMostRecentFirstAcrossARestart)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    {
        CKQEditorDoc doc;
        for (int i = 1; i <= 6; ++i)
            doc.AddRecentFolder(QStringLiteral("/f%1").arg(i));
        doc.AddRecentFolder(QStringLiteral("/f3"));
        doc.WriteRecentFolders(store);
    }
    CKQEditorDoc doc;
    doc.ReadRecentFolders(store);
    EXPECT_EQ(doc.recentFolders(),
              (QStringList{"/f3", "/f6", "/f5", "/f4", "/f2"}));
    EXPECT_EQ(store.value(QStringLiteral("KQEditor/Recent Dir List/dir1")).toString(),
              QStringLiteral("/f3"));
}

TEST(Application, StartsOnAFormFitsItAndForgetsTheWindowStateAtExit)
{
    QTemporaryDir dir;
    // The capital extension is deliberate input: the title must drop it just as it would ".qvf",
    // giving "Rule", while formPath keeps the spelling.
    const QString form = dir.filePath(QStringLiteral("Rule.QVF"));
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", form));
    auto store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                             QSettings::IniFormat);
    // Stored before the start, so that its absence after ExitInstance shows a removal and not a
    // key that never existed.
    store->setValue(QStringLiteral("KQEditor/Settings/State"), 1);
    CKQEditorApp::InitEngineServices();
    // The store moves into the application here. From now on it is reached through app.store(), as
    // the local pointer is null.
    CKQEditorApp app(std::move(store));
    app.setInteractive(false);
    ASSERT_TRUE(app.InitInstance({form}));
    EXPECT_EQ(app.formPath(), form);
    EXPECT_EQ(app.document()->title(), QStringLiteral("Rule"));
    CKQEditorView *view = app.frame()->FindDesignView();
    // The fit takes place once the event loop runs, which it does inside wait(). The spy has to be
    // connected before that or it would miss the signal.
    QSignalSpy zoomed(view, &ui::PageDesk::zoomChanged);
    ASSERT_TRUE(zoomed.wait(2000));
    // The fit became a percentage; the read-out shows the slider's place.
    EXPECT_GT(view->zoom(), 1);
    // The slider covers 25 to 500, so the read-out is clamped while the view is not: a fit of 18
    // percent would read "25%".
    EXPECT_EQ(app.frame()->statusPanes()->paneText(cmd::kPaneZoom),
              QStringLiteral("%1%").arg(std::clamp(view->zoom(), 25, 500)));
    app.ExitInstance();
    EXPECT_FALSE(app.store().contains(QStringLiteral("KQEditor/Settings/State")));
    // The test never set this key, so finding 150 shows that the application wrote its own
    // settings. INI files hold text, hence the comparison as a string.
    EXPECT_EQ(app.store().value(QStringLiteral("TavrinDezo/8/SubViewWidth")).toString(),
              QStringLiteral("150"));
}

TEST(Application, SplashShowsForASecondOnlyWithoutArguments)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("rule.qvf"));
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", form));
    {
        // The block ends the first application before the second starts. CSplashWnd::current() is
        // static, so both would otherwise share it.
        CKQEditorApp app(std::make_unique<QSettings>(dir.filePath(QStringLiteral("a.ini")),
                                                     QSettings::IniFormat));
        ASSERT_TRUE(app.InitInstance({form}));
        EXPECT_EQ(CSplashWnd::current(), nullptr);
    }
    CKQEditorApp app(std::make_unique<QSettings>(dir.filePath(QStringLiteral("b.ini")),
                                                 QSettings::IniFormat));
    ASSERT_TRUE(app.InitInstance({}));
    CSplashWnd *splash = CSplashWnd::current();
    ASSERT_NE(splash, nullptr);
    // The splash deletes itself, so the test waits for destroyed() and must not use the pointer
    // after that. The three seconds are an upper limit, not the expected time.
    QSignalSpy gone(splash, &QObject::destroyed);
    EXPECT_TRUE(gone.wait(3000));
    EXPECT_EQ(CSplashWnd::current(), nullptr);
}

TEST(Application, AnUnreadableFormIsReported)
{
    QTemporaryDir dir;
    auto store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                             QSettings::IniFormat);
    CKQEditorApp app(std::move(store));
    app.setInteractive(false);
    // A form that cannot be opened makes InitInstance return false, and the text kept in
    // startError has to name the file.
    EXPECT_FALSE(app.InitInstance({dir.filePath(QStringLiteral("none.qvf"))}));
    EXPECT_TRUE(app.startError().contains(QStringLiteral("none.qvf")));
}

} // namespace
