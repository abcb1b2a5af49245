// The sticker start dialog: numbering row by row and column by column, the
// cells' geometry, the fall-back of a start beyond the sheet, and a click
// choosing the start.

#include "control/window/stickerskip.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Checks how a sticker sheet's start label is numbered, drawn, chosen and applied. The first tests
// work on the pure cell functions and on the start dialog alone, driving it with real mouse
// clicks. The next one checks which output buttons a form enables, then hands the output dialog a
// scripted start. The last runs a whole report in a host window, where OutputScript answers in
// place of the dialogs and the toolbar click has to lay the sheets out again. Starts are 1-based
// in the dialogs and 0-based in the control's startIndex.
TEST(StickerSkip, NumberingAndGeometry)
{
    // Keeps the order in which the cells are returned, so the expected lists check the
    // left-to-right order as well as the numbers. Rows count from 1.
    const auto rowOne = [](const std::vector<SEELDATA> &cells) {
        std::vector<int> numbers;
        for (const SEELDATA &c : cells) {
            if (c.row == 1)
                numbers.push_back(c.number);
        }
        return numbers;
    };
    // Direction 0 numbers down the columns: with 3 columns of 4 rows the first column takes 1 to
    // 4, so the second starts at 5 and the third at 9. Direction 1 numbers along the row instead.
    EXPECT_EQ(rowOne(StickerCells(3, 4, 0)), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(rowOne(StickerCells(3, 4, 1)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(StickerCells(0, 4, 1).empty());
    EXPECT_TRUE(StickerCells(3, 0, 1).empty());

    // Cells inside the 300-unit area, left to right and top to bottom,
    // never touching; every number once.
    const std::vector<SEELDATA> cells = StickerCells(3, 4, 0, 1.0);
    ASSERT_EQ(cells.size(), 12u);
    // Thirteen slots let the numbers 1 to 12 index directly; slot 0 stays unused.
    std::vector<bool> seen(13, false);
    for (const SEELDATA &c : cells) {
        // The area spans 60 to 360 across and 70 to 370 down, and the strict comparisons keep a
        // cell from even touching its edge.
        EXPECT_GT(c.left, 60);
        EXPECT_LT(c.right, 360);
        EXPECT_GT(c.top, 70);
        EXPECT_LT(c.bottom, 370);
        EXPECT_LT(c.left, c.right);
        EXPECT_LT(c.top, c.bottom);
        // Must stop the test here, since the number is used as an index into seen on the next
        // lines.
        ASSERT_TRUE(c.number >= 1 && c.number <= 12);
        EXPECT_FALSE(seen[size_t(c.number)]);
        seen[size_t(c.number)] = true;
    }
    // The cells are listed row by row even though direction 0 numbers them by column: index 1 is
    // the right-hand neighbour and, with three columns, index 3 is the cell below.
    EXPECT_LT(cells[0].right, cells[1].left);
    EXPECT_LT(cells[0].bottom, cells[3].top);

    // A 3 by 4 sheet holds 12 labels, so 12 is the last start accepted. Both 13 and 0 go back to
    // 1; a start that is too large is not clamped to 12.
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
    // Start 5 with columns of 4 skips one whole column, which gives row 1 (field 1005) and column
    // 2 (field 1006).
    dialog.SetLayout(5, 3, 4, 0);
    EXPECT_EQ(dialog.text(1003)->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.text(1005)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.text(1006)->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.text(1007)->text(), QStringLiteral("列毎"));
    dialog.show();
    // Outside every cell: nothing changes.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(dialog.GetStart(), 5);
    // The pointer is used long after the loop, so cells() must give access to storage that
    // outlives it and that a click does not reallocate.
    const SEELDATA *twelve = nullptr;
    for (const SEELDATA &c : dialog.cells()) {
        if (c.number == 12)
            twelve = &c;
    }
    ASSERT_NE(twelve, nullptr);
    // Cell coordinates are used directly as positions in the dialog, so drawing and hit testing
    // have to share them.
    QTest::mouseClick(&dialog, Qt::LeftButton, {},
                      QPoint((twelve->left + twelve->right) / 2, (twelve->top + twelve->bottom) / 2));
    EXPECT_EQ(dialog.GetStart(), 12);
    // Label 12 comes after two full columns of 4 and three more cells, hence row 4, column 3.
    EXPECT_EQ(dialog.text(1005)->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.text(1006)->text(), QStringLiteral("3"));
    const QImage grab = dialog.grab().toImage();
    // The colour is read near the bottom edge of the chosen cell. Widget coordinates match image
    // pixels only at a device pixel ratio of 1.
    EXPECT_EQ(grab.pixelColor((twelve->left + twelve->right) / 2, twelve->bottom - 4),
              QColor(240, 248, 255));
    // The picture is written only when the variable is set, to the path it holds.
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_STICKER"))
        grab.save(qEnvironmentVariable("NORVALE_GRAB_STICKER"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("id1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStart(), 12);
}

// ---- the output dialog and the sticker start from the control's toolbar

#include "control/window/controldialogs.h"
#include "control/window/outputdialog.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "platform/codepage.h"
#include "tests/control/window/windowhost.h"

#include <QAbstractButton>
#include <QSignalSpy>

TEST(OutputDialog, ButtonsFollowTheForm)
{
    TavrinX7::StickerSheet none;
    TavrinX7::StickerSheet sheet;
    sheet.sticker = true;
    sheet.columns = 3;
    sheet.rows = 8;
    TavrinX7::StickerSheet single = sheet;
    // Still a sticker form, but with one label per sheet there is no other start to choose, so the
    // button has to stay off.
    single.columns = single.rows = 1;
    const struct {
        int csv;
        bool excel;
        const TavrinX7::StickerSheet *sheet;
        bool csvOn, excelOn, stickerOn;
    } rows[] = {{0, false, &none, false, false, false},
                {1, false, &none, true, false, false},
                {2, true, &sheet, true, true, true},
                {0, false, &single, false, false, false}};
    for (const auto &r : rows) {
        const FileOutButtons b = FileOutButtonsFor(r.csv, r.excel, *r.sheet);
        EXPECT_EQ(b.csv, r.csvOn);
        EXPECT_EQ(b.excel, r.excelOn);
        EXPECT_EQ(b.sticker, r.stickerOn);
    }

    // Only the sticker button is switched on; the default values must leave the others off for
    // id226 to be disabled.
    FileOutButtons on;
    on.sticker = true;
    CFileOutDlg dialog(on, StickerChoice{3, 4, 0, 2});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("出力"));
    EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("id226"))->isEnabled());
    StickerChoice asked;
    // Replaces the start dialog. It records the choice passed in, and its answer 7 has to come
    // back as chosenStart and close the output dialog as accepted.
    dialog.askSticker = [&](const StickerChoice &s) {
        asked = s;
        return 7;
    };
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("id225")), Qt::LeftButton);
    EXPECT_EQ(asked.start, 2);
    EXPECT_EQ(asked.direction, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenStart(), 7);
}

namespace {

// Records what the control asks for and answers at once, so no modal window blocks the test. With
// start at its default 0, ShowOutput answers as if cancelled.
class OutputScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    int ShowOutput(QWidget *, const FileOutButtons &b, const StickerChoice &sheet) override
    {
        buttons = b;
        shown = sheet;
        ++asked;
        return start;
    }
    QStringList messages;
    FileOutButtons buttons;
    StickerChoice shown;
    int asked = 0;
    int start = 0;
};

} // namespace

TEST(OutputDialog, TheStickerStartFromTheToolbarLaysTheSheetsOutAgain)
{
    FixtureWindowHost<OutputScript> host;
    for (const char *name : {"sticker.txt", "sticker.csv"}) {
        QFile in(testsupport::DataPath("/hosts/") + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // The form fixture is kept as UTF-8 text and is encoded to Shift_JIS for the control; the
        // data file is copied byte for byte. Each output file closes at the end of its pass, so
        // both are complete before the control opens them.
        if (QByteArray(name).endsWith(".txt"))
            bytes = platform::encodeText(QString::fromUtf8(bytes), platform::TextCode::ShiftJis);
        QFile out(host.dir.filePath(QByteArray(name).endsWith(".txt") ? "sticker.qvf" : name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The spy has to exist before the report is started, or an early signal would be lost.
    QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
    TavrinX7 &c = host.control->control();
    c.Invoke(QStringLiteral("SetHomePath"), {host.dir.path()});
    c.Invoke(QStringLiteral("open"), {QStringLiteral("sticker.qvf")});
    c.Invoke(QStringLiteral("setData"), {QStringLiteral("sticker.csv")});
    c.Invoke(QStringLiteral("printReport"), {0});
    host.window->show();
    ASSERT_TRUE(shown.wait(15000));
    // 30 labels on sheets of 24: two sheets.
    ASSERT_EQ(host.control->GetRunPageCount(), 2);
    QAbstractButton *output = host.control->button(toolbar::kOutput);
    ASSERT_TRUE(output->isEnabled());
    // Cancelled: nothing changes.
    QTest::mouseClick(output, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.asked, 1);
    EXPECT_TRUE(host.dialogs.buttons.sticker);
    EXPECT_EQ(host.dialogs.shown.columns, 3);
    EXPECT_EQ(host.dialogs.shown.rows, 8);
    EXPECT_EQ(host.dialogs.shown.start, 1);
    // The dialog was offered start 1, which is index 0 in the control.
    EXPECT_EQ(c.Stickers().startIndex, 0);
    // Label 20: 30 labels from there need three sheets.
    host.dialogs.start = 20;
    QSignalSpy again(host.control, &TavrinXWidget::firstPageShown);
    QTest::mouseClick(output, Qt::LeftButton);
    // wait() only sees signals sent after it is called, so a signal already sent during the click
    // has to be counted first.
    ASSERT_TRUE(again.count() > 0 || again.wait(15000));
    EXPECT_EQ(c.Stickers().startIndex, 19);
    // 19 skipped places and 30 labels make 49, one more than two sheets of 24 can hold.
    EXPECT_EQ(host.control->GetRunPageCount(), 3);
    EXPECT_EQ(c.CurrentPage(), 1);
    QString error;
    EXPECT_TRUE(host.control->StepEveryPage([](int, const QImage &) { return true; }, &error))
        << error.toStdString();
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}
