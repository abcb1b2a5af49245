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
#include "designer/view/commandids.h"
#include "designer/view/kqeditorview.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/qttranslations.h"
#include "tests/support/testpaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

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

inline QString FormHead()
{
    return QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                          "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n");
}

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
        if (!modal)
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

} // namespace journey
