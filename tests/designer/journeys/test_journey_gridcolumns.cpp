// A user inserts and deletes columns of a detail grid from the grid's menu
// on the designer's main window: two columns before the second through the
// insert dialog, taken back with Ctrl+Z; the second column deleted through
// the delete dialog, told that a macro named it, and taken back too.

#include "tests/designer/journeys/journey.h"

#include "engine/grid/gridobj.h"
#include "tests/support/testpaths.h"
#include "ui/table/columndialogs.h"

#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace journey;

CGridObj *FirstGrid(const std::vector<CDrawObj *> &objects)
{
    for (CDrawObj *object : objects)
        if (auto *grid = dynamic_cast<CGridObj *>(object))
            return grid;
    return nullptr;
}

void TypeInto(QSpinBox *spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}

TEST(Journey, InsertAndDeleteGridColumnsFromTheGridMenu)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("meisai.qvf"));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/grid/meisai.qvf"), form));
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CGridObj *grid = FirstGrid(d.objects());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->d.colmCnt, 4);
    // Into the grid's detail rows, below its title.
    const POINT point = grid->d.pnt;
    d.click(point.x + 100, point.y - 120);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{grid});
    const int steps = d.engine().UndoList().step;

    // "列の挿入": two columns before the second, one step.
    modals.work = [](QDialog &dialog) {
        auto *insert = dynamic_cast<CInsColmDlg *>(&dialog);
        if (!insert)
            return false;
        TypeInto(insert->positionSpin(), 2);
        TypeInto(insert->countSpin(), 2);
        insert->accept();
        return true;
    };
    ASSERT_TRUE(CanvasMenuCommand(d, point.x + 100, point.y - 120, 152));
    EXPECT_EQ(grid->d.colmCnt, 6);
    EXPECT_EQ(grid->d.titles[1], QStringLiteral("Title 2"));
    EXPECT_EQ(grid->d.titles[3], QStringLiteral("数量"));
    ASSERT_EQ(grid->d.Cntrol.size(), 3u);
    EXPECT_EQ(grid->d.Cntrol[1].text, QStringLiteral("[4]*[5]"));
    EXPECT_EQ(d.engine().UndoList().step, steps + 1);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->d.colmCnt, 4);
    EXPECT_EQ(grid->d.titles[1], QStringLiteral("数量"));
    EXPECT_EQ(grid->d.Cntrol[1].text, QStringLiteral("[2]*[3]"));

    // "列の削除": the second column; the amount's macro named it.
    modals.work = [](QDialog &dialog) {
        auto *remove = dynamic_cast<CDelColmDlg *>(&dialog);
        if (!remove)
            return false;
        TypeInto(remove->columnSpin(), 2);
        remove->accept();
        return true;
    };
    const size_t seen = modals.seen.size();
    ASSERT_TRUE(CanvasMenuCommand(d, point.x + 100, point.y - 120, 153));
    EXPECT_EQ(grid->d.colmCnt, 3);
    EXPECT_EQ(grid->d.titles[1], QStringLiteral("単価"));
    EXPECT_EQ(grid->d.Cntrol[1].text, QStringLiteral("[<<<##2##>>>]*[2]"));
    ASSERT_GE(modals.seen.size(), seen + 2);
    EXPECT_EQ(modals.lastText(), QStringLiteral("マクロに変換できない列が1件あり、修正しています。\n"
                                                "[[x] → [<<<##x##>>>]"));
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->d.colmCnt, 4);
    EXPECT_EQ(grid->d.titles[1], QStringLiteral("数量"));
    EXPECT_EQ(grid->d.Cntrol[1].text, QStringLiteral("[2]*[3]"));
}

} // namespace
