// A user sets how a form reads its data from the designer's main window:
// データ読込時特殊設定 (no trimming of CSV fields), 文字コード設定 (UTF8),
// データ前処理 (packing detail rows three at a time, with a break column),
// undone with Ctrl+Z and set again, CSVデータを追加 (a second file appended),
// and DB接続設定 on a SQLite file: the source chosen in the connection
// dialog with a password, the tables listed, one double-clicked, the fields
// made; the form saved and read back, with no password in it.

#include "tests/designer/journeys/journey.h"

#include "engine/run/dbpassword.h"
#include "ui/data/addcsvdialogs.h"
#include "ui/data/csvremakedialog.h"
#include "ui/data/dbaccessdialog.h"
#include "ui/data/smalldatadialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// These ids serve twice: frame->action(id) finds the window's action to check its state, and
// d.command(id) runs it.
constexpr int kReadOptions = 32844;
constexpr int kCharCode = 9064;
constexpr int kCsvRemake = 32870;
constexpr int kTwoCsv = 32865;
constexpr int kDatabase = 7002;

// Builds the SQLite file the journey later connects to and returns its path. 売上 has the columns id
// and 金額, in that order, and the field names expected further down follow from it.
QString makeDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("sales.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journey-db"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table 売上 (id integer, 金額 integer)"));
        q.exec(QStringLiteral("create table 顧客 (id integer, 名前 text)"));
        q.exec(QStringLiteral("insert into 売上 values (1, 100)"));
        db.close();
    }
    // The connection may be removed only once no QSqlDatabase or QSqlQuery object still refers to
    // it, so both live in the inner block that has just ended. With either still alive Qt would
    // warn that the connection is in use.
    QSqlDatabase::removeDatabase(QStringLiteral("journey-db"));
    return path;
}

TEST(JourneyDataSettings, ReadOptionsCodePackingSecondCsvAndDatabase)
{
    QTemporaryDir dir;
    const QString database = makeDatabase(dir);
    // Taken before the designer touches the database and compared again at the end: connecting,
    // listing tables and making fields must leave the file byte for byte the same.
    const QByteArray databaseBytes = FileBytes(database);
    const QString form = QDir(dir.path()).filePath(QStringLiteral("売上表.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()
                                        + QStringLiteral("@Text\n\"Price\",100,-400,500,-500,0,0,0,0,0,0,4,0\n")));
    ModalWatcher modals;
    // Yes goes to every message box of the journey, the undo question after Ctrl+Z included.
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        // A reference into the live engine, not a copy, so each check below sees what the command
        // before it has just changed.
        const FormDocument &doc = d.engine().m_doc;
        for (int id : {kReadOptions, kCharCode, kCsvRemake, kTwoCsv, kDatabase})
            EXPECT_TRUE(d.frame->action(id)->isEnabled()) << id;

        // データ読込時特殊設定: the trim box off.
        modals.work = [](QDialog &dialog) {
            auto *options = dynamic_cast<CDataReadOptionDlg *>(&dialog);
            if (!options)
                return false;
            EXPECT_TRUE(options->box(1209)->isChecked());
            options->box(1209)->click();
            options->accept();
            return true;
        };
        d.command(kReadOptions);
        EXPECT_EQ(modals.seen.back().title, QStringLiteral("ﾃﾞｰﾀ読み込み時ｵﾌﾟｼｮﾝ"));
        // The flag runs opposite to the box: ticked means trimming, and clearing it stores 1.
        EXPECT_EQ(doc.options.m_bCsvTrim, 1);
        EXPECT_TRUE(d.app->document()->isModified());

        // 文字コード設定: UTF8.
        modals.work = [](QDialog &dialog) { return ChooseCharacterCode(dialog, 3); };
        d.command(kCharCode);
        EXPECT_EQ(doc.options.m_nTextDataType, 3);

        // データ前処理: 明細行パック proposes 3, 5 and 3; break column 4 is
        // refused, 1 taken. (OK is pressed from the event loop: the watcher
        // answers the refusal and meets the dialog again.)
        int attempts = 0;
        modals.work = [&attempts](QDialog &dialog) {
            auto *remake = dynamic_cast<CCsvDataRemake *>(&dialog);
            if (!remake)
                return false;
            // The handler meets this dialog more than once. With the radio already set from the
            // refused attempt, neither the click nor the check of the proposed values is repeated.
            if (!remake->modeRadio(1)->isChecked()) {
                QTest::mouseClick(remake->modeRadio(1), Qt::LeftButton);
                // The three edits are joined without a separator, so 3, 5 and 3 read as "353".
                EXPECT_EQ(remake->startEdit()->text() + remake->endEdit()->text()
                              + remake->maximumEdit()->text(),
                          QStringLiteral("353"));
            }
            // The counter goes up after the comparison: the first pass sees 0 and types 4, every
            // later one types 1. It lives outside the handler, so the run after the undo starts
            // with 1 and meets no refusal.
            remake->breaksEdit()->setText(attempts++ == 0 ? QStringLiteral("4") : QStringLiteral("1"));
            QTimer::singleShot(0, remake, [remake] { remake->accept(); });
            return true;
        };
        d.command(kCsvRemake);
        bool refused = false;
        // The whole list is searched because the dialog, met again after the refusal, is recorded
        // behind it; the last entry would not be the message.
        for (const ModalSeen &seen : modals.seen)
            refused = refused || seen.text.startsWith(QStringLiteral("明細Pack、ブレーク情報が正しくありません。"));
        EXPECT_TRUE(refused);
        EXPECT_EQ(doc.data.m_nDistMode, 1);
        EXPECT_EQ(doc.data.m_nDistModeValues, (std::array<int, 3>{3, 5, 3}));
        EXPECT_EQ(doc.data.m_nDistModeBreaks[0], 1);
        // The undo asks first, and the Yes from modals.answer lets it go on, taking the mode from
        // 1 back to 0.
        d.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(modals.lastText(), QStringLiteral("データ形式設定でセットしたデータをUNDOで戻してよいですか？"));
        EXPECT_EQ(doc.data.m_nDistMode, 0);
        d.command(kCsvRemake);
        EXPECT_EQ(doc.data.m_nDistMode, 1);

        // CSVデータを追加: appended after the first file.
        modals.work = [](QDialog &dialog) {
            auto *type = dynamic_cast<CAddCsvTypeDlg *>(&dialog);
            if (!type)
                return false;
            type->radio(1)->click();
            type->accept();
            return true;
        };
        d.command(kTwoCsv);
        EXPECT_EQ(doc.data.m_nAddCsvCount, 1);
        EXPECT_EQ(doc.data.m_nAddCsvT[0], 1);
        EXPECT_TRUE(d.frame->action(kTwoCsv)->isChecked());

        // DB接続設定: the source through the connection dialog, a table
        // double-clicked, the fields made, OK.
        modals.work = [&](QDialog &dialog) {
            // One handler serves both dialogs. The database dialog comes first with an empty table
            // list and gets a queued click on 1013; the connection dialog is then filled in here;
            // when the database dialog is met again its list has tables and the rest runs.
            if (auto *connection = dynamic_cast<CDbConnectDlg *>(&dialog)) {
                connection->kindBox()->setCurrentIndex(0);
                connection->databaseEdit()->setText(database);
                connection->accept();
                return true;
            }
            auto *db = dynamic_cast<CDBDlg *>(&dialog);
            if (!db)
                return false;
            if (db->tableList()->count() == 0) {
                // Queued so that this handler returns before the connection dialog opens, rather
                // than waiting inside the click.
                QTimer::singleShot(0, db->button(1013), &QPushButton::click);
                return true;
            }
            EXPECT_EQ(db->kindEdit()->text(), QStringLiteral("QSQLITE"));
            const QList<QListWidgetItem *> found = db->tableList()->findItems(QStringLiteral("売上"), Qt::MatchExactly);
            // Without the table, front() on the empty list would be undefined, so the dialog is
            // left unhandled and the checks on the SQL and fields fail instead.
            if (found.isEmpty())
                return false;
            db->tableList()->setCurrentItem(found.front());
            emit db->tableList()->itemDoubleClicked(found.front());
            db->button(1003)->click();
            db->accept();
            return true;
        };
        d.command(kDatabase);
        // The handler is dropped once its command is done, so that no later dialog is worked by
        // it.
        modals.work = nullptr;
        EXPECT_EQ(doc.data.m_strSql, QStringLiteral("SELECT * FROM \"売上\""));
        // An ASSERT, since the next lines index both entries. The names are table and column
        // joined by a dot.
        ASSERT_EQ(doc.data.m_dbFields.size(), 2u);
        EXPECT_EQ(doc.data.m_dbFields[0].m_strName, QStringLiteral("売上.id"));
        EXPECT_EQ(doc.data.m_dbFields[1].m_strName, QStringLiteral("売上.金額"));
        EXPECT_TRUE(doc.data.m_strConnect.contains(database));

        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
    }
    EXPECT_EQ(FileBytes(database), databaseBytes);

    // A fresh engine reads the form after the designer is gone, so these values can come only from
    // the saved file.
    CShowCtrl back;
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    EXPECT_EQ(back.m_doc.options.m_bCsvTrim, 1);
    EXPECT_EQ(back.m_doc.options.m_nTextDataType, 3);
    EXPECT_EQ(back.m_doc.data.m_nDistMode, 1);
    EXPECT_EQ(back.m_doc.data.m_nDistModeBreaks[0], 1);
    EXPECT_EQ(back.m_doc.data.m_nAddCsvCount, 1);
    EXPECT_EQ(back.m_doc.data.m_strSql, QStringLiteral("SELECT * FROM \"売上\""));
    ASSERT_EQ(back.m_doc.data.m_dbFields.size(), 2u);
    EXPECT_FALSE(FileBytes(form).contains("Password"));
}

} // namespace
