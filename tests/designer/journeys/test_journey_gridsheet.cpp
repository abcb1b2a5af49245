// A user opens the detail grid's property sheet with a double click on its
// rows, sets seven rows on the general page, dotted row lines on the
// ruled-line page and two blanks around the data on the character page,
// presses OK and takes the whole sheet back with one Ctrl+Z; done again and
// saved, formtool finds the values in the file.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "engine/grid/gridobj.h"
#include "tests/support/editundo.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

TEST(Journey, GridSheetChangedOnThreePagesSavedAndUndoneAtOnce)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("meisai.qvf"));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/grid/meisai.qvf"), form));
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CGridObj *grid = nullptr;
    for (CDrawObj *object : d.engine().FormObjects().pointers())
        if (auto *g = dynamic_cast<CGridObj *>(object))
            grid = g;
    ASSERT_NE(grid, nullptr);
    const QString before = testsupport::FormTextOf(d.engine());
    const GRIDDEFAULT old = grid->d;

    QStringList pagesSeen;
    bool accepted = false;
    const std::function<bool(QDialog &)> work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        auto *list = sheet->findChild<QListWidget *>();
        auto show = [&](int row) {
            list->setCurrentRow(row);
            pagesSeen << sheet->ActivePage()->Caption();
        };
        // "固有項目": the rows up from 5 to 7 with the arrows.
        show(0);
        auto *up = sheet->ActivePage()->findChild<QToolButton *>(QStringLiteral("1060up"));
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        // "罫線": dotted row lines.
        show(2);
        QTest::mouseClick(sheet->ActivePage()->findChild<QRadioButton *>(QStringLiteral("1109")),
                          Qt::LeftButton);
        // "文字設定": two blanks around the data.
        show(4);
        auto *spaces = sheet->ActivePage()->findChild<QSpinBox *>(QStringLiteral("1053"));
        spaces->setFocus();
        spaces->selectAll();
        QTest::keyClicks(spaces, QStringLiteral("2"));
        accepted = sheet->PressOk();
        return true;
    };
    modals.work = work;
    // A double click on the rows, below the title cells.
    d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("グリッドプロパティ"));
    EXPECT_EQ(pagesSeen, (QStringList{QStringLiteral("固有項目"), QStringLiteral("罫線"),
                                      QStringLiteral("文字設定")}));
    EXPECT_EQ(grid->d.Rows, 7);
    EXPECT_EQ(grid->d.GyoSenSyu, 1);
    EXPECT_EQ(grid->d.AddSpace, 2);

    // One Ctrl+Z asks once and gives the whole sheet back.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral(
                  "グリッド　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    EXPECT_EQ(grid->d.Rows, old.Rows);
    EXPECT_EQ(grid->d.GyoSenSyu, old.GyoSenSyu);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // Done again and saved (saving starts a new history): formtool finds
    // the values in the file.
    modals.work = work;
    pagesSeen.clear();
    // The canvas draws the grid again, as it does after every undo.
    d.view->viewport()->repaint();
    accepted = false;
    d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    d.key(Qt::Key_S, Qt::ControlModifier);
    const QString text = dir.filePath(QStringLiteral("meisai.txt"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("unpack"), form, text}).exitCode, 0);
    QFile unpacked(text);
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(unpacked.readAll());
    for (const char *line : {"!\"Rows\",7", "!\"GyoSenSyu\",1", "!\"AddSpace\",2"})
        EXPECT_TRUE(written.contains(QString::fromUtf8(line))) << line;
}

} // namespace
