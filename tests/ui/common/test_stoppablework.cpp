// Work run off the window's thread: quick work simply ends; long work shows
// a window whose キャンセル stops it, while the window's own thread keeps
// running its events.

#include "tests/support/guiapp.h"
#include "ui/common/stoppablework.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(StoppableWork, QuickWorkEnds)
{
    QWidget window;
    bool ran = false;
    bool stopped = false;
    EXPECT_TRUE(uicommon::RunStoppable(&window, QStringLiteral("..."), [&] { ran = true; },
                                       [&] { stopped = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(stopped);
}

TEST(StoppableWork, CancelStopsLongWorkAndTheWindowKeepsItsEvents)
{
    QWidget window;
    window.show();
    std::atomic<bool> stop{false};
    bool workThread = false;
    const auto work = [&] {
        workThread = QThread::currentThread() != window.thread();
        while (!stop.load())
            QThread::yieldCurrentThread();
    };
    int ticks = 0;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++ticks;
        auto *waiting = window.findChild<QProgressDialog *>();
        if (!waiting || !waiting->isVisible())
            return;
        for (QPushButton *button : waiting->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("キャンセル"))
                button->click();
        }
    });
    user.start();
    EXPECT_FALSE(uicommon::RunStoppable(&window, QStringLiteral("..."), work,
                                        [&] { stop = true; }));
    user.stop();
    EXPECT_TRUE(stop.load());
    EXPECT_TRUE(workThread);
    EXPECT_GT(ticks, 1);
}

} // namespace
