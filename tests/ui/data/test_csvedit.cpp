// The CSV editor: its file read as the test-data reader reads it and written
// back so that the reader gives the same cells (byte for byte in the file's
// code and line ends), files that do not fit never written over, the grid's
// copy, paste, delete and insert, and the dialog's save.

#include "engine/base/textfile.h"
#include "engine/data/csveditfile.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "tests/support/guiapp.h"
#include "ui/data/csveditdialog.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The editor on a UTF-8 file, shown and active as the user meets it.
bool ShowEditorOn(CCsvEditDlg &dialog, const QString &path)
{
    dialog.showMessage = [](const QString &) {};
    dialog.SetSource(8, false, path, {});
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

TEST(CsvEditFile, OpenAndSaveAreByteExactInEachCodeAndLineEnd)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("品番,品名,数量\n\"A,01\",ボールペン,8\n\"複数\\n行\",\"a \",\n");
    struct Case {
        const char *name;
        platform::TextCode code;
        bool crlf;
        int expectCode;
    };
    const Case cases[] = {
        {"sjis_crlf.csv", platform::TextCode::ShiftJis, true, CTextFile::kCodeShiftJis},
        {"sjis_lf.csv", platform::TextCode::ShiftJis, false, CTextFile::kCodeShiftJis},
        {"utf8_crlf.csv", platform::TextCode::Utf8, true, CTextFile::kCodeUtf8},
        {"utf8_lf.csv", platform::TextCode::Utf8, false, CTextFile::kCodeUtf8},
    };
    for (const Case &c : cases) {
        QString lines = text;
        if (c.crlf)
            lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        const QByteArray bytes = platform::encodeText(lines, c.code);
        const QString path = writeBytes(dir, QString::fromLatin1(c.name), bytes);
        CsvEditFile file;
        QString error;
        ASSERT_TRUE(LoadCsvEditFile(path, 8, false, file, &error)) << c.name;
        EXPECT_EQ(file.code, c.expectCode) << c.name;
        EXPECT_EQ(file.lineEnd, c.crlf ? 1 : 0) << c.name;
        ASSERT_EQ(file.rowCount(), 3) << c.name;
        EXPECT_EQ(file.cell(1, 0), QStringLiteral("A,01"));
        EXPECT_EQ(file.cell(2, 0), QStringLiteral("複数\n行"));
        EXPECT_EQ(file.cell(2, 1), QStringLiteral("a "));
        EXPECT_FALSE(file.cut);
        ASSERT_TRUE(SaveCsvEditFile(path, file, &error)) << qPrintable(error);
        EXPECT_EQ(readBytes(path), bytes) << c.name;
    }
}

// The separator lines of a data file switch the separator for the lines
// after them, as the data reader reads them: the cells come out as the
// reader's fields, and the file is written back as it was.
TEST(CsvEditFile, SeparatorLinesSwitchTheSeparatorAfterThem)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"tab.csv", "[@SepalaterTab]\nA\tB 1\n2\t3\n",
         {{"[@SepalaterTab]"}, {"A", "B 1"}, {"2", "3"}}},
        {"spaced.csv", "[@Sepalater Tab]\r\nx\ty\r\n", {{"[@Sepalater Tab]"}, {"x", "y"}}},
        {"back.tsv", "a\tb\n[@Sepalater Comma]\nc,d\ne\tf\n",
         {{"a", "b"}, {"[@Sepalater Comma]"}, {"c", "d"}, {"e\tf"}}},
        {"plain.csv", "a\tb,c\n", {{"a\tb", "c"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir, QString::fromLatin1(c.name), c.bytes);
        CsvEditFile file;
        QString error;
        ASSERT_TRUE(LoadCsvEditFile(path, 8, false, file, &error));
        ASSERT_EQ(file.rowCount(), int(c.rows.size()));
        for (int r = 0; r < file.rowCount(); ++r)
            EXPECT_EQ(file.rows[size_t(r)], c.rows[size_t(r)]) << r;
        ASSERT_TRUE(SaveCsvEditFile(path, file, &error)) << qPrintable(error);
        EXPECT_EQ(readBytes(path), c.bytes);
    }
    // A file without lines starts with the separator the data was read with.
    const QString empty = writeBytes(dir, QStringLiteral("empty.csv"), QByteArray());
    CsvEditFile file;
    QString error;
    ASSERT_TRUE(LoadCsvEditFile(empty, 8, false, file, &error, true));
    EXPECT_TRUE(file.tabSeparated);
    ASSERT_TRUE(LoadCsvEditFile(empty, 8, false, file, &error, false));
    EXPECT_FALSE(file.tabSeparated);
}

TEST(CsvEditFile, EdgeCasesOfTheDialect)
{
    struct Case {
        QStringList cells;
        bool tab;
        bool doubled;
        QString line;  // empty: refused
    };
    const Case cases[] = {
        {{"a", "b,c", "d"}, false, false, "a,\"b,c\",d"},
        {{"x,y", "z"}, false, false, "\"x,y\",z"},
        {{"a", "b,c"}, true, false, "a\t\"b,c\""},
        {{"a\tb", "c"}, true, false, "\"a\tb\"\tc"},
        {{"line\nbreak"}, false, false, "\"line\\nbreak\""},
        {{"say \"hi\"", "x"}, false, true, "say \"hi\",x"},
        {{"\"q", "x"}, false, true, "\"\"\"q\",x"},
        {{"trail ", ""}, false, false, "\"trail \","},
        // U+FEFF first in a cell is quoted: first in a file it reads as a BOM.
        {{QStringLiteral("\uFEFF\""), "x"}, false, true, QStringLiteral("\"\uFEFF\"\"\",x")},
        {{QStringLiteral("\uFEFFa")}, true, false, QStringLiteral("\"\uFEFFa\"")},
        // A literal backslash-n in a field that must be quoted cannot be written.
        {{"a\\nb,c"}, false, false, ""},
    };
    for (const Case &c : cases) {
        QString line;
        int bad = -1;
        const bool ok = EncodeCsvEditRow(c.cells, c.tab, c.doubled, line, &bad);
        if (c.line.isEmpty()) {
            EXPECT_FALSE(ok) << qPrintable(c.cells.join(u'|'));
            EXPECT_EQ(bad, 0);
        } else {
            EXPECT_TRUE(ok) << qPrintable(c.cells.join(u'|'));
            EXPECT_EQ(line, c.line);
        }
    }
}

// A file whose first cell begins with U+FEFF inside its quotes (the fuzz
// target's find): saved and read back, the cell keeps the character, which
// written bare at the file's start read back as the file's byte order mark.
TEST(CsvEditFile, AFirstCellBeginningWithABomReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"\xEF\xBB\xBF\"\"\"\n");
    }
    CsvEditFile file;
    QString error;
    ASSERT_TRUE(LoadCsvEditFile(path, 8, true, file, &error)) << qPrintable(error);
    ASSERT_EQ(file.rowCount(), 1);
    EXPECT_EQ(file.cell(0, 0), QStringLiteral("\uFEFF\""));
    const QString copy = dir.filePath(QStringLiteral("copy.csv"));
    ASSERT_TRUE(SaveCsvEditFile(copy, file, &error)) << qPrintable(error);
    CsvEditFile again;
    ASSERT_TRUE(LoadCsvEditFile(copy, file.code, true, again, &error)) << qPrintable(error);
    EXPECT_EQ(again.cell(0, 0), file.cell(0, 0));
}

TEST(CsvEditFile, FilesThatDoNotFitAreNeverWrittenOver)
{
    QTemporaryDir dir;
    QByteArray many;
    for (int i = 0; i < 600; ++i)
        many += QByteArray::number(i) + ",x\n";
    QByteArray wide;
    for (int i = 0; i < 700; ++i)
        wide += (i ? "," : "") + QByteArray::number(i);
    wide += "\n";
    const QByteArray longField = QByteArray(10001, 'a') + "\n";
    for (const QByteArray &bytes : {many, wide, longField}) {
        const QString path = writeBytes(dir, QStringLiteral("big.csv"), bytes);
        CsvEditFile file;
        QString error;
        ASSERT_TRUE(LoadCsvEditFile(path, 8, false, file, &error));
        EXPECT_TRUE(file.cut);
        EXPECT_FALSE(file.warning.isEmpty());
        EXPECT_LE(file.rowCount(), 500);
        EXPECT_LE(file.columnCount, 500);
        EXPECT_FALSE(SaveCsvEditFile(path, file, &error));
        EXPECT_EQ(readBytes(path), bytes);
    }
    // A file that could not be read is not replaced.
    CsvEditFile failed;
    QString error;
    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    EXPECT_FALSE(LoadCsvEditFile(folder, 8, false, failed, &error));
    EXPECT_FALSE(SaveCsvEditFile(folder, failed, &error));
}

TEST(CsvEditFile, AFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("a.csv"), "a,b\n");
    CsvEditFile file;
    QString error;
    ASSERT_TRUE(LoadCsvEditFile(path, 8, false, file, &error));
    file.setCell(0, 0, QStringLiteral("changed"));
    // A folder where the file should be written: the write fails.
    const QString blocked = dir.filePath(QStringLiteral("missing/a.csv"));
    file.loaded = true;
    EXPECT_FALSE(SaveCsvEditFile(blocked, file, &error));
    EXPECT_EQ(error, CsvEditWriteFailedMessage());
    EXPECT_EQ(readBytes(path), QByteArray("a,b\n"));
}

CsvEditGrid gridOf(const std::vector<QStringList> &rows)
{
    CsvEditGrid g;
    g.file.loaded = true;
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            g.SetCell(int(r), int(c), rows[r][c]);
    return g;
}

TEST(CsvEditGrid, CopyPasteDeleteInsert)
{
    CsvEditGrid g = gridOf({{"a", "b", "c", "d", "e"},
                            {"f", "g", "h", "i", "j"},
                            {"k", "l", "m", "n", "o"},
                            {"p", "q", "r", "s", "t"}});
    // A 3 x 3 block copied and pasted elsewhere.
    // Range fields: kind, top, left, bottom, right.
    g.Copy({1, 1, 2, 3, 4}, false);
    g.Paste({1, 5, 0, 5, 0});
    EXPECT_EQ(g.Cell(5, 0), "h");
    EXPECT_EQ(g.Cell(7, 2), "t");
    EXPECT_EQ(g.rowCount(), 8);
    // One cell into a range fills the range.
    g.Copy({1, 0, 0, 0, 0}, false);
    g.Paste({1, 0, 1, 1, 2});
    EXPECT_EQ(g.Cell(1, 1), "a");
    EXPECT_EQ(g.Cell(1, 2), "a");
    EXPECT_EQ(g.Cell(0, 1), "a");
    EXPECT_EQ(g.Cell(0, 3), "d");
    // Rows 2-4 (from 1) inserted: three empty rows at row index 1.
    // A copied cell is not pasted into inserted rows (kinds differ).
    const int rows = g.rowCount();
    QString message;
    ASSERT_TRUE(g.Insert({2, 1, 0, 3, 0}, &message));
    EXPECT_EQ(g.rowCount(), rows + 3);
    EXPECT_EQ(g.Cell(1, 0), "");
    EXPECT_EQ(g.Cell(4, 0), "f");
    // Deleting them again.
    g.Delete({2, 1, 0, 3, 0});
    EXPECT_EQ(g.rowCount(), rows);
    EXPECT_EQ(g.Cell(1, 0), "f");
    // A cut row pasted elsewhere goes from its place.
    g.Copy({2, 0, 0, 0, 0}, true);
    g.Paste({2, 2, 0, 2, 0});
    EXPECT_EQ(g.rowCount(), rows - 1);
    EXPECT_EQ(g.Cell(0, 0), "f");
    EXPECT_EQ(g.Cell(1, 0), "a");
    // Columns: one deleted, the next moves left.
    g.Delete({3, 0, 1, 0, 1});
    EXPECT_EQ(g.Cell(0, 2), "i");
    EXPECT_EQ(g.columnCount(), 4);
}

TEST(CsvEditGrid, InsertBeyondTheLimitsIsRefused)
{
    CsvEditGrid g;
    g.file.loaded = true;
    g.SetCell(490, 0, QStringLiteral("x"));
    ASSERT_EQ(g.rowCount(), 491);
    QString message;
    EXPECT_FALSE(g.Insert({2, 1, 0, 1, 0}, &message));
    EXPECT_EQ(message, QStringLiteral("最大行数を超えます。追加できません"));
    EXPECT_EQ(g.rowCount(), 491);
    g.SetCell(0, 490, QStringLiteral("y"));
    EXPECT_FALSE(g.Insert({3, 0, 1, 0, 1}, &message));
    EXPECT_EQ(message, QStringLiteral("最大列数を超えます。追加できません"));
    // Cells beyond the grid are dropped.
    g.SetCell(600, 0, QStringLiteral("z"));
    EXPECT_EQ(g.rowCount(), 491);
}

TEST(CsvEditDialog, EditsAndSavesOrKeepsACutFile)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("d.csv"), "a,b\nc,d\n");
    CCsvEditDlg dialog;
    QStringList told;
    dialog.showMessage = [&](const QString &text) { told << text; };
    dialog.SetSource(8, false, path, {1});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CSV編集"));
    EXPECT_EQ(dialog.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("【 2 】"));
    EXPECT_EQ(dialog.model()->rowCount(), 12);
    dialog.model()->setData(dialog.model()->index(1, 2), QStringLiteral("new"), Qt::EditRole);
    dialog.OnSave();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readBytes(path), QByteArray("a,b\nc,d,new\n"));
    EXPECT_TRUE(told.isEmpty());

    QByteArray many;
    for (int i = 0; i < 600; ++i)
        many += "x\n";
    const QString big = writeBytes(dir, QStringLiteral("big.csv"), many);
    CCsvEditDlg cut;
    cut.showMessage = [&](const QString &text) { told << text; };
    cut.SetSource(8, false, big, {});
    EXPECT_FALSE(cut.saveButton()->isEnabled());
    EXPECT_FALSE(cut.warningLabel()->isHidden());

    // Through the engine: a save marks the data for reload, Cancel not.
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    engine.m_bDataReloadNeeded = 0;
    std::vector<CsvEditorRequest> requests;
    bool saved = false;
    CsvEditorRunnerHook() = [&](const CsvEditorRequest &request) {
        requests.push_back(request);
        return saved;
    };
    EXPECT_EQ(EditDataInCsvEditor(engine, path, nullptr), 1);
    EXPECT_EQ(engine.m_bDataReloadNeeded, 0);
    saved = true;
    EditDataInCsvEditor(engine, path, nullptr);
    EXPECT_EQ(engine.m_bDataReloadNeeded, 1);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, path);
    CsvEditorRunnerHook() = nullptr;

    CCsvEditSelect select;
    EXPECT_EQ(select.windowTitle(), QStringLiteral("CSVファイルの編集ツール"));
    EXPECT_EQ(select.choice(), 0);
    select.choiceButton(2)->setChecked(true);
    EXPECT_EQ(select.choice(), 2);
}

TEST(CsvEditFocus, KeysMoveWithinTheFileAndItsSpareCells)
{
    // A file of 3 rows by 4 columns: the list offers rows 0..12, columns 0..13.
    struct Case {
        CsvEditFocus from;
        int key;
        Qt::KeyboardModifiers keys;
        std::optional<CsvEditFocus> to;
    };
    const Case cases[] = {
        {{1, 1}, Qt::Key_Down, {}, CsvEditFocus{2, 1}},
        {{1, 1}, Qt::Key_Return, {}, CsvEditFocus{2, 1}},
        {{1, 1}, Qt::Key_Enter, {}, CsvEditFocus{2, 1}},
        {{12, 1}, Qt::Key_Down, {}, CsvEditFocus{12, 1}},
        {{0, 1}, Qt::Key_Up, {}, CsvEditFocus{0, 1}},
        {{0, 0}, Qt::Key_Left, {}, CsvEditFocus{0, 0}},
        {{0, 13}, Qt::Key_Right, {}, CsvEditFocus{0, 13}},
        {{0, 2}, Qt::Key_Tab, {}, CsvEditFocus{0, 3}},
        {{0, 2}, Qt::Key_Tab, Qt::ShiftModifier, CsvEditFocus{0, 1}},
        {{0, 2}, Qt::Key_Backtab, Qt::ShiftModifier, CsvEditFocus{0, 1}},
        {{2, 9}, Qt::Key_Home, {}, CsvEditFocus{2, 0}},
        {{2, 0}, Qt::Key_End, {}, CsvEditFocus{2, 3}},
        {{2, 0}, Qt::Key_A, {}, std::nullopt},
        {{2, 0}, Qt::Key_F2, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MoveCsvEditFocus(c.from, c.key, c.keys, 3, 4), c.to)
            << c.from.row << "," << c.from.column << " key " << c.key;
    }
    // The 500 x 500 grid bounds the spare cells of a full file.
    EXPECT_EQ(MoveCsvEditFocus({499, 499}, Qt::Key_Down, {}, 500, 500),
              (CsvEditFocus{499, 499}));
    EXPECT_EQ(MoveCsvEditFocus({0, 499}, Qt::Key_Right, {}, 500, 500), (CsvEditFocus{0, 499}));
}

TEST(CsvEditDialog, TheKeyboardMovesTheFocusCellAndTypingReplacesTheCell)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("k.csv"), "a,b\nc,d\n");
    CCsvEditDlg dialog;
    ASSERT_TRUE(ShowEditorOn(dialog, path));
    QTableView *table = dialog.table();
    table->setFocus();
    table->setCurrentIndex(dialog.model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentIndex(), dialog.model()->index(0, 1));
    EXPECT_EQ(dialog.cellEdit()->text(), QStringLiteral("b"));
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("( 2 / 0 )  文字長 = 1"));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(table->currentIndex(), dialog.model()->index(1, 1));
    EXPECT_EQ(dialog.cellEdit()->text(), QStringLiteral("d"));
    EXPECT_TRUE(dialog.isVisible());  // Enter moved; it did not save
    // The moved-to cell is the only one selected.
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 1);

    // A character typed in the grid replaces the cell through the cell edit.
    QTest::keyClick(table, Qt::Key_X);
    EXPECT_TRUE(dialog.cellEdit()->hasFocus());
    EXPECT_EQ(dialog.grid().Cell(1, 1), QStringLiteral("x"));
    QTest::keyClicks(dialog.cellEdit(), QStringLiteral("yz"));
    EXPECT_EQ(dialog.grid().Cell(1, 1), QStringLiteral("xyz"));
    // Enter in the cell edit goes back to the grid, one row down.
    QTest::keyClick(dialog.cellEdit(), Qt::Key_Return);
    EXPECT_TRUE(table->hasFocus());
    EXPECT_EQ(table->currentIndex(), dialog.model()->index(2, 1));
    EXPECT_TRUE(dialog.isVisible());
    // Up from the cell edit: back to the grid, one row up.
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_TRUE(dialog.cellEdit()->hasFocus());
    EXPECT_EQ(dialog.cellEdit()->selectedText(), QString());
    QTest::keyClick(dialog.cellEdit(), Qt::Key_Up);
    EXPECT_EQ(table->currentIndex(), dialog.model()->index(1, 1));
    EXPECT_EQ(dialog.cellEdit()->text(), QStringLiteral("xyz"));
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_EQ(dialog.cellEdit()->selectedText(), QStringLiteral("xyz"));

    // Delete in the grid empties the cell.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(dialog.grid().Cell(1, 1), QString());
    EXPECT_EQ(dialog.grid().Cell(1, 0), QStringLiteral("c"));
}

// Arrow keys move the focus but keep the kind of the selection: after a
// row number was clicked the moved-to row is selected whole, after a column
// header the moved-to column, so copy and paste go on taking rows (columns).
TEST(CsvEditDialog, ArrowKeysKeepRowsAndColumnsSelected)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("r.csv"), "a,b\nc,d\ne,f\n");
    CCsvEditDlg dialog;
    ASSERT_TRUE(ShowEditorOn(dialog, path));
    QTableView *table = dialog.table();
    QItemSelectionModel *selection = table->selectionModel();
    const auto clickHeader = [&](QHeaderView *header, int section) {
        const int at = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        const QPoint point = header->orientation() == Qt::Vertical ? QPoint(5, at) : QPoint(at, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    };

    table->setFocus();
    clickHeader(table->verticalHeader(), 0);
    ASSERT_EQ(dialog.CurrentRange().kind, 2);
    dialog.OnCopy();
    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_EQ(selection->selectedRows().size(), 1);
    EXPECT_EQ(selection->selectedRows().front().row(), 1);
    EXPECT_EQ(dialog.CurrentRange().kind, 2);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(dialog.CurrentRange().kind, 2) << "a sideways move stays on the row";
    QTest::keyClick(table, Qt::Key_Down);
    dialog.OnPaste();
    EXPECT_EQ(dialog.grid().Cell(2, 0), QStringLiteral("a"));
    EXPECT_EQ(dialog.grid().Cell(2, 1), QStringLiteral("b"));
    EXPECT_EQ(dialog.grid().Cell(1, 0), QStringLiteral("c"));

    clickHeader(table->horizontalHeader(), 0);
    ASSERT_EQ(dialog.CurrentRange().kind, 3);
    QTest::keyClick(table, Qt::Key_Right);
    ASSERT_EQ(selection->selectedColumns().size(), 1);
    EXPECT_EQ(selection->selectedColumns().front().column(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(dialog.CurrentRange().kind, 3);
    EXPECT_EQ(selection->selectedColumns().front().column(), 1);

    // A cell stays a cell.
    table->setCurrentIndex(dialog.model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(dialog.CurrentRange().kind, 1);
    EXPECT_EQ(selection->selectedIndexes().size(), 1);
}

// Ctrl+C and Ctrl+V in the grid work on the current cell through the cell
// edit: copy its whole text, paste the clipboard's over it; Ctrl+X cuts it.
TEST(CsvEditDialog, ClipboardKeysCopyAndPasteTheCurrentCell)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("c.csv"), "alpha,b\nc,d\n");
    CCsvEditDlg dialog;
    ASSERT_TRUE(ShowEditorOn(dialog, path));
    QTableView *table = dialog.table();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));

    table->setFocus();
    table->setCurrentIndex(dialog.model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("alpha"));
    EXPECT_TRUE(dialog.cellEdit()->hasFocus());
    EXPECT_EQ(dialog.grid().Cell(0, 0), QStringLiteral("alpha")) << "copying changes nothing";

    table->setFocus();
    table->setCurrentIndex(dialog.model()->index(1, 1));
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.grid().Cell(1, 1), QStringLiteral("alpha"));
    EXPECT_EQ(dialog.cellEdit()->text(), QStringLiteral("alpha"));
    // In the cell edit itself the keys are the edit's own.
    clipboard->setText(QStringLiteral("zz"));
    QTest::keyClick(dialog.cellEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.grid().Cell(1, 1), QStringLiteral("alphazz"));

    table->setFocus();
    table->setCurrentIndex(dialog.model()->index(0, 1));
    QTest::keyClick(table, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(dialog.grid().Cell(0, 1), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("b"));
    dialog.OnSave();
    EXPECT_EQ(readBytes(path), QByteArray("alpha,\nc,alphazz\n"));
}

} // namespace
