// The sticker start dialog: numbering row by row and column by column, the
// cells' geometry, the fall-back of a start beyond the sheet, and a click
// choosing the start.

#include "control/window/stickerskip.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(StickerSkip, NumberingAndGeometry)
{
    const auto rowOne = [](const std::vector<SEELDATA> &cells) {
        std::vector<int> numbers;
        for (const SEELDATA &c : cells) {
            if (c.row == 1)
                numbers.push_back(c.number);
        }
        return numbers;
    };
    EXPECT_EQ(rowOne(StickerCells(3, 4, 0)), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(rowOne(StickerCells(3, 4, 1)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(StickerCells(0, 4, 1).empty());
    EXPECT_TRUE(StickerCells(3, 0, 1).empty());

    // Cells inside the 300-unit area, left to right and top to bottom,
    // never touching; every number once.
    const std::vector<SEELDATA> cells = StickerCells(3, 4, 0, 1.0);
    ASSERT_EQ(cells.size(), 12u);
    std::vector<bool> seen(13, false);
    for (const SEELDATA &c : cells) {
        EXPECT_GT(c.left, 60);
        EXPECT_LT(c.right, 360);
        EXPECT_GT(c.top, 70);
        EXPECT_LT(c.bottom, 370);
        EXPECT_LT(c.left, c.right);
        EXPECT_LT(c.top, c.bottom);
        ASSERT_TRUE(c.number >= 1 && c.number <= 12);
        EXPECT_FALSE(seen[size_t(c.number)]);
        seen[size_t(c.number)] = true;
    }
    EXPECT_LT(cells[0].right, cells[1].left);
    EXPECT_LT(cells[0].bottom, cells[3].top);

    EXPECT_EQ(StickerStartShown(13, 3, 4), 1);
    EXPECT_EQ(StickerStartShown(12, 3, 4), 12);
    EXPECT_EQ(StickerStartShown(0, 3, 4), 1);
    EXPECT_EQ(StickerDirectionText(1), QStringLiteral("行毎"));
    EXPECT_EQ(StickerDirectionText(0), QStringLiteral("列毎"));
}

TEST(StickerSkip, AClickChoosesTheStart)
{
    CSeelSkipDlg dialog;
    EXPECT_EQ(dialog.windowTitle(),
              QStringLiteral("スキップシール　（指定シールから印刷を始めます）"));
    dialog.SetLayout(13, 3, 4, 0);
    EXPECT_EQ(dialog.GetStart(), 1);
    EXPECT_EQ(dialog.text(1003)->text(), QStringLiteral("1"));
    dialog.SetLayout(5, 3, 4, 0);
    EXPECT_EQ(dialog.text(1003)->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.text(1005)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.text(1006)->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.text(1007)->text(), QStringLiteral("列毎"));
    dialog.show();
    // Outside every cell: nothing changes.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(dialog.GetStart(), 5);
    const SEELDATA *twelve = nullptr;
    for (const SEELDATA &c : dialog.cells()) {
        if (c.number == 12)
            twelve = &c;
    }
    ASSERT_NE(twelve, nullptr);
    QTest::mouseClick(&dialog, Qt::LeftButton, {},
                      QPoint((twelve->left + twelve->right) / 2, (twelve->top + twelve->bottom) / 2));
    EXPECT_EQ(dialog.GetStart(), 12);
    EXPECT_EQ(dialog.text(1005)->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.text(1006)->text(), QStringLiteral("3"));
    const QImage grab = dialog.grab().toImage();
    EXPECT_EQ(grab.pixelColor((twelve->left + twelve->right) / 2, twelve->bottom - 4),
              QColor(240, 248, 255));
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_STICKER"))
        grab.save(qEnvironmentVariable("NORVALE_GRAB_STICKER"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("id1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStart(), 12);
}
