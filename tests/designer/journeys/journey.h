#pragma once
// The designer as a user meets it: the application object starts the real
// main window (ribbon, docks, status bar) at 1400 x 1000, keys and clicks go
// to the canvas, and every modal box or dialog that opens is read and
// answered by a watcher, as a user would read and answer it.

#include "designer/app/kqeditorapp.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/ribbon.h"
#include "designer/app/statuspanes.h"
#include "designer/app/subpane.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/view/commandids.h"
#include "designer/view/kqeditorview.h"
#include "designer/wizard/grouppages.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "engine/base/textfile.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/qttranslations.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"
#include "tests/support/typing.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/smalldatadialogs.h"
#include "ui/data/testdatadialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/mount.h>

namespace journey {

inline constexpr QSize kWindow{1400, 1000};

// Writes a form text as the designer's files are written (Shift-JIS).
inline bool WriteFormText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(platform::encodeText(text, platform::TextCode::ShiftJis)) > 0;
}

// A copy of a saved form fixture (tests/data/...) in `dir`, writable.
inline QString CopyFormFixture(const QTemporaryDir &dir, const QString &fixture)
{
    const QString copy = dir.filePath(QFileInfo(fixture).fileName());
    if (!QFile::copy(testsupport::DataPath("/") + fixture, copy))
        return QString();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// A file's bytes, empty when it cannot be read.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString FormHead()
{
    return QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                          "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n");
}

// The saved form's text, unpacked as the reader reads it (packed or plain);
// empty when it cannot be read.
inline QString SavedText(const QString &form)
{
    CTextFile file;
    if (!file.Open(form, "r", CTextFile::kCodeAutoForm))
        return QString();
    QString text;
    QString line;
    while (file.ReadLine(line))
        text += line + u'\n';
    return text;
}

// A tmpfs of `kilobytes` at `folder`: a file system of the test's own that
// can be filled or made read-only (the superuser writes through mere
// permissions). False where the test may not mount one.
inline bool MountTmpfs(const QString &folder, int kilobytes)
{
    const QByteArray options = QByteArray("size=") + QByteArray::number(kilobytes) + "k";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                   options.constData())
           == 0;
}

// Unmounts its folder when it goes.
struct Mounted {
    QString folder;
    ~Mounted()
    {
        if (!folder.isEmpty())
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
};

// One modal window as it was met.
struct ModalSeen {
    QString title;
    QString text;
    QStringList buttons;
};

// Answers every modal window while it lives: message boxes with the button
// `answer` picks (the escape button when it picks none), other dialogs with
// Cancel. What each said is kept.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::look);
        m_timer.start();
    }
    std::function<QMessageBox::StandardButton(const QMessageBox &)> answer;
    // Works a dialog as the user would; false leaves it to Cancel.
    std::function<bool(QDialog &)> work;
    std::vector<ModalSeen> seen;

    QString lastText() const { return seen.empty() ? QString() : seen.back().text; }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || busy(modal))
            return;
        ModalSeen s;
        s.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            s.text = box->text();
            for (QAbstractButton *button : box->buttons())
                s.buttons << button->text();
            seen.push_back(s);
            QAbstractButton *chosen = nullptr;
            if (answer)
                chosen = box->button(answer(*box));
            if (!chosen)
                chosen = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            if (chosen)
                chosen->click();
            else
                box->reject();
            return;
        }
        seen.push_back(s);
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (dialog && work && work(*dialog))
            return;
        if (dialog)
            dialog->reject();
        else
            modal->close();
    }

    // True while `modal` is inside one of its own handlers: the tick came
    // from an event loop the handler runs (a connection or a statement
    // worked off the window's thread, a wait), deeper than the loop the
    // window was first met in. Its user waits for the handler to end; a
    // click from in there would act on a state the handler has not finished,
    // and the handler goes on after it (it may even close the window under
    // the user's answer). A box the handler opens is a window of its own and
    // is answered.
    bool busy(QWidget *modal)
    {
        const int level = QThread::currentThread()->loopLevel();
        std::erase_if(m_levels, [](const MetAt &m) { return !m.window || !m.window->isVisible(); });
        for (MetAt &met : m_levels) {
            if (met.window != modal)
                continue;
            if (level > met.level)
                return true;
            met.level = level;
            return false;
        }
        m_levels.push_back({modal, level});
        return false;
    }

    // The event loop level each window on screen was first met at.
    struct MetAt {
        QPointer<QWidget> window;
        int level = 0;
    };
    std::vector<MetAt> m_levels;
    QTimer m_timer;
};

// The designer started on `form` (none: an empty start) in a window of 1400 x 1000.
struct Designer {
    explicit Designer(const QString &form = QString())
    {
        static const bool translated = platform::installQtTranslations(*qApp);
        (void)translated;
        designer::CKQEditorApp::InitEngineServices();
        app = std::make_unique<designer::CKQEditorApp>(std::make_unique<QSettings>(
            settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        app->setInteractive(true);
        // Ctrl from an earlier journey's keys is not held at this start.
        app->ctrlHeld = [] { return false; };
        started = app->InitInstance(form.isEmpty() ? QStringList{} : QStringList{form});
        frame = app->frame();
        view = frame->FindDesignView();
        // The user's screen: a window of 1400 x 1000, as a window manager
        // gives it some time after the first show.
        frame->showNormal();
        frame->resize(kWindow);
        frame->activateWindow();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(frame);
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    ~Designer()
    {
        // Closing a changed form asks; the journey has said what it wanted.
        if (app && app->document())
            app->document()->SetModifiedFlag(false);
    }

    CShowCtrl &engine() const { return view->engine(); }
    std::vector<CDrawObj *> objects() const { return engine().FormObjects().pointers(); }
    std::vector<CDrawObj *> selection() const { return engine().Editor().Selection(); }
    QPoint client(int x, int y) const { return view->formToClient(QPoint(x, y)); }
    void click(int x, int y, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, m, client(x, y));
    }
    // As the window system delivers it: a click, then the second press as a
    // double click and its release.
    void doubleClick(int x, int y)
    {
        click(x, y);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, client(x, y));
    }
    void drag(int x1, int y1, int x2, int y2)
    {
        QWidget *port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, client(x1, y1));
        QTest::mouseMove(port, (client(x1, y1) + client(x2, y2)) / 2);
        QTest::mouseMove(port, client(x2, y2));
        QTest::mouseRelease(port, Qt::LeftButton, {}, client(x2, y2));
    }
    // A key as the user presses it on the focused widget.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        // Back in the main window after a dialog, as the user is: its
        // shortcuts answer only while it is the active window.
        if (!QApplication::activeModalWidget() && !frame->isActiveWindow()) {
            frame->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(frame);
        }
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
        QTest::keyClick(target, k, m);
    }
    void command(int id) const
    {
        if (QAction *a = frame->action(id))
            a->trigger();
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<designer::CKQEditorApp> app;
    designer::CMainFrame *frame = nullptr;
    designer::CKQEditorView *view = nullptr;
    bool started = false;
};

// What a user sees of a form with unsaved changes: the "*" after its name in
// the title, and the document that asks before it is closed.
inline ::testing::AssertionResult ShowsChanged(const Designer &d)
{
    const QString title = d.frame->windowTitle();
    if (!d.app->document()->isModified())
        return ::testing::AssertionFailure() << "the document is not marked changed";
    if (!title.contains(QStringLiteral("* - KQEditor")))
        return ::testing::AssertionFailure() << "the title shows no change: " << qPrintable(title);
    return ::testing::AssertionSuccess();
}

// The ribbon's button action of command `id`, or null. As a user reaches it:
// the tab of the page that holds it is opened first (a page's buttons are
// made when it is first shown).
inline QAction *RibbonAction(const Designer &d, int id)
{
    designer::CRibbonBar *ribbon = d.frame->ribbon();
    QTabWidget *tabs = ribbon ? ribbon->tabs() : nullptr;
    for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
        const QString name = tabs->tabText(tab);
        for (const QString &panel : ribbon->panelNames(name)) {
            const std::vector<int> ids = ribbon->panelIds(name, panel);
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
                tabs->setCurrentIndex(tab);
                return d.frame->findChild<QAction *>(QStringLiteral("ribbon%1").arg(id));
            }
        }
    }
    return d.frame->findChild<QAction *>(QStringLiteral("ribbon%1").arg(id));
}

// Opens the canvas menu at the form point (x, y) and picks the command `id`
// when it is there and enabled; false when it is not.
inline bool CanvasMenuCommand(Designer &d, int x, int y, int id)
{
    bool found = false;
    d.view->showContextMenu = [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->data().toInt() != id || !action->isEnabled())
                continue;
            found = true;
            action->trigger();
            return;
        }
    };
    const QPoint at = d.client(x, y);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(d.view->viewport(), &event);
    d.view->showContextMenu = nullptr;
    return found;
}

// Shows the sheet's page with `caption` as a click in its page list does;
// null when the sheet has no such page.
inline CPropPage *ShowSheetPage(CEditPropSheet &sheet, const QString &caption)
{
    auto *list = sheet.findChild<QListWidget *>();
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->text() == caption) {
            list->setCurrentRow(row);
            return sheet.ActivePage();
        }
    }
    return nullptr;
}

// The saved form as formtool unpacks it (UTF-8 text); empty when it fails.
inline QString UnpackedForm(const QTemporaryDir &dir, const QString &form)
{
    const QString text = dir.filePath(QFileInfo(form).completeBaseName() + QStringLiteral(".txt"));
    QFile::remove(text);
    if (testsupport::RunFormtool({QStringLiteral("unpack"), form, text}).exitCode != 0)
        return QString();
    QFile unpacked(text);
    return unpacked.open(QIODevice::ReadOnly) ? QString::fromUtf8(unpacked.readAll()) : QString();
}

inline QString StaticText(const CDrawObj *object)
{
    const auto *text = dynamic_cast<const CStaticPrntObj *>(object);
    return text ? text->m_data.m_strText : QString();
}

// The first static whose text is `text`, or null.
inline CDrawObj *FindStatic(const std::vector<CDrawObj *> &objects, const QString &text)
{
    for (CDrawObj *object : objects) {
        if (StaticText(object) == text)
            return object;
    }
    return nullptr;
}

// The folder pane's item of the form `name`, or null.
inline QTreeWidgetItem *FormItem(const designer::CSubPane &pane, const QString &name)
{
    QTreeWidgetItem *root = pane.tree()->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (root->child(i)->text(0) == name)
            return root->child(i);
    }
    return nullptr;
}

// A click on a form of the folder pane, which opens it.
inline void ClickItem(designer::CSubPane &pane, QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTreeWidget *tree = pane.tree();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    // The user sees the form drawn before going on.
    QApplication::processEvents();
}

// Types `text` into the focused field as a user does (tests/support/typing.h).
using testsupport::TypeText;

// A file dialog answered as a user does: gone to the folder of `path`, its
// name typed into the name field and the accept button clicked. False when
// `dialog` is no file dialog.
inline bool AnswerFileDialog(QDialog &dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    auto *name = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    auto *box = files ? files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    if (!name || !box)
        return false;
    const QFileInfo target(path);
    files->setDirectory(target.absolutePath());
    // The dialog is the active window, as it is on the user's screen: the
    // name field has the focus the typing needs (a name typed into a field
    // without focus leaves the file selected in the list chosen).
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(files);
    files->activateWindow();
    [[maybe_unused]] const bool active =
        QTest::qWaitFor([files] { return QApplication::activeWindow() == files; });
    TypeText(name, target.fileName());
    // The completion list the typing may have opened goes, as a click
    // elsewhere closes it.
    if (QCompleter *completer = name->completer(); completer && completer->popup()->isVisible())
        completer->popup()->hide();
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// For ModalWatcher::work: in the data-object dialog the first object is
// picked, `tag` typed as its name, OK.
inline bool RenameFirstDataObject(QDialog &dialog, const QString &tag)
{
    auto *objects = dynamic_cast<CDataObjDlg *>(&dialog);
    if (!objects)
        return false;
    objects->list()->setCurrentItem(objects->list()->topLevelItem(0));
    objects->tagEdit()->clear();
    QTest::keyClicks(objects->tagEdit(), tag);
    objects->accept();
    return true;
}

// For ModalWatcher::work: "文字コード設定" answered with its choice `index`
// (0 自動 … 3 UTF8), OK.
inline bool ChooseCharacterCode(QDialog &dialog, int index)
{
    auto *code = dynamic_cast<CReadMojiCodeDlg *>(&dialog);
    if (!code)
        return false;
    code->radio(index)->click();
    code->accept();
    return true;
}

// For ModalWatcher::work: "テストデータ" answered with the kind `kind`
// (0 sample data, 1-2 the test CSV, 3-4 the database), OK. What choosing
// it says is heard in `told`: the watcher cannot answer a box opened inside
// its own answer.
inline bool ChooseTestDataKind(QDialog &dialog, int kind, QStringList &told)
{
    auto *data = qobject_cast<TestDataDialog *>(&dialog);
    if (!data)
        return false;
    data->messageShown = [&told](const QString &said) { told << said; };
    data->kindButton(kind)->click();
    data->accept();
    return true;
}

// Drags what is picked in `source` from row `row` onto row `targetRow` of
// `target`: pressed, moved past the drag distance, moved over the target
// and released there.
inline void DragPickedRows(wizard::CWzdDivGrpListCtrl *source, int row,
                           wizard::CWzdDivGrpListCtrl *target, int targetRow)
{
    QTreeWidgetItem *from = source->topLevelItem(row);
    QTreeWidgetItem *to = target->topLevelItem(targetRow);
    if (!from || !to)
        return;
    QWidget *port = source->viewport();
    const QPoint at = source->visualItemRect(from).center();
    const QPoint drop = target->visualItemRect(to).center();
    QTest::mouseMove(port, at);
    QTest::mousePress(port, Qt::LeftButton, {}, at);
    QTest::mouseMove(port, at + QPoint(0, 12));
    QTest::mouseMove(target->viewport(), drop - QPoint(2, 0));
    QTest::mouseMove(target->viewport(), drop);
    QTest::mouseRelease(target->viewport(), Qt::LeftButton, {}, drop);
}

// Drags row `row` of a wizard's item list onto row `targetRow` of another
// with the mouse, picked with a click first.
inline void DragListRow(wizard::CWzdDivGrpListCtrl *source, int row,
                        wizard::CWzdDivGrpListCtrl *target, int targetRow)
{
    if (QTreeWidgetItem *from = source->topLevelItem(row))
        QTest::mouseClick(source->viewport(), Qt::LeftButton, {},
                          source->visualItemRect(from).center());
    DragPickedRows(source, row, target, targetRow);
}

// The page of the new-form wizard on screen, worked by its controls
// (object names "c<id>").
struct WizardPage {
    wizard::CWzdFileNewSheet &sheet;
    wizard::Page page;

    template <class W = QWidget>
    W *control(int id) const
    {
        QWidget *shown = sheet.page(page);
        return shown ? shown->findChild<W *>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    void type(int id, const QString &text) const
    {
        if (QWidget *field = control(id))
            TypeText(field, text);
    }
    void click(int id) const
    {
        if (auto *button = control<QAbstractButton>(id))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void next() const { QTest::mouseClick(sheet.nextButton(), Qt::LeftButton); }
    void finish() const { QTest::mouseClick(sheet.finishButton(), Qt::LeftButton); }
    void cancel() const
    {
        if (auto *button = sheet.findChild<QPushButton *>(QStringLiteral("cancel")))
            QTest::mouseClick(button, Qt::LeftButton);
    }
};

// Works the real new-form wizard as a user does, for a ModalWatcher: each
// time the sheet shows a page, that page's step runs once, from the event
// loop as a user's clicks come (so a box a click opens is answered by the
// watcher meanwhile). A page without a step is left with Cancel; a page that
// stays after its step (a refusal) is cancelled after a while, so that the
// journey fails on what it checks instead of hanging.
class WizardDriver
{
public:
    using Step = std::function<void(const WizardPage &page)>;
    std::map<wizard::Page, Step> steps;
    std::vector<wizard::Page> met;  // the pages in the order they were shown
    int sheets = 0;                 // wizards met

    // For ModalWatcher::work: true when `dialog` is the wizard.
    bool operator()(QDialog &dialog)
    {
        auto *sheet = dynamic_cast<wizard::CWzdFileNewSheet *>(&dialog);
        if (!sheet)
            return false;
        if (m_pending)
            return true;
        const wizard::Page page = sheet->flow().current();
        if (sheet == m_sheet.data() && page == m_page) {
            // 2 s of ticks: the step's page did not go.
            if (++m_waited > kPatience)
                dialog.reject();
            return true;
        }
        if (sheet != m_sheet.data())
            ++sheets;
        m_sheet = sheet;
        m_page = page;
        m_waited = 0;
        met.push_back(page);
        const auto found = steps.find(page);
        if (found == steps.end()) {
            dialog.reject();
            return true;
        }
        m_pending = true;
        QTimer::singleShot(0, sheet, [this, sheet, page, step = found->second] {
            m_pending = false;
            step(WizardPage{*sheet, page});
        });
        return true;
    }

private:
    static constexpr int kPatience = 400;
    QPointer<QDialog> m_sheet;
    wizard::Page m_page = wizard::Page::Step0;
    int m_waited = 0;
    bool m_pending = false;
};

// The wizard's first two pages as a user fills them for a blank form over a
// data file: the name typed, 次へ; "用意してある", "CSVﾌｧｲﾙ指定" (the
// watcher answers its file dialog), 次へ.
inline void NameABlankFormOverData(WizardDriver &driver, const QString &name)
{
    driver.steps[wizard::Page::Step0] = [name](const WizardPage &p) {
        p.type(1062, name);
        p.next();
    };
    driver.steps[wizard::Page::Step1] = [](const WizardPage &p) {
        p.click(1397);
        p.click(1200);
        p.next();
    };
}

} // namespace journey
