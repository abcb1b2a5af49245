// A user arranges the estimate form on the designer's main window: grid
// mode and grid settings from the 格子 panel, a drag that lands on the grid,
// two titles aligned from the 配置 panel and undone, a title's vertical
// position from the 書式 panel, the zoom tool, and the form saved and read
// back with its grid. A ladder form's bands follow a new grid start; a table
// and a cross table are aligned with a title.

#include "tests/designer/journeys/journey.h"

#include "designer/app/ribbon.h"
#include "designer/view/arrangedialogs.h"
#include "designer/view/rulerbar.h"
#include "designer/view/scrolltool.h"
#include "engine/crosstable/crossobj.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

QString EstimateForm()
{
    return testsupport::DataPath("/../../samples/estimate.qvf");
}

bool OnLine(int x, int pitch)
{
    return x % pitch == 0;
}

TEST(Journey, EstimateArrangedOnTheGridAlignedAndSaved)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(EstimateForm(), form));
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);

    // 格子 panel: grid mode shows the grid and snaps to it.
    d.command(32798);
    EXPECT_TRUE(d.view->gridMode());
    EXPECT_TRUE(d.frame->action(32798)->isChecked());
    EXPECT_TRUE(d.frame->action(32818)->isEnabled());

    // 格子設定: a 2 mm grid, after a pitch the dialog refuses.
    QStringList refusals;
    modals.work = [&](QDialog &dialog) {
        auto *grid = qobject_cast<designer::CSectionPropDlg *>(&dialog);
        if (!grid)
            return false;
        grid->messageShown = [&](const QString &text) { refusals << text; };
        grid->field(GridSettingsLogic::PitchX)->setText(QStringLiteral("0"));
        grid->accept();
        grid->field(GridSettingsLogic::PitchX)->setText(QStringLiteral("2"));
        grid->field(GridSettingsLogic::PitchY)->setText(QStringLiteral("2"));
        grid->accept();
        return true;
    };
    d.command(32818);
    modals.work = nullptr;
    EXPECT_EQ(refusals, QStringList{QStringLiteral("幅には1～2147483647の値を入力してください")});
    EXPECT_EQ(d.view->snapGrid().pitchX, 2.0);

    // The title dragged a little over a grid line and a bit: it lands on
    // the grid (one of its upright edges on a 2 mm line).
    const std::vector<CDrawObj *> objects = d.objects();
    CDrawObj *title = FindStatic(objects, QStringLiteral("品名"));
    CDrawObj *quantity = FindStatic(objects, QStringLiteral("数量"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(quantity, nullptr);
    d.click(500, -700);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{title});
    const RECT start = MakeNormalRect(title->m_rect);
    const int target = (start.left / 20 + 3) * 20 + 2;
    d.drag(500, -700, 500 + target - start.left, -700);
    const RECT moved = MakeNormalRect(title->m_rect);
    EXPECT_NE(moved.left, start.left);
    EXPECT_TRUE(OnLine(moved.left, 20) || OnLine(moved.right, 20))
        << moved.left << " " << moved.right;

    // 配置 panel: the quantity title aligned to the left of the title, then
    // undone with the Undo key.
    d.click(500 + moved.left - start.left, -700);
    // Shift+click where the quantity title shows (no other object over it,
    // away from the title's handles).
    const RECT q = MakeNormalRect(quantity->m_rect);
    POINT spot{q.left, q.top};
    for (int x = q.right - 10; x > q.left && spot.x == q.left; x -= 20) {
        if (d.engine().Editor().HitTest(POINT{x, (q.top + q.bottom) / 2}) == quantity)
            spot = POINT{x, (q.top + q.bottom) / 2};
    }
    QTest::mouseClick(d.view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      d.client(spot.x, spot.y));
    ASSERT_EQ(d.selection().size(), 2u);
    ASSERT_TRUE(d.frame->action(4301)->isEnabled());
    const RECT quantityBefore = MakeNormalRect(quantity->m_rect);
    d.command(4301);
    EXPECT_EQ(MakeNormalRect(quantity->m_rect).left, moved.left);
    EXPECT_TRUE(d.app->document()->isModified());
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MakeNormalRect(quantity->m_rect).left, quantityBefore.left);

    // 書式 panel: both titles shown at the top of their frames.
    ASSERT_EQ(d.selection().size(), 2u);
    ASSERT_TRUE(d.frame->action(32815)->isEnabled());
    d.command(32815);
    EXPECT_EQ(dynamic_cast<CStaticPrntObj *>(title)->m_data.m_nVAlign, 0);
    EXPECT_EQ(dynamic_cast<CStaticPrntObj *>(quantity)->m_data.m_nVAlign, 0);

    // The zoom tool: dragging up enlarges the page and the pane says so.
    const int zoom = d.view->zoom();
    d.command(32799);
    ASSERT_NE(d.view->scrollTool(), nullptr);
    QWidget *port = d.view->viewport();
    const QPoint from(600, 500);
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, from - QPoint(0, 100));
    QTest::mouseRelease(port, Qt::LeftButton, {}, from - QPoint(0, 100));
    EXPECT_GT(d.view->zoom(), zoom);
    EXPECT_EQ(d.frame->statusPanes()->paneText(designer::cmd::kPaneZoom),
              QStringLiteral("%1%").arg(d.view->zoom()));
    d.command(32770);
    EXPECT_EQ(d.view->scrollTool(), nullptr);

    // Saved and read back: the grid and the title's place are in the file.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_TRUE(modals.seen.size() == 1) << qPrintable(modals.lastText());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.m_doc.options.m_snapGrid.pitchX, 2.0);
    const std::vector<CDrawObj *> savedObjects = back.FormObjects().pointers();
    CDrawObj *saved = FindStatic(savedObjects, QStringLiteral("品名"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(MakeNormalRect(saved->m_rect).left, moved.left);
}

// A user with the hidden gestures on ("snv" in the folder the designer
// starts in) fits a text field to the ruled lines around it with Alt +
// double-click, shows the order numbers and object frames from the 重ね順
// and 格子 panels, and locks the form against moves from the ロック panel.
// The grid's view and snapping commands, the order numbers' off switch and
// the paper information each have a place on the ribbon: the user opens the
// category, clicks the panel's button or picks from its menu, and the
// command does what it says.
TEST(Journey, GridOrderAndPaperCommandsReachedFromTheRibbon)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("../../samples/estimate.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    designer::CRibbonBar *ribbon = d.frame->ribbon();
    auto *tabs = ribbon->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    // The category opened, then the panel button of `id`, or the entry
    // `id` of the menu of the panel button `menuOf`, clicked.
    const auto pick = [&](const QString &category, int id, int menuOf = 0) {
        QToolBar *page = ribbon->category(category);
        if (!page)
            return false;
        tabs->setCurrentWidget(page);
        QApplication::processEvents();
        auto *button = page->findChild<QToolButton *>(QStringLiteral("button%1").arg(menuOf ? menuOf : id));
        if (!button || !button->isVisible())
            return false;
        if (!menuOf) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        if (!button->menu())
            return false;
        for (QAction *entry : button->menu()->actions()) {
            if (entry->data().toInt() == id && entry->isEnabled()) {
                entry->trigger();
                return true;
            }
        }
        return false;
    };
    const QString home = QStringLiteral("ホーム");
    ASSERT_TRUE(pick(home, 32863, 32818));  // 格子を表示
    EXPECT_TRUE(d.view->gridShown());
    ASSERT_TRUE(pick(home, 32797, 32818));  // 格子に合わせる
    EXPECT_TRUE(d.view->snapToGrid());
    const bool nearOff = d.view->nearSnapOff();
    ASSERT_TRUE(pick(home, 4601, 32818));  // 近くのコントロールに合わせる
    EXPECT_NE(d.view->nearSnapOff(), nearOff);
    d.command(32810);  // the rulers shown, as the ruler snap asks
    const bool rulerSnap = d.view->rulerSnapOn();
    ASSERT_TRUE(pick(home, 32851, 32818));  // ルーラーを格子に合わせる
    EXPECT_NE(d.view->rulerSnapOn(), rulerSnap);

    const QString edit = QStringLiteral("編集");
    ASSERT_TRUE(pick(edit, 32789));  // Z層表示
    EXPECT_TRUE(d.view->drawingOrderShown());
    ASSERT_TRUE(pick(edit, 32790));  // Z層非表示
    EXPECT_FALSE(d.view->drawingOrderShown());
    EXPECT_EQ(ribbon->panelIds(edit, QStringLiteral("表示")),
              (std::vector<int>{9056, 32868, 32789, 32790}));

    ASSERT_TRUE(pick(QStringLiteral("フォーム定義"), 32840));  // 用紙情報
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.back().title, QStringLiteral("環境設定"));
}

TEST(Journey, RuledFitOrderNumbersFramesAndMoveLock)
{
    QTemporaryDir dir;
    QFile snv(dir.filePath(QStringLiteral("snv")));
    ASSERT_TRUE(snv.open(QIODevice::WriteOnly));
    snv.write("1\n");
    snv.close();
    QFile fixture(testsupport::DataPath("/forms/ruledlines.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString form = dir.filePath(QStringLiteral("ruled.qvf"));
    ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(fixture.readAll())));
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ModalWatcher modals;
    Designer d(form);
    QDir::setCurrent(before);
    ASSERT_TRUE(d.started);
    ASSERT_TRUE(d.view->hiddenGestures());

    // The text field "Amount" (500..700, -500..-560) between a box, two
    // ruled lines and a static: Alt + double-click fits it to them.
    CDrawObj *field = d.objects().at(6);
    d.click(600, -530);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{field});
    QTest::mouseClick(d.view->viewport(), Qt::LeftButton, Qt::AltModifier, d.client(600, -530));
    QTest::mouseDClick(d.view->viewport(), Qt::LeftButton, Qt::AltModifier, d.client(600, -530));
    EXPECT_EQ(MakeNormalRect(field->m_rect), (RECT{420, -470, 760, -590}));
    EXPECT_TRUE(d.app->document()->isModified());
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MakeNormalRect(field->m_rect), (RECT{500, -500, 700, -560}));

    // 重ね順 "Z層表示" and 格子 "外枠表示": checked, the form not modified.
    d.app->document()->SetModifiedFlag(false);
    d.command(32789);
    EXPECT_TRUE(d.frame->action(32789)->isChecked());
    EXPECT_TRUE(d.view->drawingOrderShown());
    // The frames are seen on the window: the "Alone" field's right edge
    // (its left one carries its order number) takes the light frame colour
    // only while they are on.
    CDrawObj *alone = d.objects().at(7);
    const auto frameOnRightEdge = [&] {
        QApplication::processEvents();
        const QImage shot = d.view->viewport()->grab().toImage();
        const RECT r = MakeNormalRect(alone->m_rect);
        const QPoint top = d.client(r.right, r.top), bottom = d.client(r.right, r.bottom);
        int count = 0;
        for (int x = top.x() - 1; x <= top.x() + 1; ++x)
            for (int y = top.y() + 2; y <= bottom.y() - 2; ++y) {
                const QRgb p = shot.pixel(x, y);
                count += qRed(p) > 240 && qGreen(p) > 150 && qGreen(p) < 190 && qBlue(p) > 150
                         && qBlue(p) < 190;
            }
        return count;
    };
    EXPECT_EQ(frameOnRightEdge(), 0);
    QAction *frames = RibbonAction(d, 32861);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->text(), QStringLiteral("外枠表示"));
    frames->trigger();
    EXPECT_TRUE(d.frame->action(32861)->isChecked());
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_GT(frameOnRightEdge(), 0);
    frames->trigger();
    EXPECT_FALSE(d.frame->action(32861)->isChecked());
    EXPECT_EQ(frameOnRightEdge(), 0);

    // ロック "ロック": the arrow keys move nothing, the drawing tools are off.
    d.command(6001);
    EXPECT_TRUE(d.frame->action(6001)->isChecked());
    EXPECT_TRUE(d.app->document()->isModified());
    EXPECT_FALSE(d.frame->action(32775)->isEnabled());
    d.click(600, -530);
    const RECT locked = MakeNormalRect(field->m_rect);
    d.key(Qt::Key_Right);
    d.drag(600, -530, 700, -630);
    EXPECT_EQ(MakeNormalRect(field->m_rect), locked);

    // Saved and read back locked.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.m_doc.locks.m_bFormLock, 1);
}

} // namespace

namespace {

using namespace journey;

// A packed copy of a sample form (samples/forms) in `dir`.
QString SampleCopy(const QTemporaryDir &dir, const QString &name)
{
    QFile sample(testsupport::DataPath("/../../samples/forms/") + name + QStringLiteral(".txt"));
    if (!sample.open(QIODevice::ReadOnly))
        return QString();
    const QString form = dir.filePath(name + QStringLiteral(".qvf"));
    return WriteFormText(form, QString::fromUtf8(sample.readAll())) ? form : QString();
}

// The grid dialog worked as the user does: the grid's top start typed.
std::function<bool(QDialog &)> GridTopStart(const QString &start)
{
    return [start](QDialog &dialog) {
        auto *grid = qobject_cast<designer::CSectionPropDlg *>(&dialog);
        if (!grid)
            return false;
        grid->field(GridSettingsLogic::StartY)->setText(start);
        grid->accept();
        return true;
    };
}

// A user moves the grid's start 5 mm down on a ladder form ("格子設定" of
// the 格子 panel): the objects, the band boundaries and the group bands go
// down with it and the vertical ruler shows the new boundaries; Ctrl+Z asks
// the grid dialog's question and takes everything back; made again, saved
// and read back.
TEST(Journey, LadderBandsFollowTheGridStart)
{
    QTemporaryDir dir;
    const QString form = SampleCopy(dir, QStringLiteral("L_見積書グループ"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("格子設定")) ? QMessageBox::Yes
                                                                : QMessageBox::No;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.view->viewport()->repaint();
    const FormDocument &doc = d.engine().m_doc;
    const designer::RulerModel &ruler = d.frame->verticalRuler()->model();
    ASSERT_TRUE(ruler.ladderShown());
    ASSERT_EQ(doc.layout.m_ladderGroups.size(), 1u);
    const auto values = doc.layout.m_nLadderValues;
    const int headerBottom = doc.layout.m_ladderGroups[0]->m_nHeaderBottom;
    const int rulerData = ruler.Value(212);
    EXPECT_EQ(rulerData, -values[3]);
    const std::vector<CDrawObj *> objects = d.objects();
    ASSERT_FALSE(objects.empty());
    std::vector<int> tops;
    for (const CDrawObj *object : objects)
        tops.push_back(object->m_rect.top);

    // 格子 "格子表示", then "格子設定" with the top start at 5 mm.
    d.command(32863);
    ASSERT_TRUE(d.frame->action(32818)->isEnabled());
    modals.work = GridTopStart(QStringLiteral("5"));
    d.command(32818);
    modals.work = nullptr;
    EXPECT_EQ(d.view->snapGrid().originY, 5.0);
    for (size_t place = 0; place < values.size(); ++place) {
        const bool boundary = place >= 2 && place <= 6;  // 211-215
        EXPECT_EQ(doc.layout.m_nLadderValues[place], values[place] - (boundary ? 500 : 0))
            << place;
    }
    EXPECT_EQ(doc.layout.m_ladderGroups[0]->m_nHeaderBottom, headerBottom - 500);
    EXPECT_EQ(objects.front()->m_rect.top, tops.front() - 50);
    EXPECT_EQ(ruler.Value(212), rulerData + 500);
    EXPECT_TRUE(d.app->document()->isModified());

    // Ctrl+Z: the question of the grid dialog, then all of it back.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.lastText(),
              QStringLiteral("格子設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(doc.layout.m_nLadderValues, values);
    EXPECT_EQ(doc.layout.m_ladderGroups[0]->m_nHeaderBottom, headerBottom);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->m_rect.top, tops[i]) << i;
    EXPECT_EQ(ruler.Value(212), rulerData);

    // Again, saved and read back: the bands lie 5 mm lower in the file.
    modals.work = GridTopStart(QStringLiteral("5"));
    d.command(32818);
    modals.work = nullptr;
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.m_doc.layout.m_nLadderValues[3], values[3] - 500);
    EXPECT_EQ(back.m_doc.layout.m_nLadderValues[8], values[8]);
    EXPECT_EQ(back.m_doc.options.m_snapGrid.originY, 5.0);
}

// A user lines a table or a cross table up with a title from the 配置
// panel: the title clicked, the table Shift+clicked, the command from the
// ribbon; Ctrl+Z takes it back; made again, saved and read back.
struct TableAlignCase {
    const char *sample;
    const char *title;  // the reference, clicked first
    int command;
    int printType;
    QPoint inside;  // a place of the table that selects it
};

void AlignTableWithTitle(const TableAlignCase &c)
{
    QTemporaryDir dir;
    const QString form = SampleCopy(dir, QString::fromUtf8(c.sample));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.view->viewport()->repaint();
    CDrawObj *title = FindStatic(d.objects(), QString::fromUtf8(c.title));
    ASSERT_NE(title, nullptr);
    CDrawObj *table = nullptr;
    for (CDrawObj *object : d.objects()) {
        if (object->m_nPrintType == c.printType)
            table = object;
    }
    ASSERT_NE(table, nullptr);
    const RECT ref = MakeNormalRect(title->m_rect);
    const RECT before = MakeNormalRect(table->m_rect);
    d.click((ref.left + ref.right) / 2, (ref.top + ref.bottom) / 2);
    d.click(c.inside.x(), c.inside.y(), Qt::ShiftModifier);
    ASSERT_EQ(d.selection(), (std::vector<CDrawObj *>{title, table}));
    ASSERT_TRUE(d.frame->action(c.command)->isEnabled());
    d.command(c.command);
    d.view->viewport()->repaint();
    const int top = c.command == 4310 ? ref.bottom : ref.top;
    const RECT after = MakeNormalRect(table->m_rect);
    EXPECT_EQ(after.top, top);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top - after.bottom, before.top - before.bottom);
    EXPECT_TRUE(d.app->document()->isModified());

    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.view->viewport()->repaint();
    EXPECT_EQ(MakeNormalRect(table->m_rect), before);

    d.command(c.command);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    bool found = false;
    for (const CDrawObj *object : back.FormObjects().pointers()) {
        if (object->m_nPrintType != c.printType)
            continue;
        found = true;
        const auto *savedTable = dynamic_cast<const CTblPrtObj *>(object);
        const auto *savedCross = dynamic_cast<const CClossTblObj *>(object);
        const int savedTop = savedTable ? savedTable->s.pnt.y
                                        : savedCross ? savedCross->s.pnt.y : 0;
        EXPECT_EQ(savedTop, top);
    }
    EXPECT_TRUE(found);
}

// The estimate's table goes directly below the text above it (下方配置).
TEST(Journey, TablePlacedBelowATitleFromTheRibbon)
{
    AlignTableWithTitle({"T_見積", "下記のとおり御見積申し上げます。", 4310, kPrintTable,
                         QPoint(1000, -1500)});
}

// The cross table's top goes to the unit note's top (上揃).
TEST(Journey, CrossTableTopAlignedFromTheRibbon)
{
    AlignTableWithTitle({"X_地域別月別データ", "単位：千円　みなと精機株式会社 営業統括部", 4303,
                         kPrintCrossTable, QPoint(500, -800)});
}

} // namespace
