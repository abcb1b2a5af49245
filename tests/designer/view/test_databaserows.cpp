// The canvas and a form's database: a form whose test data come from a
// server that takes the connection and never answers paints at once, and its
// rows are read apart from the paint, where the connect timeout ends the
// reading with the designer's message.

#include "designer/view/kqeditorview.h"
#include "engine/run/showctrl.h"
#include "platform/settings.h"
#include "tests/support/guiapp.h"
#include "tests/support/silentserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Lets the event loop run until `done` or `ms` have passed.
template <typename Done>
bool spinUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done();
}

} // namespace

TEST(DatabaseRowsView, ASilentServerHoldsNeitherThePaintNorTheDesignerForEver)
{
    // The server holds its connections 12 s: longer than the connect
    // timeout set here, and a bound for a paint that would wait for it.
    testsupport::SilentServer server(12000);
    ASSERT_GT(server.port(), 0);
    platform::writeSetting(QStringLiteral("Database"), QStringLiteral("ConnectTimeout"), 2);
    struct Restore {
        ~Restore() { platform::openUserSettings()->remove(QStringLiteral("Database/ConnectTimeout")); }
    } restore;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    const QString form = dir.filePath(QStringLiteral("F.qvf"));
    {
        QFile file(form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "@EditorVer\r\n8.0.0\r\n\r\n"
                       "@DBSet\r\nConnect:Provider=PostgreSQL OLE DB Provider;Data Source=127.0.0.1;"
                       "Port=%1;location=forms;User ID=reader\r\nsql:select name from vals\r\n"
                       "name,Name\r\n\r\n"
                       "@Font\r\n\"Arial\",9,P\r\n\r\n"
                       "@Text\r\n\"Name\",100,-100,500,-200,0,0,0,0,0,0,0,0\r\n\r\n")
                       .arg(server.port())
                       .toUtf8());
        QFile kind(dir.filePath(QStringLiteral("TestData/F.inf")));
        ASSERT_TRUE(kind.open(QIODevice::WriteOnly));
        kind.write("0,4\r\n");
    }
    CShowCtrl engine;
    designer::CKQEditorView view(engine);
    QStringList told;
    view.messageShown = [&](const QString &text) { told << text; };
    view.resize(600, 700);
    ASSERT_TRUE(view.OpenDocumentForm(form));
    view.show();

    QElapsedTimer paint;
    paint.start();
    const QImage shown = view.renderViewport();
    EXPECT_LT(paint.elapsed(), 1000);
    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

    // The reading runs after the paint and ends within the connect timeout
    // (2 s, well before the server lets go), told once.
    QElapsedTimer reading;
    reading.start();
    ASSERT_TRUE(spinUntil([&] { return !told.isEmpty(); }, 10000));
    EXPECT_LT(reading.elapsed(), 8000);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが読み込めませんでした。\n"
                                      "the database server did not answer within 2 s"));
    // Later paints draw without the rows and ask nothing again.
    paint.restart();
    view.renderViewport();
    EXPECT_LT(paint.elapsed(), 1000);
    spinUntil([] { return false; }, 300);
    EXPECT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
}
