#include "ui/common/stoppablework.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <limits>
#include <memory>

namespace uicommon {

namespace {

// How long work runs before its window shows: quick work shows none.
constexpr int kShowAfterMs = 300;

// Until the window shows, the caller's windows take no input. A click or a
// key there would run a handler inside the one that is waiting (a second
// connection under the first, a command on the form the work reads), and the
// waiting handler would then go on over what that one changed. Input is held
// back as by a busy window; once the window shows, its modality does this.
class HoldInput : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        case QEvent::Close:
            // A window closed by the user, not by the program.
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

bool RunStoppable(QWidget *parent, const QString &text, const std::function<void()> &work,
                  const std::function<void()> &stop)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QProgressDialog window(text, QStringLiteral("キャンセル"), 0, 0, parent);
    window.setWindowModality(Qt::WindowModal);
    window.setAutoClose(false);
    window.setAutoReset(false);
    // It shows only when the timer below says so, not on its own.
    window.setMinimumDuration(std::numeric_limits<int>::max());
    bool stopped = false;
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // The window goes at once; the work ends soon after.
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&] {
        if (stopped)
            return;
        stopped = true;
        stop();
    });
    auto hold = std::make_unique<HoldInput>();
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &window, [&] {
        if (!thread->isRunning())
            return;
        hold.reset();
        window.show();
    });
    qApp->installEventFilter(hold.get());
    thread->start();
    show.start(kShowAfterMs);
    // The window's cursor while waiting: the caller may have set a busy one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (!thread->isFinished())
        loop.exec();
    QApplication::restoreOverrideCursor();
    thread->wait();
    window.hide();
    return !stopped;
}

} // namespace uicommon
