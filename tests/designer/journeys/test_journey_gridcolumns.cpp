// A user inserts and deletes columns of a detail grid from the grid's menu
// on the designer's main window: two columns before the second through the
// insert dialog, taken back with Ctrl+Z; the second column deleted through
// the delete dialog, told that a macro named it, and taken back too. Then the
// same on the grid's sheet: a separator and a group title set on their pages
// and a column inserted on "明細欄　列の設定" in one sheet, saved; a column
// deleted in the next, saved: in the file every column data control, macro,
// separator and group title stays on its column.

#include "tests/designer/journeys/journey.h"

#include "engine/base/columnrefs.h"
#include "engine/grid/gridobj.h"
#include "tests/support/testpaths.h"
#include "ui/table/columndialogs.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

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

void ClickRow(QTableWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, 0)).center());
}

void Click(QWidget *page, const char *name)
{
    QTest::mouseClick(page->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
}

void TypeInto(QWidget *page, const char *name, int value)
{
    TypeInto(page->findChild<QSpinBox *>(QString::fromLatin1(name)), value);
}

// Every line is in the saved form `text`.
::testing::AssertionResult HoldsLines(const QString &text, std::initializer_list<const char *> lines)
{
    for (const char *line : lines)
        if (!text.contains(QString::fromUtf8(line)))
            return ::testing::AssertionFailure() << "no line " << line << " in\n" << text.toStdString();
    return ::testing::AssertionSuccess();
}

TEST(Journey, GridSheetColumnsKeepTheirControlsSeparatorsAndGroupTitles)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("grid/meisai.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CGridObj *grid = FirstGrid(d.objects());
    ASSERT_NE(grid, nullptr);
    const POINT point = grid->d.pnt;
    const int rows = point.y - grid->d.TytlHi - 100;

    // A separator on 金額 (column 4) and a group title over 単価 and 金額,
    // then a column inserted before 数量: one sheet.
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        CPropPage *separators = ShowSheetPage(*sheet, QStringLiteral("3桁区切罫線"));
        if (!separators)
            return false;
        Click(separators, "add");
        TypeInto(separators, "column", 4);
        CPropPage *groups = ShowSheetPage(*sheet, QStringLiteral("タイトル欄　罫線"));
        if (!groups)
            return false;
        Click(groups, "add");
        TypeInto(groups, "column", 3);
        TypeInto(groups, "range", 2);
        CPropPage *columns = ShowSheetPage(*sheet, QStringLiteral("明細欄　列の設定"));
        ClickRow(columns->findChild<QTableWidget *>(QStringLiteral("1075")), 1);
        Click(columns, "1133");
        accepted = sheet->PressOk();
        return true;
    };
    d.doubleClick(point.x + 100, rows);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    d.key(Qt::Key_S, Qt::ControlModifier);
    QString saved = UnpackedForm(dir, form);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(HoldsLines(
        saved, {"!\"colmCnt\",5", "!\"txt\",\"品名\",\"Title 2\",\"数量\",\"単価\",\"金額\"",
                "!\"CNTROL\",3,1,0,\"##,###\"", "!\"CNTROL\",4,8,0,\"[3]*[4]\"",
                "!\"CNTROL\",4,1,0,\"##,###\"", "!\"KUGIRI\",4,0,0,",
                "!\"tytlkeisen\",3,2,50,1,"}));
    EXPECT_FALSE(saved.contains(QStringLiteral("!\"CNTROL\",2,"))) << saved.toStdString();

    // The next sheet deletes 数量 (now the third row); the amount's macro
    // named it, and the page says so.
    QStringList said;
    accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        CPropPage *columns = ShowSheetPage(*sheet, QStringLiteral("明細欄　列の設定"));
        if (!columns)
            return false;
        ClickRow(columns->findChild<QTableWidget *>(QStringLiteral("1075")), 2);
        // The page's message is a window of its own over the sheet.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&said] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said << box->text();
                box->buttons().value(0)->click();
            }
        });
        answer.start();
        Click(columns, "1134");
        answer.stop();
        accepted = sheet->PressOk();
        return true;
    };
    d.view->viewport()->repaint();
    d.doubleClick(point.x + 100, rows);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_EQ(said, QStringList{BrokenMacroColumnsMessage(1)});
    d.key(Qt::Key_S, Qt::ControlModifier);
    saved = UnpackedForm(dir, form);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(HoldsLines(
        saved, {"!\"colmCnt\",4", "!\"txt\",\"品名\",\"Title 2\",\"単価\",\"金額\"",
                "!\"CNTROL\",2,1,0,\"##,###\"", "!\"CNTROL\",3,8,0,\"[<<<##3##>>>]*[3]\"",
                "!\"CNTROL\",3,1,0,\"##,###\"", "!\"KUGIRI\",3,0,0,",
                "!\"tytlkeisen\",2,2,50,1,"}));
    EXPECT_FALSE(saved.contains(QStringLiteral("!\"CNTROL\",4,"))) << saved.toStdString();
}

} // namespace
