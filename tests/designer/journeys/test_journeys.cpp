// User journeys on the designer's real main window: each test is one whole
// task a user does, and fails on what the user would see go wrong.

#include "tests/designer/journeys/journey.h"
#include "tests/support/eventually.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include "designer/app/ribbon.h"
#include "designer/app/splashwnd.h"
#include "designer/props/dispage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/view/inplaceedit.h"
#include "engine/edit/objectfields.h"
#include "ui/common/pagedesk.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTabBar>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>
#include <map>

#include <sys/mount.h>
#include <unistd.h>

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace journey;
constexpr int kPaneItem3 = designer::cmd::kPaneItem1 + 2;
using designer::cmd::kPaneZoom;

QString EstimateSample()
{
    return testsupport::DataPath("/../../samples/estimate.qvf");
}

// The zoom Part of the view gives a page fitted to the height of its client.
int FittedZoom(const designer::CKQEditorView &view)
{
    ui::DeskGeometry g = view.geometry();
    g.apply(0, view.viewport()->size());
    return g.zoom;
}

bool HasJapanese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// ---------------------------------------------------------------- (a)

TEST(Journey, EstimateOpensFittedTitleEditedMovedUndoneSavedAndRendered)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(EstimateSample(), form));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    EXPECT_EQ(d.frame->size(), kWindow);

    // The page fits the window it is shown in; the box and the pane say how.
    const int zoom = d.view->zoom();
    EXPECT_EQ(zoom, FittedZoom(*d.view));
    EXPECT_GT(zoom, 25);
    const QString zoomText = QStringLiteral("%1%").arg(zoom);
    EXPECT_EQ(d.frame->statusPanes()->paneText(kPaneZoom), zoomText);
    // The zoom box is on the 編集 page, made when the user first opens it.
    EXPECT_EQ(d.frame->ribbon()->builtCombo(131), nullptr);
    QTabBar *tabs = d.frame->ribbon()->tabs()->tabBar();
    const int editPage = d.frame->ribbon()->tabCaptions().indexOf(QStringLiteral("編集"));
    ASSERT_GE(editPage, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(editPage).center());
    ASSERT_NE(d.frame->ribbon()->builtCombo(131), nullptr);
    EXPECT_EQ(d.frame->ribbon()->combo(131)->currentText(), zoomText);

    // The table's title static, edited in place.
    CDrawObj *title = FindStatic(d.objects(), QStringLiteral("品名"));
    ASSERT_NE(title, nullptr);
    d.click(500, -700);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{title});
    d.key(Qt::Key_F2);
    designer::InPlaceEditBox *box = d.view->inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    // Typed through the input method, as Japanese is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("商品名"));
    QApplication::sendEvent(box->editor(), &typed);
    // Return applies the text and goes on to the next static; Esc leaves it.
    d.key(Qt::Key_Return);
    EXPECT_EQ(StaticText(title), QStringLiteral("商品名"));
    ASSERT_NE(d.view->inPlaceEditBox(), nullptr);
    EXPECT_EQ(d.selection(), std::vector<CDrawObj *>{FindStatic(d.objects(), QStringLiteral("数量"))});
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.view->inPlaceEditBox(), nullptr);

    // Moved by the arrow keys in three steps, two of them undone.
    d.click(500, -700);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{title});
    const RECT before = title->m_rect;
    for (int i = 0; i < 3; ++i)
        d.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(title->m_rect.top, before.top - 75);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->m_rect.top, before.top - 25);
    EXPECT_EQ(StaticText(title), QStringLiteral("商品名"));

    // Saved where it came from, and drawn by formtool with the change.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_TRUE(modals.seen.empty()) << qPrintable(modals.lastText());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    CDrawObj *saved = FindStatic(back.FormObjects().pointers(), QStringLiteral("商品名"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_rect.top, before.top - 25);
    const QString was = dir.filePath(QStringLiteral("was.png"));
    const QString now = dir.filePath(QStringLiteral("now.png"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("render"), EstimateSample(), was}).exitCode, 0);
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("render"), form, now}).exitCode, 0);
    const QImage a(was), b(now);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}

TEST(Journey, TheFitFollowsTheWindowUntilTheUserZooms)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(EstimateSample(), form));
    Designer d(form);
    d.frame->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(d.view->zoom(), FittedZoom(*d.view));
    // A zoom the user chooses stays whatever the window does.
    emit d.frame->ribbon()->combo(131)->activated(4);
    EXPECT_EQ(d.view->zoom(), 100);
    EXPECT_EQ(d.frame->ribbon()->combo(131)->currentText(), QStringLiteral("100%"));
    d.frame->resize(kWindow);
    QApplication::processEvents();
    EXPECT_EQ(d.view->zoom(), 100);
}

// A window too narrow for the ribbon's home page folds its last panels
// into the page's menu: the user opens it with the fold button, points at
// a folded panel and clicks a command there, which runs as its button does.
TEST(Journey, AFoldedRibbonPanelsCommandRunsFromThePagesMenu)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(EstimateSample(), form));
    Designer d(form);
    d.frame->resize(700, kWindow.height());
    QApplication::processEvents();
    QWidget *home = d.frame->ribbon()->tabs()->widget(0);
    auto *fold = home->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(fold, nullptr);
    ASSERT_TRUE(fold->isVisible());
    const bool framesBefore = d.view->objectFramesShown();
    QStringList folded;
    bool clicked = false;
    // The menu runs its own loop while open: the user's pointing is timed.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *grid = nullptr;
        for (QAction *panel : menu->actions()) {
            if (panel->isSeparator())
                continue;
            folded << panel->text();
            if (panel->text() == QStringLiteral("格子"))
                grid = panel;
        }
        if (!grid) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(grid).center());
        QMenu *commands = grid->menu();
        if (commands && QTest::qWaitFor([commands] { return commands->isVisible(); }, 2000)) {
            for (QAction *command : commands->actions())
                if (command->text() == QStringLiteral("外枠表示")) {
                    QTest::mouseClick(commands, Qt::LeftButton, {},
                                      commands->actionGeometry(command).center());
                    clicked = true;
                }
        }
        if (menu->isVisible())
            menu->close();
    });
    QTest::mouseClick(fold, Qt::LeftButton);
    EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_TRUE(folded.contains(QStringLiteral("格子"))) << folded.join(u',').toStdString();
    EXPECT_FALSE(folded.contains(QString())) << "a folded panel without its caption";
    ASSERT_TRUE(clicked);
    EXPECT_NE(d.view->objectFramesShown(), framesBefore);
}

// ---------------------------------------------------------------- (b)

// The page display mode an object stores, whatever its kind (-128 for a
// kind without one).
int PageDisplay(CDrawObj *object)
{
    const std::int8_t *code = editfields::PageDisplayOf(object);
    return code ? *code : -128;
}

// The user's work on an object's sheet: a click on the display page in the
// page list, a click on one of its modes, a click on OK. What was done is
// noted; a sheet it cannot work is left to Cancel.
struct DisplayModeChange {
    int choice = 0;
    QStringList titles;
    QStringList failures;

    bool operator()(QDialog &dialog)
    {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return fail(dialog, QStringLiteral("not a property sheet"));
        titles << sheet->windowTitle();
        int row = -1;
        for (int i = 0; i < sheet->PageCount(); ++i) {
            if (sheet->PageAt(i)->DialogId() == 335)
                row = i;
        }
        auto *list = sheet->findChild<QListWidget *>();
        if (row < 0 || !list || !list->item(row))
            return fail(dialog, QStringLiteral("no display page"));
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        auto *page = dynamic_cast<CComnDispPagePropPage *>(sheet->ActivePage());
        if (!page)
            return fail(dialog, QStringLiteral("the list click did not show the display page"));
        QRadioButton *mode = page->ModeButton(choice);
        if (!mode->isEnabled() || !mode->isVisible())
            return fail(dialog, QStringLiteral("the mode is not offered"));
        QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(4, mode->height() / 2));
        if (!mode->isChecked())
            return fail(dialog, QStringLiteral("the mode click did not take"));
        auto *buttons = sheet->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok)
            return fail(dialog, QStringLiteral("no OK button"));
        QTest::mouseClick(ok, Qt::LeftButton);
        if (dialog.isVisible())
            return fail(dialog, QStringLiteral("OK left the sheet open"));
        return true;
    }

private:
    bool fail(QDialog &dialog, const QString &why)
    {
        failures << dialog.windowTitle() + QStringLiteral(": ") + why;
        return false;
    }
};

TEST(Journey, BlankFormDrawnByClickAndDragSelectedCopiedPastedAndSaved)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("blank.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    ASSERT_TRUE(d.objects().empty());

    struct Drawn {
        int tool;
        int printType;
        bool byClick;
        int x, y;
        SIZE size;  // expected (0: as dragged)
    };
    const Drawn steps[] = {
        {32772, kPrintLine, false, 100, -100, {0, 0}},   // rectangle
        {32776, kPrintLine, false, 100, -400, {0, 0}},   // line
        {32778, kPrintStatic, true, 100, -600, {100, 50}},
        {32779, kPrintText, true, 100, -800, {100, 50}},
        {32780, kPrintBarcode, true, 100, -1000, {400, 100}},
        {32780, kPrintBarcode, false, 100, -1200, {0, 0}},
        {32970, kPrintStamp, true, 100, -1400, {400, 100}},
        {32970, kPrintStamp, false, 100, -1600, {0, 0}},
        {32777, kPrintBitmap, true, 1000, -1400, {100, 100}},
    };
    size_t count = 0;
    std::vector<POINT> centres;
    for (const Drawn &s : steps) {
        SCOPED_TRACE(s.tool);
        d.command(s.tool);
        if (s.byClick)
            d.click(s.x, s.y);
        else
            d.drag(s.x, s.y, s.x + 300, s.y - 150);
        QApplication::processEvents();
        ASSERT_EQ(d.objects().size(), ++count);
        const CDrawObj *made = d.objects().back();
        EXPECT_EQ(made->m_nPrintType, s.printType);
        const RECT r = MakeNormalRect(made->m_rect);
        if (s.size.cx) {
            // Whether its sheet opened and was left with Cancel or not.
            EXPECT_EQ(r.right - r.left, s.size.cx);
            EXPECT_EQ(r.top - r.bottom, s.size.cy);
        }
        centres.push_back(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    // The sheets of the two barcodes, the two stamps and the image opened
    // on creation and were left with Cancel.
    EXPECT_EQ(modals.seen.size(), 5u);

    // Each object's sheet, opened by a double click with the select tool
    // (the property command for the static and the text field, whose double
    // click edits them in place), changes the object's display mode to "改頁トップ".
    constexpr int kChangedMode = 2;
    DisplayModeChange change{kChangedMode, {}, {}};
    modals.work = std::ref(change);
    d.command(32770);  // 選択
    const std::vector<CDrawObj *> drawn = d.objects();
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(PageDisplay(drawn[i]), 0);
        if (drawn[i]->m_nPrintType == kPrintStatic || drawn[i]->m_nPrintType == kPrintText) {
            d.click(centres[i].x, centres[i].y);
            ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{drawn[i]});
            d.command(designer::cmd::kProperties);
        } else {
            d.doubleClick(centres[i].x, centres[i].y);
        }
        EXPECT_EQ(change.titles.size(), i + 1);
        EXPECT_EQ(d.view->inPlaceEditBox(), nullptr);
        EXPECT_EQ(PageDisplay(drawn[i]), kChangedMode);
    }
    // Each kind's own sheet opened, one by one.
    EXPECT_EQ(change.titles,
              (QStringList{QStringLiteral("四角プロパティ"), QStringLiteral("線プロパティ"),
                           QStringLiteral("スタティックプロパティ"),
                           QStringLiteral("テキストプロパティ"),
                           QStringLiteral("バーコードプロパティ"),
                           QStringLiteral("バーコードプロパティ"), QStringLiteral("印鑑プロパティ"),
                           QStringLiteral("印鑑プロパティ"), QStringLiteral("イメージプロパティ")}));
    modals.work = nullptr;
    EXPECT_TRUE(change.failures.isEmpty()) << qPrintable(change.failures.join(u'\n'));
    EXPECT_EQ(modals.seen.size(), 5u + drawn.size());
    // Select all, copy, paste: every object twice.
    d.view->setFocus();
    d.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.selection().size(), count);
    EXPECT_TRUE(d.frame->action(designer::cmd::kSelectAll)->isEnabled());
    d.key(Qt::Key_C, Qt::ControlModifier);
    d.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.objects().size(), 2 * count);

    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    // Read back as saved and as formtool unpacks it to form text.
    const QString unpacked = dir.filePath(QStringLiteral("unpacked.txt"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("unpack"), form, unpacked}).exitCode, 0);
    // Unpacked text is UTF-8; a plain form file is Shift-JIS.
    QFile unpackedFile(unpacked);
    ASSERT_TRUE(unpackedFile.open(QIODevice::ReadOnly));
    const QString text = dir.filePath(QStringLiteral("unpacked.qvf"));
    ASSERT_TRUE(WriteFormText(text, QString::fromUtf8(unpackedFile.readAll())));
    for (const QString &saved : {form, text}) {
        SCOPED_TRACE(qPrintable(saved));
        CShowCtrl back;
        ASSERT_TRUE(back.OpenForm(nullptr, saved));
        ASSERT_EQ(back.FormObjects().pointers().size(), 2 * count);
        std::map<int, int> kinds;
        for (CDrawObj *object : back.FormObjects().pointers()) {
            ++kinds[object->m_nPrintType];
            // The originals and their pasted copies alike.
            EXPECT_EQ(PageDisplay(object), kChangedMode) << object->m_nPrintType;
        }
        EXPECT_EQ(kinds[kPrintBarcode], 4);
        EXPECT_EQ(kinds[kPrintStamp], 4);
        EXPECT_EQ(kinds[kPrintBitmap], 2);
    }
}

TEST(Journey, SelectAllWaitsForTheEditBoxAndTabMovesThePanesAlong)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(EstimateSample(), form));
    Designer d(form);
    d.click(500, -700);
    EXPECT_EQ(d.frame->statusPanes()->paneText(kPaneItem3), QStringLiteral("品名"));
    // Tab: the panes describe the object Tab went to.
    d.key(Qt::Key_Tab);
    ASSERT_EQ(d.selection().size(), 1u);
    EXPECT_EQ(d.selection().front(), FindStatic(d.objects(), QStringLiteral("数量")));
    EXPECT_EQ(d.frame->statusPanes()->paneText(designer::cmd::kPaneItem1),
              QStringLiteral("スタティック"));
    EXPECT_EQ(d.frame->statusPanes()->paneText(kPaneItem3), QStringLiteral("数量"));
    EXPECT_TRUE(d.frame->action(designer::cmd::kSelectAll)->isEnabled());
    // With the box open Ctrl+A belongs to its text.
    d.key(Qt::Key_F2);
    ASSERT_NE(d.view->inPlaceEditBox(), nullptr);
    EXPECT_FALSE(d.view->CommandEnabled(designer::cmd::kSelectAll));
    d.key(Qt::Key_Escape);
    d.command(designer::cmd::kSelectAll);
    EXPECT_EQ(d.selection().size(), d.objects().size());
}

// ---------------------------------------------------------------- (d)

// A static of `length` characters on a blank form.
QString LongStaticForm(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'あ' + i % 80);
    return FormHead() + QStringLiteral("@Static\n\"") + text
           + QStringLiteral("\",100,-100,1900,-300,0,0,0,0,0,0,4,0\n");
}

TEST(Journey, ALongStaticNeitherWidensTheWindowNorStallsTheEditBox)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("long.qvf"));
    ASSERT_TRUE(WriteFormText(form, LongStaticForm(4096)));
    Designer d(form);
    ASSERT_TRUE(d.started);
    QElapsedTimer clock;
    clock.start();
    d.click(1000, -200);
    ASSERT_EQ(d.selection().size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(d.frame->size(), kWindow);
    EXPECT_LE(d.frame->minimumSizeHint().width(), kWindow.width());
    // The pane shows the first characters, cut to its width.
    EXPECT_TRUE(d.frame->statusPanes()->paneText(kPaneItem3).startsWith(
        StaticText(d.selection().front()).left(8)));
    d.key(Qt::Key_F2);
    designer::InPlaceEditBox *box = d.view->inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(box->text().size(), 4096);
    d.key(Qt::Key_End);
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.frame->size(), kWindow);
    // Seconds, not minutes: the click, the box and its layout together.
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(Journey, AStaticPastTheBoxLimitIsRefusedWholeNotCut)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("longer.qvf"));
    ASSERT_TRUE(WriteFormText(form, LongStaticForm(5000)));
    ModalWatcher modals;
    Designer d(form);
    d.click(1000, -200);
    ASSERT_EQ(d.selection().size(), 1u);
    const QString text = StaticText(d.selection().front());
    ASSERT_EQ(text.size(), 5000);
    d.key(Qt::Key_F2);
    EXPECT_EQ(d.view->inPlaceEditBox(), nullptr);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_TRUE(modals.lastText().contains(QStringLiteral("4096"))) << qPrintable(modals.lastText());
    EXPECT_EQ(StaticText(d.selection().front()), text);
    EXPECT_EQ(d.frame->size(), kWindow);
}

TEST(Journey, ADamagedFormIsRefusedInJapaneseNamingTheFile)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("damaged.qvf"));
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f'));
    file.close();
    ModalWatcher modals;
    Designer d(form);
    EXPECT_FALSE(d.started);
    ASSERT_FALSE(modals.seen.empty());
    const QString text = modals.seen.front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("damaged.qvf"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("帳票ファイルではない"))) << qPrintable(text);
    EXPECT_TRUE(HasJapanese(modals.seen.front().title + text));
    EXPECT_TRUE(d.app->startError().contains(QStringLiteral("damaged.qvf")));
    EXPECT_EQ(d.frame->size(), kWindow);
}

// Runs `change` (a key on the canvas) on the form at `form`, saves with
// Ctrl+S and answers what the designer said; the form on disk must be as it
// was and the document still changed.
QString SaveThatFails(const QString &form)
{
    QFile original(form);
    EXPECT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    ModalWatcher modals;
    QString said;
    {
        Designer d(form);
        EXPECT_TRUE(d.started);
        d.click(500, -700);
        d.key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_TRUE(d.app->document()->isModified());
        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(d.app->document()->isModified());
        EXPECT_EQ(d.frame->size(), kWindow);
        // Still the same file, still changed (a read-only form may say so).
        const QString title = d.frame->windowTitle();
        EXPECT_TRUE(title.startsWith(QStringLiteral("estimate")) && title.contains(u'*'))
            << qPrintable(title);
        said = modals.lastText();
    }
    QFile after(form);
    EXPECT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    return said;
}


TEST(Journey, AReadOnlyFolderIsNamedAndTheFormKept)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Mounted mounted;
    const QString form = folder + QStringLiteral("/estimate.qvf");
    if (::geteuid() == 0) {
        // The superuser writes through permissions: a read-only file system.
        if (!MountTmpfs(folder, 1024))
            GTEST_SKIP() << "running as root, and no tmpfs can be mounted here";
        mounted.folder = folder;
        ASSERT_TRUE(QFile::copy(EstimateSample(), form));
        ASSERT_EQ(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        ASSERT_TRUE(QFile::copy(EstimateSample(), form));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const QString said = SaveThatFails(form);
    EXPECT_TRUE(said.contains(QStringLiteral("estimate.qvf"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("書き込めません"))) << qPrintable(said);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
}

TEST(Journey, AFullDiskIsSaidSoAndTheFormKept)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!MountTmpfs(folder, 256))
        GTEST_SKIP() << "a small tmpfs for a full disk cannot be mounted here (needs mount rights)";
    Mounted mounted{folder};
    const QString form = folder + QStringLiteral("/estimate.qvf");
    ASSERT_TRUE(QFile::copy(EstimateSample(), form));
    // Fill the rest of the disk.
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    ASSERT_LT(QStorageInfo(folder).bytesAvailable(), 8192);
    const QString said = SaveThatFails(form);
    EXPECT_TRUE(said.contains(QStringLiteral("estimate.qvf"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("ディスクの空き容量"))) << qPrintable(said);
}

// ---------------------------------------------------------------- the frame

TEST(Journey, NothingToSaveWithoutAForm)
{
    ModalWatcher modals;
    Designer d;
    const QString title = d.frame->windowTitle();
    // Ctrl+S and Save As: no name is asked, nothing is written, the title
    // stays, and the user is told why.
    d.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.lastText().contains(QStringLiteral("保存する帳票がありません")))
        << qPrintable(modals.lastText());
    d.frame->SaveDocument(true);
    EXPECT_EQ(modals.seen.size(), 2u);
    EXPECT_EQ(d.frame->windowTitle(), title);
    EXPECT_FALSE(d.app->document()->isModified());
}

TEST(Journey, TheSplashStaysAboveTheFrame)
{
    designer::CSplashWnd::EnableSplashScreen(true);
    Designer d;
    designer::CSplashWnd *splash = designer::CSplashWnd::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash->parentWidget(), d.frame);
    splash->close();
}

TEST(Journey, QtsOwnButtonsSpeakJapanese)
{
    Designer d;
    QMessageBox box(QMessageBox::Question, QStringLiteral("KQEditor"), QStringLiteral("保存しますか?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, d.frame);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")))
        << qPrintable(box.button(QMessageBox::Yes)->text());
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")))
        << qPrintable(box.button(QMessageBox::Cancel)->text());
}

} // namespace

// ---------------------------------------------------------------- (c)

namespace {

bool Ink(QRgb pixel)
{
    return qGray(pixel) < 200;
}

// Whether the image has ink at `p` or at one of its eight neighbours.
bool InkNear(const QImage &image, QPoint p)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && Ink(image.pixel(q)))
                return true;
        }
    }
    return false;
}

// Forms the designer draws as the run does without data: no table, grid or
// cross table (they show sample rows by design), no ladder form (the canvas
// shows its bands, the run its repeated rows) and no control form (a list of
// forms rather than a page).
bool DrawnAsRendered(const QString &form)
{
    CShowCtrl engine;
    if (!engine.OpenForm(nullptr, form) || engine.m_doc.control.m_nCtrlFormType != 0
        || engine.m_doc.layout.m_nSheetType == 2)
        return false;
    for (const CDrawObj *object : engine.FormObjects().pointers()) {
        const int type = object->m_nPrintType;
        if (type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable)
            return false;
    }
    return true;
}

TEST(Journey, EachSampleFormOnTheCanvasMatchesFormtoolRender)
{
    const QDir forms(testsupport::DataPath("/../../samples/forms"));
    const QStringList names = forms.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    int compared = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(qPrintable(name));
        QTemporaryDir dir;
        const QString form = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".qvf"));
        // The sample's text (UTF-8) as a plain form file (Shift-JIS).
        QFile text(forms.filePath(name));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        QByteArray bytes = text.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(bytes)));
        if (!DrawnAsRendered(form))
            continue;
        ModalWatcher modals;
        Designer d(form);
        ASSERT_TRUE(d.started);
        // 50 % on a screen of 96 dpi is 48 dots per inch, as formtool draws it.
        emit d.frame->ribbon()->combo(131)->activated(6);
        ASSERT_EQ(d.view->zoom(), 50);
        d.view->horizontalScrollBar()->setValue(0);
        d.view->verticalScrollBar()->setValue(0);
        const QImage canvas = d.view->renderViewport().convertToFormat(QImage::Format_RGB32);
        const QString png = dir.filePath(QStringLiteral("render.png"));
        ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("render"), QStringLiteral("--dpi"),
                                            QStringLiteral("48"), form, png})
                      .exitCode,
                  0);
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(rendered.isNull());
        const QPoint paper = d.view->formToClient(QPoint(-50, 50));
        // Every ink pixel of the render, on the canvas within a pixel's fringe.
        int ink = 0, found = 0;
        for (int y = 0; y < rendered.height(); y += 2) {
            for (int x = 0; x < rendered.width(); x += 2) {
                if (!Ink(rendered.pixel(x, y)))
                    continue;
                const QPoint at = paper + QPoint(x, y);
                if (!canvas.rect().contains(at))
                    continue;
                ++ink;
                found += InkNear(canvas, at) ? 1 : 0;
            }
        }
        ASSERT_GT(ink, 50);
        EXPECT_GE(found * 100, ink * 97) << found << " of " << ink << " ink pixels";
        ++compared;
    }
    EXPECT_GE(compared, 5);
}

} // namespace
