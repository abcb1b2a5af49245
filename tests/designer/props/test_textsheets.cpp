// The sheets of text fields, static texts and stamps run through the
// designer's sheet runner with the modal loop replaced: reopening on the
// last page, what OK writes into the objects, and the pages' refusals.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/mixedtextpages.h"
#include "designer/props/propertysheets.h"
#include "designer/props/rectpage.h"
#include "designer/props/stamppage.h"
#include "designer/props/strsenpage.h"
#include "designer/props/textpages.h"
#include "designer/props/textwidgets.h"
#include "designer/props/txtdecpage.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/gui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds an engine holding a text field, a static text and a stamp, then lets each test drive a
// real property sheet through a run hook. The hook runs while OpenPropertySheetFor is still on the
// stack, so locals captured by reference hold their results once that call returns. An ASSERT
// inside a hook leaves just the lambda and the test body goes on, so captured results start at
// values that fail the later checks.
class TextSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set by hand because the objects are added directly instead of being read from a form.
        engine.m_doc.header.m_bFormLoaded = 1;
        field = new CStrPrntObj(&engine);
        field->m_data.m_strTag = QStringLiteral("Amount");
        // Page y runs downwards as negative numbers, so the top at -100 lies above the bottom at
        // -200.
        field->m_data.m_rcPrint = RECT{100, -100, 600, -200};
        engine.Editor().AddObject(field);
        label = new CStaticPrntObj(&engine);
        label->m_data.m_strText = QStringLiteral("合計");
        label->m_data.m_rcPrint = RECT{100, -300, 600, -400};
        engine.Editor().AddObject(label);
        stamp = new CStampPrntObj(&engine);
        stamp->m_data.m_strTag = QStringLiteral("Seal");
        stamp->m_data.m_strFontFace = QStringLiteral("ＭＳ 明朝");
        stamp->m_data.m_rcPrint = RECT{700, -100, 1100, -200};
        engine.Editor().AddObject(stamp);
        // Adding the objects must not count as editing steps: several tests expect an empty
        // history or look at its last entry.
        engine.ClearUndoHistory();
        // Messages are collected and questions are answered yes, so no box waits for a user. The
        // first lambda captures this, so it must be taken out again before the fixture goes away.
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    void TearDown() override
    {
        // The hooks are static and would outlive the fixture, while the lambdas in them refer to
        // this or to locals of the finished test.
        CEditPropSheet::SetRunHookForTests(nullptr);
        SetPageDialogHooksForTests(nullptr, nullptr);
        CStampSetPropPage::SetFontChooserForTests(nullptr);
    }
    // Opens the sheet of one object with `work` in place of the user.
    void open(CDrawObj *object, CEditPropSheet::RunHook work)
    {
        // The selection is cleared before the object is picked. A second argument of 0 picks a
        // single object; the tests with several objects pass 1 to add to the selection.
        engine.Editor().Select(nullptr, 0);
        engine.Editor().Select(object, 0);
        // The hook has to be installed before the sheet opens, because the sheet runs and closes
        // within the next call.
        CEditPropSheet::SetRunHookForTests(std::move(work));
        OpenPropertySheetFor(engine, nullptr);
    }
    // The page code the editor keeps between sheets: OK stores the active page's code there,
    // Cancel leaves it as it was.
    int lastPageCode() const { return engine.Editor().State().m_nLastPageCode; }

    CShowCtrl engine;
    CStrPrntObj *field = nullptr;
    CStaticPrntObj *label = nullptr;
    CStampPrntObj *stamp = nullptr;
    QStringList messages;
};

// Null means either that the sheet has no page with this dialog id or that the page is of another
// class, so callers test the result before using it.
template <class Page>
Page *pageOf(CEditPropSheet &sheet, int dialogId)
{
    return dynamic_cast<Page *>(sheet.Page(dialogId));
}

} // namespace

// The remembered page belongs to the editor and not to one kind of object: it is stored by OK on a
// text field's sheet and then used by the sheet of a static text.
TEST_F(TextSheetTest, OkOnTheDecorationPageReopensTheNextStaticThere)
{
    QString title;
    open(field, [&](CEditPropSheet &sheet) {
        title = sheet.windowTitle();
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(title, QStringLiteral("テキストプロパティ"));
    EXPECT_EQ(lastPageCode(), kDecorationPageCode);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    int opened = -1;
    open(label, [&](CEditPropSheet &sheet) {
        // -1 stands for no active page, so a sheet that opens without one fails the comparison
        // below instead of crashing here.
        opened = sheet.ActivePage() ? sheet.ActivePage()->PageCode() : -1;
        sheet.reject();
    });
    EXPECT_EQ(opened, kDecorationPageCode);

    // Cancel in a sheet on another page leaves the remembered page alone.
    open(label, [&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(kRuledLinesPageCode));
        sheet.reject();
    });
    EXPECT_EQ(lastPageCode(), kDecorationPageCode);
}

// Pages load their widgets from the object and write them back on OK. This pins that the round
// trip gives equal data for the three kinds, since a difference would leave an undo entry behind.
TEST_F(TextSheetTest, OkWithoutChangesRecordsNothing)
{
    open(field, [&](CEditPropSheet &sheet) {
        // Visiting the decoration page brings its widgets into the round trip as well, not just
        // those of the first page.
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        EXPECT_TRUE(sheet.PressOk());
    });
    open(label, [&](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    open(stamp, [&](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 0);
}

// The angle is typed in degrees and stored in tenths, so 45 becomes 450. Turned text is a single
// left-aligned line, so OK must also write 0 to the layout and the alignment.
TEST_F(TextSheetTest, RotationFortyFiveIsStoredInTenthsAsOneLeftLine)
{
    // Both values start away from 0, so the zeros checked at the end prove that OK wrote them.
    field->m_data.m_nDispType = 2;
    field->m_data.m_nHAlign = 1;
    open(field, [&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        auto *page = pageOf<CStrTxtDecPropPage>(sheet, 332);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->RotationEdit()->isEnabled()) << "a wrapped text cannot turn";
        // Leaving the wrapped layout, button 2, for button 0 is what makes the angle field usable.
        page->LayoutButton(0)->click();
        ASSERT_TRUE(page->RotationEdit()->isEnabled());
        // Typed keys are inserted into the text that is there, so the field is emptied first. Key
        // events also raise the edit signals that setText does not.
        page->RotationEdit()->clear();
        QTest::keyClicks(page->RotationEdit(), QStringLiteral("45"));
        // The lock works both ways: once an angle is entered, the wrapped layout can no longer be
        // chosen.
        EXPECT_FALSE(page->LayoutButton(2)->isEnabled());
        EXPECT_TRUE(page->LayoutButton(0)->isChecked());
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(field->m_data.m_nAngle, 450);
    EXPECT_EQ(field->m_data.m_nDispType, 0);
    EXPECT_EQ(field->m_data.m_nHAlign, 0);
    const UndoHistory &history = engine.m_doc.m_undoHistory;
    ASSERT_FALSE(history.entries.empty());
    EXPECT_EQ(history.entries.back().kind, 100) << "the sheet's marker closes its step";
    // Layout, alignment and angle must share one step number with the closing marker, so that a
    // single Undo takes the whole sheet back.
    for (const UNDOINDEX &entry : history.entries)
        EXPECT_EQ(entry.step, history.step);
}

// 181 is the first whole degree beyond the limit of 180. PressOk must return false, show one
// message and leave the stored angle at 0.
TEST_F(TextSheetTest, RotationOutsideItsRangeKeepsThePage)
{
    open(label, [&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        auto *page = pageOf<CStrTxtDecPropPage>(sheet, 332);
        ASSERT_NE(page, nullptr);
        page->RotationEdit()->clear();
        QTest::keyClicks(page->RotationEdit(), QStringLiteral("181"));
        EXPECT_FALSE(sheet.PressOk());
        // The refused OK left the sheet open, so the hook closes it itself.
        sheet.reject();
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), QStringLiteral("回転角度は-180度～180度の間に設定してください。"));
    EXPECT_EQ(label->m_data.m_nAngle, 0);
}

// Starts with the flag at 1 and the box checked, so the stored 0 can come only from the click and
// the OK that follows.
TEST_F(TextSheetTest, KinsokuUncheckedStoresZero)
{
    // The object is prepared before the sheet opens because the page takes its state from it. With
    // layout 2 the box is expected to be enabled.
    field->m_data.m_nDispType = 2;
    field->m_data.m_bKinsoku = 1;
    open(field, [&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        auto *page = pageOf<CStrTxtDecPropPage>(sheet, 332);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->KinsokuBox()->isEnabled());
        EXPECT_TRUE(page->KinsokuBox()->isChecked());
        page->KinsokuBox()->click();
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(field->m_data.m_bKinsoku, 0);
}

// The static text shares the decoration page, dialog 332, with text fields, but two of its boxes
// do not apply and must be hidden rather than merely disabled.
TEST_F(TextSheetTest, StaticSheetHidesTextChangeAndShrink)
{
    open(label, [&](CEditPropSheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("スタティックプロパティ"));
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        auto *page = pageOf<CStrTxtDecPropPage>(sheet, 332);
        ASSERT_NE(page, nullptr);
        // isVisibleTo asks whether the box would show if the page did. isVisible would also be
        // false just because the page itself is not on the screen.
        EXPECT_FALSE(page->ShrinkBox()->isVisibleTo(page));
        EXPECT_FALSE(page->KinsokuBox()->isVisibleTo(page));
        sheet.reject();
    });
}

// Tags must be unique across kinds of object. After the refusal the same sheet stays usable, and a
// free tag goes through without a second message.
TEST_F(TextSheetTest, DuplicateTagKeepsTheTextPage)
{
    open(field, [&](CEditPropSheet &sheet) {
        auto *page = pageOf<CTextPropPage>(sheet, 194);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(sheet.ActivePage(), page);
        // This tag already belongs to the stamp made in SetUp, not to another text field.
        page->TagEdit()->setText(QStringLiteral("Seal"));
        EXPECT_FALSE(sheet.PressOk());
        page->TagEdit()->setText(QStringLiteral("Price"));
        EXPECT_TRUE(sheet.PressOk());
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), QStringLiteral("重複しているタグのためタグが変更できません。"));
    EXPECT_EQ(field->m_data.m_strTag, QStringLiteral("Price"));
}

// Walks one open sheet through the seal kinds, a refused title and a cancelled font choice, then
// checks that OK stores the final state and nothing from the refused attempts.
TEST_F(TextSheetTest, StampPageRulesAndApply)
{
    open(stamp, [&](CEditPropSheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("印鑑プロパティ"));
        auto *page = pageOf<CStampSetPropPage>(sheet, 480);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->DateBox()->isEnabled()) << "a personal seal has no date";
        EXPECT_FALSE(page->TitleEdit()->isEnabled());
        // Choosing seal kind 1 opens the title field, which was disabled for the stamp's first
        // kind.
        page->SealButton(1)->click();
        EXPECT_TRUE(page->TitleEdit()->isEnabled());
        // Four characters are refused and the two of the next title are accepted; the refusal
        // gives the single message counted at the end.
        page->TitleEdit()->setText(QStringLiteral("承認者欄"));
        EXPECT_FALSE(sheet.PressOk()) << "four title characters";
        page->TitleEdit()->setText(QStringLiteral("課長"));
        // "その他" cancelled keeps the face.
        CStampSetPropPage::SetFontChooserForTests([](QWidget *) { return std::nullopt; });
        QComboBox *faces = page->FaceCombo();
        const int other = faces->findText(QStringLiteral("その他"));
        ASSERT_GE(other, 0);
        faces->setCurrentIndex(other);
        // Changing the index from code does not emit activated, which Qt keeps for choices by the
        // user, so the test sends it itself.
        emit faces->activated(other);
        // The combo box had already moved to the other entry, so the page's logic and the visible
        // text are checked separately: both must be back at the old face.
        EXPECT_EQ(page->Logic().face, QStringLiteral("ＭＳ 明朝"));
        EXPECT_EQ(faces->currentText(), QStringLiteral("ＭＳ 明朝"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(stamp->m_data.m_nSealKind, 1);
    EXPECT_EQ(stamp->m_data.m_strTitle, QStringLiteral("課長"));
    EXPECT_EQ(stamp->m_data.m_strFontFace, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(messages.size(), 1);
}

// An empty face must survive OK as empty. If the page put some face of its own in its place, it
// would show here as changed data and as an undo entry.
TEST_F(TextSheetTest, StampWithoutFaceSendsNoFontRequest)
{
    stamp->m_data.m_strFontFace.clear();
    open(stamp, [&](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    EXPECT_TRUE(stamp->m_data.m_strFontFace.isEmpty());
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
}

// With several fields selected, a widget that was not touched must leave each field's own value
// alone, while one that was changed writes to both fields.
TEST_F(TextSheetTest, TwoFieldsOpenTheMultiSheetWithoutPosition)
{
    auto *second = new CStrPrntObj(&engine);
    second->m_data.m_strTag = QStringLiteral("Price");
    // Differs from the first field on purpose, so the sheet starts with mixed values for this box.
    second->m_data.m_bHidden = 1;
    engine.Editor().AddObject(second);
    engine.ClearUndoHistory();
    engine.Editor().Select(nullptr, 0);
    engine.Editor().Select(field, 0);
    engine.Editor().Select(second, 1);
    QString title;
    // Starts as true so that a hook that never runs fails the check for the missing position page.
    bool hasPosition = true;
    // open() would reduce the selection to one object, so the hook is installed directly here.
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        title = sheet.windowTitle();
        hasPosition = sheet.Page(320) != nullptr;
        auto *page = pageOf<CTextPropPage>(sheet, 194);
        ASSERT_NE(page, nullptr);
        // One tag cannot be given to two fields, since duplicates are refused, so the field is
        // locked.
        EXPECT_FALSE(page->TagEdit()->isEnabled());
        page->FrameBox()->click();
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(engine, nullptr);
    EXPECT_EQ(title, QStringLiteral("複数選択テキストプロパティ"));
    EXPECT_FALSE(hasPosition);
    EXPECT_EQ(field->m_data.m_bFrameAlways, 1);
    EXPECT_EQ(second->m_data.m_bFrameAlways, 1);
    EXPECT_EQ(second->m_data.m_bHidden, 1) << "an untouched box leaves each field's own";
    EXPECT_EQ(field->m_data.m_bHidden, 0);
    EXPECT_EQ(field->m_data.m_strTag, QStringLiteral("Amount"));
    const UndoHistory &history = engine.m_doc.m_undoHistory;
    ASSERT_FALSE(history.entries.empty());
    // The sheet for several objects closes its step with marker 110, where the sheet for one
    // object uses 100.
    EXPECT_EQ(history.entries.back().kind, 110);
}

// Three kinds with differing data share one sheet. Showing each page and pressing OK must neither
// level the differences nor record a step.
TEST_F(TextSheetTest, MixedSheetUntouchedChangesNothing)
{
    engine.Editor().Select(nullptr, 0);
    engine.Editor().Select(field, 0);
    engine.Editor().Select(label, 1);
    engine.Editor().Select(stamp, 1);
    // A copy, so it keeps the values from before the sheet. Changes to the other two objects would
    // show in the undo history.
    const STR_PRNT_DATA before = field->m_data;
    QString title;
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        title = sheet.windowTitle();
        ASSERT_NE(sheet.Page(362), nullptr);
        ASSERT_NE(sheet.Page(253), nullptr);
        // Each page is activated once, so that loading a page's widgets cannot pass unnoticed as a
        // change by the user.
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.SetActivePage(i);
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(engine, nullptr);
    EXPECT_EQ(title, QStringLiteral("複数選択プロパティ"));
    EXPECT_EQ(field->m_data, before);
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
}

// Sets the vertical mode on a text field and a static text at once and checks that both store the
// same code.
TEST_F(TextSheetTest, MixedSheetAppliesCountAndVertical)
{
    engine.Editor().Select(nullptr, 0);
    engine.Editor().Select(field, 0);
    engine.Editor().Select(label, 1);
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        auto *page = pageOf<CComnHukuSelPropPage>(sheet, 362);
        ASSERT_NE(page, nullptr);
        // SetActivePage takes a position while Page takes a dialog id, so the position is found by
        // comparing pointers.
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (sheet.PageAt(i) == page) {
                ASSERT_TRUE(sheet.SetActivePage(i));
            }
        }
        page->VerticalButton(1)->click();
        EXPECT_TRUE(page->TurnedBox()->isEnabled());
        page->TurnedBox()->click();
        // The two boxes exclude each other: checking this one must clear the one clicked just
        // before.
        page->AddressBox()->click();
        EXPECT_FALSE(page->TurnedBox()->isChecked()) << "the last of the two wins";
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(engine, nullptr);
    // Vertical button 1 together with the address box is stored as the single value 101, the same
    // for both kinds of object.
    EXPECT_EQ(field->m_data.m_nVertical, 101);
    EXPECT_EQ(label->m_data.m_nVertical, 101);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 110);
}

TEST_F(TextSheetTest, ReopenedPageShowsTheSeededValues)
{
    // The position page reopened: its fields show this field's rectangle,
    // not the values it held before the sheet was seeded.
    engine.Editor().State().m_nLastPageCode = 2;
    QStringList shown;
    open(field, [&](CEditPropSheet &sheet) {
        auto *page = pageOf<CComnRectPropPage>(sheet, 320);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(sheet.ActivePage(), page);
        // The six fields hold left, top, right, bottom, width and height, in that order.
        for (int i = 0; i < 6; ++i)
            shown << page->Field(i)->text();
        sheet.reject();
    });
    // The y values appear with their sign turned: the rectangle 100, -100, 600, -200 reads 100,
    // 100, 600, 200, and its size is 600 - 100 = 500 by 200 - 100 = 100.
    EXPECT_EQ(shown, (QStringList{"100", "100", "600", "200", "500", "100"}));

    // The decoration page reopened shows the static text's own layout.
    label->m_data.m_nDispType = 2;
    // The remembered page is set directly instead of through an earlier OK, so that this page is
    // the active one from the start.
    engine.Editor().State().m_nLastPageCode = kDecorationPageCode;
    bool wrapChecked = false;
    open(label, [&](CEditPropSheet &sheet) {
        auto *page = pageOf<CStrTxtDecPropPage>(sheet, 332);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(sheet.ActivePage(), page);
        wrapChecked = page->LayoutButton(2)->isChecked();
        sheet.reject();
    });
    EXPECT_TRUE(wrapChecked);
}

// The position page takes its character count from the length of the field's sample text, or from
// the sample made of the tag when there is none: an exclamation mark and the six letters of Amount
// give 7.
TEST_F(TextSheetTest, CharacterCountStartsFromTheFirstShownValue)
{
    struct Case {
        const char *sample;
        int expected;
    };
    const Case cases[] = {
        {"", 7},                  // "!Amount", the sample made from the tag
        {"1234567890123456", 16},
    };
    for (const Case &c : cases) {
        field->m_strSample = QString::fromUtf8(c.sample);
        // The rows are derived from the sample text, so they are filled again after each change to
        // it.
        field->FillSampleRows();
        int count = -1;
        open(field, [&](CEditPropSheet &sheet) {
            auto *page = pageOf<CComnRectPropPage>(sheet, 320);
            ASSERT_NE(page, nullptr);
            count = page->Logic().Characters();
            sheet.reject();
        });
        EXPECT_EQ(count, c.expected) << c.sample;
    }
    // Not a text field: the usual ten.
    int count = -1;
    open(stamp, [&](CEditPropSheet &sheet) {
        // A missing page leaves count at -1, which then fails the comparison with 10.
        if (auto *page = pageOf<CComnRectPropPage>(sheet, 320))
            count = page->Logic().Characters();
        sheet.reject();
    });
    EXPECT_EQ(count, 10);
}

// "書式": one column of full rows headed "　書式", 30 pixels narrower than
// the list; a double click takes the row's format and closes with OK.
TEST(FormatPicker, OneHeadedColumnAndADoubleClickTakesTheRow)
{
    CUsingDlg picker(nullptr);
    picker.SetFormatKind(10);
    picker.resize(320, 400);
    // Row rectangles and column widths depend on the layout, so the dialog is shown before they
    // are read.
    picker.show();
    QTreeWidget *list = picker.List();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("書式"));
    ASSERT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("　書式"));
    EXPECT_EQ(list->columnWidth(0), list->width() - 30);
    ASSERT_EQ(list->topLevelItemCount(), 15);
    // Without a chosen row the format is empty, even though the list is already filled.
    EXPECT_TRUE(picker.GetFormatText().isEmpty());
    QTreeWidgetItem *row = list->topLevelItem(4);
    const QRect cell = list->visualItemRect(row);
    // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to the
    // tree widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(picker.GetFormatText(), QStringLiteral(",.2"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // The dialog was opened with show(), so its result can be read directly after the double click
    // has closed it.
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));
    EXPECT_EQ(picker.GetFormatText(), QStringLiteral(",.2"));
}
