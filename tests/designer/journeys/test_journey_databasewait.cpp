// A user's keys and clicks while the designer reads a database form's test
// rows: the reading runs off the window's thread and the canvas waits for
// it, so a Delete or a drag on the canvas then would change the form under
// the reading. They are held back until the progress window shows; its
// キャンセル stops the statement, and the same keys and clicks afterwards
// do what they say.

#include "tests/designer/journeys/journey.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace journey;

constexpr int kTestData = 32827;

// A statement that is slow but only reads: a count over a recursive
// sequence (some seconds) joined to the rows. The user stops it first.
const QString kSlowSql = QStringLiteral(
    "select name from vals, (with recursive seq(x) as (select 1 union all select x + 1 from seq "
    "where x < 20000000) select count(*) as n from seq) order by id");

QString MakeDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("rows.db"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wait-db"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table vals (id integer, name text)"));
        q.exec(QStringLiteral("insert into vals values (1, 'row1')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wait-db"));
    return path;
}

// What the user sees of the form's objects: their texts and places.
std::vector<std::tuple<std::string, int, int, int, int>> Shown(const Designer &d)
{
    std::vector<std::tuple<std::string, int, int, int, int>> shown;
    for (const CDrawObj *object : d.objects())
        shown.emplace_back(StaticText(object).toStdString(), object->m_rect.left,
                           object->m_rect.top, object->m_rect.right, object->m_rect.bottom);
    return shown;
}

TEST(JourneyDatabaseWait, KeysAndClicksWhileTheTestRowsAreReadDoNotReachTheForm)
{
    QTemporaryDir dir;
    const QString database = MakeDatabase(dir);
    const QString form = dir.filePath(QStringLiteral("F.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@DBSet\nConnect:Driver=QSQLITE;Database=%1\nsql:%2\nname,Name\n\n"
                                   "@Static\n\"削除\",100,-100,900,-300,0,0,0,0,1,0,4,0\n\n"
                                   "@Static\n\"移動\",100,-600,900,-800,0,0,0,0,1,0,4,0\n\n")
                        .arg(database, kSlowSql)));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    ASSERT_EQ(d.objects().size(), 2u);
    d.click(500, -200);
    ASSERT_EQ(d.selection().size(), 1u);
    ASSERT_EQ(StaticText(d.selection().front()), QStringLiteral("削除"));
    const auto before = Shown(d);
    const bool modifiedBefore = d.app->document()->isModified();

    // The user works on while the rows are read: Delete on the selected
    // static, the other dragged; then キャンセル once the progress window
    // shows. The reading is met from its own wait, as the user meets it.
    bool tried = false, shown = false;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *waiting = d.view->findChild<QProgressDialog *>();
        if (!waiting)
            return;
        if (!tried) {
            tried = true;
            // As Designer::key sends it, without making the window active
            // first: that would wait, and the reading is what is waited on.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : d.view, Qt::Key_Delete);
            d.drag(500, -700, 700, -700);
        }
        if (waiting->isVisible() && !shown) {
            shown = true;
            for (QPushButton *button : waiting->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("キャンセル"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    user.start();
    // テストデータ: the database's rows shown; the canvas reads them apart
    // from its paint.
    // The progress window is the user's to answer, above.
    QStringList told;
    modals.work = [&](QDialog &dialog) {
        return qobject_cast<QProgressDialog *>(&dialog) || ChooseTestDataKind(dialog, 4, told);
    };
    d.command(kTestData);
    // Back on the canvas after the dialog.
    d.view->setFocus(Qt::OtherFocusReason);
    const bool ended = QTest::qWaitFor(
        [&] { return tried && !d.view->findChild<QProgressDialog *>(); }, 30000);
    user.stop();
    ASSERT_TRUE(ended) << "the reading never started or never ended";
    EXPECT_TRUE(shown) << "the progress window never showed";
    EXPECT_EQ(Shown(d), before) << "input reached the form while its rows were read";
    EXPECT_EQ(d.app->document()->isModified(), modifiedBefore);
    // Stopped by the user: nothing to tell.
    for (const ModalSeen &seen : modals.seen)
        EXPECT_TRUE(seen.text.isEmpty()) << qPrintable(seen.text);

    // The reading over, the same keys and clicks are the user's again.
    d.key(Qt::Key_Delete);
    ASSERT_EQ(d.objects().size(), 1u);
    EXPECT_EQ(StaticText(d.objects().front()), QStringLiteral("移動"));
    EXPECT_TRUE(ShowsChanged(d));
    const int left = d.objects().front()->m_rect.left;
    d.drag(500, -700, 700, -700);
    EXPECT_GT(d.objects().front()->m_rect.left, left);
}

} // namespace
