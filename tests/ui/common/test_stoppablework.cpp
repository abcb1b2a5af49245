// Work run off the window's thread: quick work simply ends; long work shows
// a window whose キャンセル stops it, while the window's own thread keeps
// running its events.

#include "tests/support/guiapp.h"
#include "ui/common/stoppablework.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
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
        // Ten seconds at most: a キャンセル that never comes fails the test
        // rather than hanging it.
        QElapsedTimer waited;
        waited.start();
        while (!stop.load() && !waited.hasExpired(10000))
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
        // Clicked as the user does: once the window shows, input reaches it.
        for (QPushButton *button : waiting->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("キャンセル"))
                QTest::mouseClick(button, Qt::LeftButton);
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

// A window that counts the closes it was asked for.
class Counted : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->ignore();
    }
};

// Before its window shows, the work's caller takes no input: a second click
// on the button that started it (a double click), a key on it, a click on
// another button or the user closing the window would otherwise run inside
// the first handler, which would then go on over what they changed. The
// program's own calls still reach it, and input comes back when the work ends.
TEST(StoppableWork, TheCallerTakesNoInputUntilTheWindowShows)
{
    Counted window;
    auto *layout = new QVBoxLayout(&window);
    auto *start = new QPushButton(QStringLiteral("接続"));
    auto *other = new QPushButton(QStringLiteral("OK"));
    auto *edit = new QLineEdit;
    layout->addWidget(start);
    layout->addWidget(other);
    layout->addWidget(edit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    start->setFocus();

    int depth = 0, deepest = 0, started = 0, othered = 0;
    std::atomic<bool> tried{false};
    QObject::connect(other, &QPushButton::clicked, [&] { ++othered; });
    QObject::connect(start, &QPushButton::clicked, [&] {
        ++started;
        deepest = std::max(deepest, ++depth);
        // The work waits for the input below, well before its window would
        // show (a handler run again inside this one gives up after a while
        // instead of waiting for input that waits for it).
        EXPECT_TRUE(uicommon::RunStoppable(
            &window, QStringLiteral("..."),
            [&] {
                for (int ms = 0; !tried.load() && ms < 200; ++ms)
                    QThread::msleep(1);
            },
            [] {}));
        --depth;
    });
    QTimer::singleShot(10, [&] {
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::mouseDClick(start, Qt::LeftButton);
        QTest::keyClick(start, Qt::Key_Space);
        QTest::mouseClick(other, Qt::LeftButton);
        QInputMethodEvent composed;  // a word committed by the input method
        composed.setCommitString(QStringLiteral("売上"));
        qApp->notify(edit, &composed);
        QCloseEvent byUser;
        QSpontaneKeyEvent::setSpontaneous(&byUser);
        qApp->notify(&window, &byUser);  // sendEvent would make it the program's
        QCloseEvent byProgram;
        QCoreApplication::sendEvent(&window, &byProgram);
        tried = true;
    });
    start->click();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(othered, 0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(window.closes, 1);

    // The work over, the same input is the user's again.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(othered, 1);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("売上"));
    qApp->notify(edit, &composed);
    EXPECT_EQ(edit->text(), QStringLiteral("売上"));
    QCloseEvent byUser;
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    qApp->notify(&window, &byUser);
    EXPECT_EQ(window.closes, 2);
}

} // namespace
