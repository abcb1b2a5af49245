// The designer's database dialog on the private PostgreSQL server: a long
// statement runs off the window's thread and stops at the window's
// "キャンセル"; what went wrong is told with the reader's one-line reason (a
// statement past the timeout, a role the reader refuses).

#include "platform/rds.h"
#include "platform/settings.h"
#include "tests/platform/postgres/postgresfixture.h"
#include "tests/support/guiapp.h"
#include "ui/common/stoppablework.h"
#include "ui/data/dbaccesslogic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using dbaccess::DbAccessLogic;
using pgtest::connectionFor;
using pgtest::Postgres;

const QString kSleep = QStringLiteral("select pg_sleep(3600)::text as a from (select 1) q");

// The statements of the reader role the server still runs.
int runningSleeps(const QString &folder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                QStringLiteral("pg-activity"));
    db.setHostName(folder);
    db.setDatabaseName(QStringLiteral("postgres"));
    db.setUserName(QStringLiteral("postgres"));
    int count = -1;
    if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select count(*) from pg_stat_activity where "
                                  "usename = 'reader' and state = 'active' and "
                                  "query like '%pg_sleep(3600)%'"))
            && q.next())
            count = q.value(0).toInt();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pg-activity"));
    return count;
}

// The dialog's reading of a statement that runs until stopped: the window
// keeps drawing (a timer of its thread fires), the waiting window offers
// キャンセル, which stops the statement on the server at once; nothing is
// told and nothing read.
TEST_F(Postgres, TheDialogsStatementRunsOffTheWindowsThreadAndStops)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    DbAccessLogic logic;
    QStringList said;
    logic.say = [&](const QString &t) { said << t; };
    logic.run = [&](const std::function<void()> &work, const std::function<void()> &stop) {
        return uicommon::RunStoppable(&window, QStringLiteral("..."), work, stop);
    };
    logic.connect = connectionFor(folder);
    logic.sql = kSleep;
    int ticks = 0;
    bool sawRunning = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++ticks;
        auto *waiting = window.findChild<QProgressDialog *>();
        if (!waiting || !waiting->isVisible() || runningSleeps(folder) != 1)
            return;
        sawRunning = true;
        const QList<QPushButton *> buttons = waiting->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == QStringLiteral("キャンセル"))
                button->click();
        }
        user.stop();
    });
    user.start();
    QElapsedTimer timer;
    timer.start();
    logic.ReadColumns(true);
    user.stop();
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(sawRunning);
    EXPECT_GT(ticks, 1);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    EXPECT_TRUE(logic.fields.isEmpty());
    EXPECT_EQ(runningSleeps(folder), 0);
}

// What the reader said reaches the user, one line under the dialog's own
// words: the statement past its timeout, and a role the reader refuses
// (in place of tables it does not list).
TEST_F(Postgres, TheDialogToldTheReadersReason)
{
    platform::writeSetting(QStringLiteral("Database"), QStringLiteral("StatementTimeout"), 1);
    DbAccessLogic logic;
    QStringList said;
    logic.say = [&](const QString &t) { said << t; };
    logic.connect = connectionFor(folder);
    logic.sql = kSleep;
    logic.ReadColumns(true);
    platform::writeSetting(QStringLiteral("Database"), QStringLiteral("StatementTimeout"), 60);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    const QStringList lines = said[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << said[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("SQL解析エラー"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("timeout"))) << lines[1].toStdString();

    said.clear();
    logic.connect = connectionFor(folder, QStringLiteral("postgres"));
    logic.sql = QStringLiteral("select id from vals");
    EXPECT_EQ(logic.Connect(logic.connect), 2);
    const QString report = logic.ConnectReport(2, true);
    EXPECT_TRUE(report.startsWith(QStringLiteral("接続エラー2\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("a superuser"))) << report.toStdString();
    logic.ReadColumns(true);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("データソースが設定されていません\n")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("AllowPrivilegedRole"))) << said[0].toStdString();
    EXPECT_EQ(said[0].count(u'\n'), 1);
}

// A connection that fails is one line, in the server's words, without the
// driver's "Unable to connect" under it.
TEST_F(Postgres, AFailedConnectionIsOneLine)
{
    CRds reader;
    EXPECT_EQ(reader.Open(connectionFor(folder).replace(QStringLiteral("location=postgres"),
                                                        QStringLiteral("location=none"))),
              2);
    EXPECT_FALSE(reader.LastError().isEmpty());
    EXPECT_FALSE(reader.LastError().contains(u'\n')) << reader.LastError().toStdString();
    EXPECT_FALSE(reader.LastError().contains(QStringLiteral("Unable to connect")))
        << reader.LastError().toStdString();
}

} // namespace
