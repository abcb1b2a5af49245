// Dialogs and commands of the designer's window as a user meets them, each
// read back from the saved form: "幅調整" sizing a text field to a count of
// characters in its font and the arrows beside its coordinates; the data
// dialogs' undo questions; the CSV editor on the form's test data, in the
// form's character code and separator; a sticker sheet's start moved in
// "ｼｰﾙﾀｲﾌﾟ設定" with its labels' content; a table's barcode column in the
// sample rows the canvas shows; the HTML page's save dialog, the paste key
// with Shift and the 3-D page of charts; a deleted form in the user's trash;
// a sheet page that refuses to be left.

#include "tests/designer/journeys/journey.h"

#include "designer/app/subpane.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/rectpage.h"
#include "designer/props/strsenpage.h"
#include "designer/view/viewoutput.h"
#include "tests/support/editundo.h"
#include "tests/support/pagepixels.h"
#include "ui/common/updownbuttons.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/dbaccessdialog.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/distributedialog.h"
#include "ui/data/smalldatadialogs.h"
#include "ui/data/testdatadialog.h"
#include "engine/table/tblprtobj.h"
#include "ui/run/stickerdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// The numbers of the saved form's record of `section` whose first field is
// `tag` (quoted), empty when there is none.
QList<int> SavedRecord(const QString &unpacked, const QString &section, const QString &tag)
{
    const qsizetype at = unpacked.indexOf(u'\n' + section + u'\n');
    if (at < 0)
        return {};
    const QStringList lines = unpacked.mid(at + section.size() + 2).split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u'@'))
            break;
        if (!line.startsWith(u'"' + tag + u'"'))
            continue;
        QList<int> numbers;
        for (const QString &field : line.mid(tag.size() + 3).split(u','))
            numbers << field.toInt();
        return numbers;
    }
    return {};
}

// One click on an arrow of an up-down, as the mouse gives it.
void ClickArrow(UpDownButtons *spin, int direction)
{
    QToolButton *arrow = direction > 0 ? spin->upButton() : spin->downButton();
    QTest::mouseClick(arrow, Qt::LeftButton);
}

// "幅調整" sizes a text field to the count of half-width characters in its
// font, measured on the canvas: 0 characters give no width, 20 twice the
// width of 10, and 10 half-width characters are five full-width ones, a
// little less than five times the font's height (10.5 pt is 37 units of
// 0.1 mm; a Japanese face's full-width advance is most of its cell). An
// outer frame adds two thirds of the height. The arrows beside the
// coordinates move them one unit, and the size follows.
TEST(JourneyWindowParts, WidthFitsTheCharacterCountInTheFieldsFont)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("幅.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@Text\n\"Name\",100,-400,500,-500,0,0,0,0,0,0,4,0\n"
                                   "\"Framed\",100,-800,500,-900,0,1,0,1,0,0,4,0\n")));
    struct Case {
        QString tag;
        int clickX, clickY;
        bool framed;
    };
    const Case cases[] = {{QStringLiteral("Name"), 300, -450, false},
                          {QStringLiteral("Framed"), 300, -850, true}};
    ModalWatcher modals;
    std::map<QString, int> widths;
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        const int em = CShowCtrl::FontHeightOf(d.engine().m_doc.FontAt(0));
        ASSERT_NEAR(em, 37, 1);
        for (const Case &c : cases) {
            QStringList shown;
            QList<int> fitted;  // widths for 0, 20 and 10 characters
            bool buttonShown = false;
            modals.work = [&](QDialog &dialog) {
                auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
                if (!sheet)
                    return false;
                auto *page = dynamic_cast<CComnRectPropPage *>(
                    ShowSheetPage(*sheet, QStringLiteral("位置情報")));
                if (!page)
                    return false;
                buttonShown = page->WidthButton()->isVisible();
                for (int count : {0, 20, 10}) {
                    page->CharacterCount()->setValue(count);
                    QTest::mouseClick(page->WidthButton(), Qt::LeftButton);
                    fitted << page->Field(4)->text().toInt();
                }
                shown << page->Field(4)->text();
                // Right= one unit further, Top= one unit up (the page counts y
                // downwards): width and height follow.
                ClickArrow(page->Spin(2), 1);
                ClickArrow(page->Spin(1), -1);
                for (int i = 0; i < 6; ++i)
                    shown << page->Field(i)->text();
                sheet->PressOk();
                return true;
            };
            // Selected with a click; its sheet from the keyboard (a double
            // click edits a text field in place).
            d.click(c.clickX, c.clickY);
            d.key(Qt::Key_Return, Qt::AltModifier);
            modals.work = nullptr;
            ASSERT_EQ(shown.size(), 7) << qPrintable(c.tag);
            EXPECT_TRUE(buttonShown);
            const int frame = c.framed ? 2 * (em / 3) : 0;
            ASSERT_EQ(fitted.size(), 3);
            EXPECT_EQ(fitted[0], frame) << qPrintable(c.tag);
            EXPECT_NEAR(fitted[1] - frame, 2 * (fitted[2] - frame), 1) << qPrintable(c.tag);
            const int width = shown[0].toInt();
            EXPECT_GE(width - frame, 4 * em) << qPrintable(c.tag);
            EXPECT_LE(width - frame, 5 * em + 1) << qPrintable(c.tag);
            widths[c.tag] = width;
            const int top = c.framed ? 800 : 400;
            EXPECT_EQ(shown.mid(1), (QStringList{QStringLiteral("100"), QString::number(top - 1),
                                                 QString::number(100 + width + 1),
                                                 QString::number(top + 100),
                                                 QString::number(width + 1),
                                                 QStringLiteral("101")}))
                << qPrintable(c.tag);
        }
        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
    }
    const QString saved = UnpackedForm(dir, form);
    for (const Case &c : cases) {
        const QList<int> record = SavedRecord(saved, QStringLiteral("@Text"), c.tag);
        ASSERT_GE(record.size(), 4) << qPrintable(saved);
        const int top = c.framed ? -800 : -400;
        EXPECT_EQ(record[1], top + 1);
        EXPECT_EQ(record[3], top - 100);
        EXPECT_EQ(record[2] - record[0], widths[c.tag] + 1);
    }
}

// The data dialogs' OK is one step each, and Ctrl+Z asks the dialog's own
// question before it takes the step back: No keeps the change, Yes undoes
// it. The form saved afterwards holds its first settings again.
TEST(JourneyWindowParts, DataDialogsAskBeforeTheirUndo)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("売上.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@Distribute\nprice,name\n\n"
                                   "@Text\n\"price\",100,-400,500,-500,0,0,0,0,0,0,4,0\n"
                                   "\"name\",100,-600,500,-700,0,0,0,0,0,0,4,0\n\n"
                                   "@DataStore\nData3\n\n"
                                   "@DBSet\nConnect:Driver=QSQLITE;Database=sales.db\n"
                                   "sql:select * from items\nName,name\nPrice,price\n")));
    QMessageBox::StandardButton reply = QMessageBox::No;
    ModalWatcher modals;
    modals.answer = [&reply](const QMessageBox &box) {
        return box.windowTitle() == QStringLiteral("UNDO") ? reply : QMessageBox::Ok;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    const FormDocument &doc = d.engine().m_doc;
    const QString first = testsupport::FormTextOf(d.engine());
    struct Row {
        int command;
        std::function<bool(QDialog &)> work;
        const char16_t *question;
        std::function<QString()> value;
    };
    const Row rows[] = {
        {201,
         [](QDialog &dialog) {
             auto *mapping = dynamic_cast<CDistribute *>(&dialog);
             if (!mapping)
                 return false;
             TypeText(mapping->breakEdit(), QStringLiteral("1"));
             mapping->accept();
             return true;
         },
         u"ディストリビュータ設定でセットしたデータをUNDOで戻してよいですか？",
         [&doc] { return QString::number(doc.data.m_nDistBreak[0]); }},
        {5001,
         [](QDialog &dialog) { return RenameFirstDataObject(dialog, QStringLiteral("Total")); },
         u"データオブジェクト設定でセットしたデータをUNDOで戻してよいですか？",
         [&doc] { return doc.m_dataObjects.empty() ? QString() : doc.m_dataObjects[0]->m_data.m_strText; }},
        {7002,
         [](QDialog &dialog) {
             auto *db = dynamic_cast<CDBDlg *>(&dialog);
             if (!db)
                 return false;
             TypeText(db->whereEdit(), QStringLiteral("price > 0"));
             db->accept();
             return true;
         },
         u"データベース設定でセットしたデータをUNDOで戻してよいですか？",
         [&doc] { return doc.data.m_strWhere; }},
        {7003,
         [](QDialog &dialog) {
             auto *link = dynamic_cast<CDbDistribute *>(&dialog);
             if (!link)
                 return false;
             TypeText(link->breakEdit(), QStringLiteral("1"));
             link->accept();
             return true;
         },
         u"DBとの繋ぎ設定でセットしたデータをUNDOで戻してよいですか？",
         [&doc] { return QString::number(doc.data.m_nDbBreak[0]); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        const QString before = row.value();
        modals.work = row.work;
        ASSERT_TRUE(d.frame->action(row.command)->isEnabled());
        d.command(row.command);
        // The link dialog the database settings open next is cancelled.
        modals.work = nullptr;
        const QString after = row.value();
        ASSERT_NE(after, before);
        reply = QMessageBox::No;
        const size_t asked = modals.seen.size();
        d.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(modals.seen.size(), asked + 1);
        EXPECT_EQ(modals.seen.back().text, QString::fromUtf16(row.question));
        EXPECT_EQ(modals.seen.back().buttons.size(), 2);
        EXPECT_EQ(row.value(), after);
        reply = QMessageBox::Yes;
        d.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(modals.seen.back().text, QString::fromUtf16(row.question));
        EXPECT_EQ(row.value(), before);
    }
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), first);
    d.key(Qt::Key_S, Qt::ControlModifier);
    const QString saved = UnpackedForm(dir, form);
    EXPECT_TRUE(saved.contains(QStringLiteral("@DataStore\nData3\n"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("Total")));
    EXPECT_FALSE(saved.contains(QStringLiteral("price > 0")));
}

// The CSV editor reached from "テストデータ" as the user reaches it:
// "CSVファイル編集" in the test-data dialog, the cells read, one typed, "保存".
// Returns the cells of the first three rows as the editor showed them.
std::vector<QStringList> EditTestDataInTheEditor(Designer &d, ModalWatcher &modals,
                                                 const QString &typed)
{
    std::vector<QStringList> shown;
    modals.work = [&](QDialog &dialog) {
        if (auto *data = dynamic_cast<TestDataDialog *>(&dialog)) {
            if (!shown.empty()) {
                data->reject();
                return true;
            }
            auto *edit = data->findChild<QPushButton *>(QStringLiteral("editTestFile"));
            if (!edit)
                return false;
            QTimer::singleShot(0, edit, [edit] { QTest::mouseClick(edit, Qt::LeftButton); });
            return true;
        }
        auto *editor = qobject_cast<CCsvEditDlg *>(&dialog);
        if (!editor)
            return false;
        if (!shown.empty()) {
            // Still open after "保存": the save was refused.
            editor->reject();
            return true;
        }
        for (int r = 0; r < 3; ++r) {
            QStringList row;
            for (int c = 0; c < 3; ++c)
                row << editor->grid().Cell(r, c);
            shown.push_back(row);
        }
        // Row 2, column 2 chosen with the mouse; the text typed replaces it.
        QTableView *table = editor->table();
        const QModelIndex at = table->model()->index(1, 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
        QTest::keyClick(table, Qt::Key_F2);
        TypeText(editor->cellEdit(), typed);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        return true;
    };
    d.command(32827);
    modals.work = nullptr;
    return shown;
}

// With "文字コード設定" set to UTF8, "CSVファイル編集" makes the test file in
// UTF-8 from the form's mapping and the editor reads and saves it in UTF-8:
// the titles show as typed, the save is taken. A test file whose lines are
// tab-separated after "[@SepalaterTab]" opens in columns and is written
// back with tabs.
TEST(JourneyWindowParts, CsvEditorReadsTheFormsCodeAndSeparator)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("顧客.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@Distribute\n氏名,住所\n\n"
                                   "@Text\n\"氏名\",100,-400,500,-500,0,0,0,0,0,0,4,0\n"
                                   "\"住所\",100,-600,900,-700,0,0,0,0,0,0,4,0\n")));
    const QString testFile = dir.filePath(QStringLiteral("TestData/顧客.csv"));
    ModalWatcher modals;
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        modals.work = [](QDialog &dialog) { return ChooseCharacterCode(dialog, 3); };
        d.command(9064);
        const std::vector<QStringList> shown = EditTestDataInTheEditor(d, modals, QStringLiteral("東京都"));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], (QStringList{QStringLiteral("氏名"), QStringLiteral("住所"), QString()}));
        for (const ModalSeen &seen : modals.seen)
            EXPECT_FALSE(seen.text.contains(QStringLiteral("保存できません"))) << qPrintable(seen.text);
        d.key(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(FileBytes(testFile), QStringLiteral("氏名,住所\n,東京都\n").toUtf8());
    EXPECT_TRUE(UnpackedForm(dir, form).contains(QStringLiteral("@TxDataType\n3")));

    // The tab-separated file of another form, read automatically.
    const QString tabForm = QDir(dir.path()).filePath(QStringLiteral("住所録.qvf"));
    ASSERT_TRUE(QFile::copy(form, tabForm));
    const QByteArray tabbed = platform::encodeText(
        QStringLiteral("[@SepalaterTab]\r\n氏名\t住所\r\n山田\t大阪府\r\n"),
        platform::TextCode::ShiftJis);
    {
        QFile file(dir.filePath(QStringLiteral("TestData/住所録.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tabbed);
    }
    {
        Designer d(tabForm);
        ASSERT_TRUE(d.started);
        modals.work = [](QDialog &dialog) { return ChooseCharacterCode(dialog, 0); };
        d.command(9064);
        const std::vector<QStringList> shown = EditTestDataInTheEditor(d, modals, QStringLiteral("京都府"));
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1], (QStringList{QStringLiteral("氏名"), QStringLiteral("住所"), QString()}));
        EXPECT_EQ(shown[2], (QStringList{QStringLiteral("山田"), QStringLiteral("大阪府"), QString()}));
    }
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("TestData/住所録.csv"))),
              platform::encodeText(QStringLiteral("[@SepalaterTab]\r\n氏名\t京都府\r\n山田\t大阪府\r\n"),
                                   platform::TextCode::ShiftJis));
}

// Whether a page drawn at 100 dpi has ink within `radius` pixels of (x, y).
bool InkNear(const QImage &image, int x, int y, int radius)
{
    const auto mm = [](int pixels) { return pixels * 25.4 / 100.0; };
    return testsupport::inkIn(image, 100, mm(x - radius), mm(y - radius), mm(x + radius),
                              mm(y + radius));
}

// The top-left corner of the ink of a page: the least row and the least
// column that hold a dark pixel.
QPoint TopLeftInk(const QImage &image)
{
    QPoint corner(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!testsupport::isInk(image.pixel(x, y)))
                continue;
            corner.setX(std::min(corner.x(), x));
            corner.setY(std::min(corner.y(), y));
        }
    }
    return corner;
}

// A 2 x 6 address label sheet: each label has a frame and a "〒" mark before
// its postal code. "ｼｰﾙﾀｲﾌﾟ設定" moves the first label 10 mm right and down:
// what the label holds moves with it, so that every printed label still has
// its frame and its mark, one undo step that Ctrl+Z asks about.
TEST(JourneyWindowParts, AMovedStickerStartKeepsTheLabelsContent)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("住所ラベル.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@SeetType\n2,6,8640,4230,2150,1000,0\n\n"
                                   "@Distribute\n郵便番号\n\n"
                                   "@Line\n130,-245,940,-615,1,0,5,4\n\n"
                                   "@Static\n\"〒\",170,-275,220,-320,0,0,0,0,0,0,4,0\n\n"
                                   "@Text\n\"郵便番号\",230,-275,500,-320,0,0,0,0,0,0,4,0\n")));
    const QString original = dir.filePath(QStringLiteral("元.qvf"));
    ASSERT_TRUE(QFile::copy(form, original));
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &box) {
        return box.windowTitle() == QStringLiteral("UNDO") ? QMessageBox::Yes : QMessageBox::Ok;
    };
    const auto moveStart = [](QDialog &dialog) {
        auto *sheet = dynamic_cast<rundialogs::CSeelTypePropDlg *>(&dialog);
        if (!sheet)
            return false;
        TypeText(sheet->edit(rundialogs::StickerTypeLogic::HStart), QStringLiteral("2000"));
        TypeText(sheet->edit(rundialogs::StickerTypeLogic::VStart), QStringLiteral("3150"));
        sheet->accept();
        return true;
    };
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        d.view->viewport()->repaint();
        const QString before = testsupport::FormTextOf(d.engine());
        QAction *sticker = RibbonAction(d, 32822);
        ASSERT_NE(sticker, nullptr);
        modals.work = moveStart;
        sticker->trigger();
        EXPECT_EQ(d.engine().m_doc.layout.m_nStickerStartX, 2000);
        // Ctrl+Z asks the sheet's question and takes back the start and the moves.
        d.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(modals.lastText(),
                  QStringLiteral("シールタイプ設定でセットしたデータをUNDOで戻してよいですか？"));
        EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
        d.view->viewport()->repaint();
        sticker->trigger();
        modals.work = nullptr;
        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
    }
    const QString saved = UnpackedForm(dir, form);
    EXPECT_TRUE(saved.contains(QStringLiteral("@SeetType\n2,6,8640,4230,3150,2000,0\n")))
        << qPrintable(saved);
    EXPECT_TRUE(saved.contains(QStringLiteral("@Line\n230,-345,1040,-715,"))) << qPrintable(saved);
    EXPECT_EQ(SavedRecord(saved, QStringLiteral("@Static"), QStringLiteral("〒")).mid(0, 4),
              (QList<int>{270, -375, 320, -420}));

    // Four labels printed from the form before and after: the first label's
    // frame 10 mm further right and down, every label with its frame and mark.
    const QString data = dir.filePath(QStringLiteral("labels.csv"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("100-0001\n100-0002\n100-0003\n100-0004\n");
    }
    const auto render = [&](const QString &path) {
        const QString png = path + QStringLiteral(".png");
        const testsupport::FormtoolRun run = testsupport::RunFormtool(
            {QStringLiteral("render"), path, png, QStringLiteral("--dpi"), QStringLiteral("100"),
             QStringLiteral("--data"), data});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
        return QImage(png);
    };
    const QImage before = render(original);
    const QImage after = render(form);
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    const auto px = [](double tenths) { return tenths * 100.0 / 254.0; };
    const QPoint was = TopLeftInk(before);
    const QPoint is = TopLeftInk(after);
    EXPECT_NEAR(is.x() - was.x(), px(100), 1.0);
    EXPECT_NEAR(is.y() - was.y(), px(100), 1.0);
    for (int label = 0; label < 4; ++label) {
        SCOPED_TRACE(label);
        const double x = is.x() + px((label % 2) * 864);
        const double y = is.y() + px((label / 2) * 423);
        // The frame's top and left edges (810 x 370), the mark inside it.
        EXPECT_TRUE(InkNear(after, int(x + px(405)), int(y), 2));
        EXPECT_TRUE(InkNear(after, int(x), int(y + px(185)), 2));
        EXPECT_TRUE(InkNear(after, int(x + px(65)), int(y + px(52)), 8));
    }
}

// A table whose second column prints JAN13 codes (13 digits) in a column 20
// characters wide: the sample rows the canvas shows give the column 13
// digits, the data its barcode takes, so that the canvas draws bars.
TEST(JourneyWindowParts, SampleRowsOfABarcodeColumnHaveTheBarcodesLength)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("商品.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@Table\n!\"colmCnt\",2\n!\"TytlcolmCnt\",2\n!\"WIDTH\",25\n"
                                   "!\"txt\",\"品名\",\"JAN\"\n!\"len\",20,20\n!\"tytllen\",20,20\n"
                                   "!\"font\",0,0,0\n!\"appos\",0,0\n!\"tytlappos\",1,1\n"
                                   "!\"pnt\",100,-300\n!\"endline\",1500\n!\"TytlHi\",80\n"
                                   "!\"CNTROL\",1,3,13,\"JAN13\"\n")));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.view->viewport()->repaint();
    const auto *table = dynamic_cast<const CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->RowCount(), 0);
    for (int row : {0, 1, table->RowCount() - 1})
        EXPECT_EQ(table->m_rows.at(size_t(row)).at(1), QStringLiteral("1234567890123")) << row;
}

// "HTMLテスタ": the save dialog offers "Html Files (*.html)"; the page goes
// into a folder of its own name beside the name chosen.
TEST(JourneyWindowParts, HtmlPageSaveDialogOffersHtmlFiles)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("normal.qvf"));
    {
        QFile fixture(testsupport::DataPath("/forms/normal.txt"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(fixture.readAll())));
    }
    // The save dialog is Qt's own; the saved page is not opened in a browser.
    designer::OutputHostHooks::chooseSavePath = nullptr;
    QStringList opened;
    designer::OutputHostHooks::openFile = [&opened](const QString &path) { opened << path; };
    QStringList filters;
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &) { return QMessageBox::Ok; };
    modals.work = [&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        if (!files)
            return false;
        filters = files->nameFilters();
        return AnswerFileDialog(dialog, dir.filePath(QStringLiteral("見積ページ.html")));
    };
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        d.command(32937);
    }
    designer::OutputHostHooks::openFile = nullptr;
    EXPECT_EQ(filters, QStringList{QStringLiteral("Html Files (*.html)")});
    const QString page = dir.filePath(QStringLiteral("見積ページ/見積ページ.html"));
    EXPECT_EQ(opened, QStringList{page});
    EXPECT_GT(QFileInfo(page).size(), 0);
}

// Ctrl+Shift+V pastes the copied object as Ctrl+V does (Shift asks the
// paste to push the objects at its place aside); the form saved holds both.
TEST(JourneyWindowParts, CtrlShiftVPastes)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("貼付.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead() + QStringLiteral("@Static\n\"請求書\",100,-100,900,-200,0,0,0,0,1,0,4,0\n")));
    ModalWatcher modals;
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        d.click(500, -150);
        ASSERT_EQ(d.selection().size(), 1u);
        d.key(Qt::Key_C, Qt::ControlModifier);
        d.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(d.objects().size(), 2u);
        EXPECT_TRUE(ShowsChanged(d));
        d.key(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(UnpackedForm(dir, form).count(QStringLiteral("\"請求書\"")), 2);
}

// The 3-D page of a 3-D chart: a bar chart has no height, a pie no depth and
// no x rotation; their fields and their labels are disabled.
TEST(JourneyWindowParts, ThreeDPageDisablesTheLabelsOfFieldsAChartHasNot)
{
    struct Case {
        int kind;
        std::array<bool, 4> enabled;  // Y 回転, X 回転, 高さ, 奥行き
    };
    const Case cases[] = {{0, {true, true, false, true}}, {5, {true, false, true, false}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        const QString form = QDir(dir.path()).filePath(QStringLiteral("立体.qvf"));
        ASSERT_TRUE(WriteFormText(
            form, FormHead()
                      + QStringLiteral("@Graph\n!\"Tag\",\"売上\"\n!\"RECT\",200,-300,1200,-900\n"
                                       "!\"GRAPHTYPE\",%1\n!\"3DTYPE\",1,30,20,40,60\n"
                                       "!\"SUBSIDI\",0,0,1,0,0,0,ff,\"系列１\",1,0,0\n")
                            .arg(c.kind)));
        ModalWatcher modals;
        Designer d(form);
        ASSERT_TRUE(d.started);
        std::vector<bool> labels;
        std::vector<bool> fields;
        modals.work = [&](QDialog &dialog) {
            auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
            if (!sheet)
                return false;
            auto *page = dynamic_cast<chartpages::CGraph3DPropPage *>(
                ShowSheetPage(*sheet, QStringLiteral("3D回転")));
            if (!page)
                return false;
            for (int i = 0; i < 4; ++i) {
                labels.push_back(page->Label(i)->isEnabled());
                fields.push_back(page->Label(i)->buddy()->isEnabled());
            }
            sheet->reject();
            return true;
        };
        d.doubleClick(700, -600);
        ASSERT_EQ(labels.size(), 4u);
        EXPECT_EQ(labels, std::vector<bool>(c.enabled.begin(), c.enabled.end()));
        EXPECT_EQ(fields, labels);
    }
}

// A home folder of the test's own, without XDG_DATA_HOME, and the current
// folder `current`, for the life of the object.
class UserHomeWithoutDataHome
{
public:
    explicit UserHomeWithoutDataHome(const QString &current)
        : m_home(qgetenv("HOME")), m_data(qgetenv("XDG_DATA_HOME")),
          m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_current(QDir::currentPath())
    {
        qputenv("HOME", QFile::encodeName(folder.path()));
        qunsetenv("XDG_DATA_HOME");
        QDir::setCurrent(current);
    }
    ~UserHomeWithoutDataHome()
    {
        QDir::setCurrent(m_current);
        qputenv("HOME", m_home);
        if (m_hadData)
            qputenv("XDG_DATA_HOME", m_data);
    }
    QTemporaryDir folder;

private:
    QByteArray m_home;
    QByteArray m_data;
    bool m_hadData;
    QString m_current;
};

// A form deleted in the folder pane while XDG_DATA_HOME is not set and the
// home folder has no ~/.local/share yet: it goes into ~/.local/share/Trash
// with its record, and the work folder (the current folder too) keeps no
// trash of its own.
TEST(JourneyWindowParts, ADeletedFormGoesIntoTheUsersTrash)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString form = work + QStringLiteral("/見積.qvf");
    ASSERT_TRUE(WriteFormText(
        form, FormHead() + QStringLiteral("@Static\n\"見積\",100,-100,900,-200,0,0,0,0,1,0,4,0\n")));
    ASSERT_TRUE(WriteFormText(
        work + QStringLiteral("/請求.qvf"),
        FormHead() + QStringLiteral("@Static\n\"請求\",100,-100,900,-200,0,0,0,0,1,0,4,0\n")));
    const QByteArray bytes = FileBytes(form);
    UserHomeWithoutDataHome home(work);
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("削除")) ? QMessageBox::Ok : QMessageBox::No;
    };
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        designer::CSubPane *pane = d.frame->folderPane();
        ClickItem(*pane, FormItem(*pane, QStringLiteral("見積")));
        QTest::mouseClick(pane->button(designer::CSubPane::kDelete), Qt::LeftButton);
        EXPECT_EQ(modals.lastText(), QStringLiteral("ファイルを削除しますか？"));
        EXPECT_EQ(pane->formNames(), QStringList{QStringLiteral("請求")});
    }
    EXPECT_FALSE(QFile::exists(form));
    const QString trash = home.folder.path() + QStringLiteral("/.local/share/Trash");
    EXPECT_EQ(FileBytes(trash + QStringLiteral("/files/見積.qvf")), bytes);
    EXPECT_TRUE(FileBytes(trash + QStringLiteral("/info/見積.qvf.trashinfo"))
                    .startsWith("[Trash Info]\nPath="));
    QStringList left = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("TestData"));
    EXPECT_EQ(left, QStringList{QStringLiteral("請求.qvf")});
}

// A click on the row of a page in a sheet's page list, as the mouse gives it.
void ClickPageRow(CEditPropSheet &sheet, const QString &caption)
{
    auto *list = sheet.findChild<QListWidget *>();
    const QList<QListWidgetItem *> found = list->findItems(caption, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.front()).center());
}

// The caption of every selected row of the sheet's page list.
QStringList SelectedPageRows(CEditPropSheet &sheet)
{
    QStringList rows;
    for (const QListWidgetItem *item : sheet.findChild<QListWidget *>()->selectedItems())
        rows << item->text();
    return rows;
}

// The text field's "罫線" page with a line width that is no number: a click
// on "位置情報" in the page list is refused with the prompt, and the list
// keeps "罫線" highlighted while "罫線" stays shown. Mended, the click goes
// through; the arrow keys move through the list as well.
TEST(JourneyWindowParts, ARefusedPageKeepsItsRowInThePageList)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("罫線.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead() + QStringLiteral("@Text\n\"Framed\",100,-800,500,-900,0,1,0,1,0,0,4,0\n")));
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &) { return QMessageBox::Ok; };
    struct Seen {
        QStringList selected;
        QString shown;
    };
    std::vector<Seen> seen;
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        bool scripted = false;
        modals.work = [&](QDialog &dialog) {
            auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
            if (!sheet)
                return false;
            if (scripted)
                return true;
            scripted = true;
            // From the event loop, as the user's clicks come: the refusal's
            // box is answered by the watcher meanwhile.
            QTimer::singleShot(0, sheet, [&seen, sheet] {
                const auto look = [&seen, sheet] {
                    seen.push_back({SelectedPageRows(*sheet), sheet->ActivePage()
                                                                  ? sheet->ActivePage()->Caption()
                                                                  : QString()});
                };
                ClickPageRow(*sheet, QStringLiteral("罫線"));
                auto *lines = dynamic_cast<CStrSenPropPage *>(sheet->ActivePage());
                if (!lines) {
                    sheet->reject();
                    return;
                }
                TypeText(lines->WidthEdit(), QStringLiteral("abc"));
                ClickPageRow(*sheet, QStringLiteral("位置情報"));
                look();
                TypeText(lines->WidthEdit(), QStringLiteral("3"));
                ClickPageRow(*sheet, QStringLiteral("位置情報"));
                look();
                QTest::keyClick(sheet->findChild<QListWidget *>(), Qt::Key_Up);
                look();
                sheet->PressOk();
            });
            return true;
        };
        d.click(300, -850);
        d.key(Qt::Key_Return, Qt::AltModifier);
        modals.work = nullptr;
        d.key(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].selected, QStringList{QStringLiteral("罫線")});
    EXPECT_EQ(seen[0].shown, QStringLiteral("罫線"));
    bool prompted = false;
    for (const ModalSeen &box : modals.seen)
        prompted = prompted || box.text.contains(QStringLiteral("整数"));
    EXPECT_TRUE(prompted);
    EXPECT_EQ(seen[1].selected, QStringList{QStringLiteral("位置情報")});
    EXPECT_EQ(seen[1].shown, QStringLiteral("位置情報"));
    EXPECT_EQ(seen[2].selected.size(), 1);
    EXPECT_EQ(seen[2].selected, QStringList{seen[2].shown});
    EXPECT_NE(seen[2].shown, QStringLiteral("位置情報"));
    const QList<int> record = SavedRecord(UnpackedForm(dir, form), QStringLiteral("@Text"),
                                          QStringLiteral("Framed"));
    ASSERT_GE(record.size(), 8);
    EXPECT_EQ(record[7], 3);
}

} // namespace
