#include "ui/common/stoppablework.h"

#include <QApplication>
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
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &window, [&] {
        if (thread->isRunning())
            window.show();
    });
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
