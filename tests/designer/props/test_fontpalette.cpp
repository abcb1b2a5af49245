// The palette's rules, its dialog and the shared page helpers: registering,
// changing, copying and deleting fonts with their refusals, the face and
// size combos, the number check and the data-reference test, and the
// decoration page's "その他".

#include "designer/props/captionchooser.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/fontpalette.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/propertysheets.h"
#include "designer/props/txtdecpage.h"
#include "engine/edit/formeditor.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace designer;

namespace {

// The fixture form's palette holds seven fonts, indexes 0 to 6, so a font added to the untouched
// palette gets index 7. The expected indexes, counts and row numbers below rest on that.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can index the
        // palette without checking that the form opened.
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/fontpalette.txt"), 1);
    }
    // The picker is set through a free function and outlasts the fixture. Without this reset a
    // later test would be handed this test's font.
    void TearDown() override { SetFontPicker(nullptr); }
    // Each call builds a new object, so nothing carries over between two calls except what sits in
    // the engine's palette and in told, where the messages collect until a test clears them.
    FontPaletteLogic logic()
    {
        return FontPaletteLogic(engine, [this](const QString &text) { told << text; });
    }
    QString label(int index)
    {
        return FormEditor::FontLabel(engine.FontAt(index));
    }
    // Members are destroyed in reverse order, so the engine goes before the directory its form was
    // opened from. Keep dir declared first.
    QTemporaryDir dir;
    CShowCtrl engine;
    QStringList told;
};

PickedFont pick(const char *face, int points)
{
    return PickedFont{QString::fromUtf8(face), points};
}

TEST_F(PaletteTest, RegisterRefusesDuplicatesOrTakesTheRegisteredFont)
{
    // The rows run in order on one palette. With refuse set, a duplicate gives -1 and a message;
    // without it, the index of the font already there, here 0, and no message. Only the last row
    // adds a font.
    struct Row {
        PickedFont font;
        bool refuse;
        int result;
        const char16_t *message;
    } rows[] = {
        {pick("ＭＳ 明朝", 10), true, -1, u"指定のフォントは既に登録されています"},
        {pick("ＭＳ 明朝", 10), false, 0, nullptr},
        {pick("", 10), true, -1, u"フォント名かサイズを選択していないので登録できませんでした。"},
        {pick("IPAGothic", 0), true, -1,
         u"フォント名かサイズを選択していないので登録できませんでした。"},
        {pick("IPAGothic", 10), true, 7, nullptr},
    };
    for (const Row &row : rows) {
        told.clear();
        EXPECT_EQ(logic().Register(row.font, row.refuse), row.result) << row.font.face.toStdString();
        // value(0) gives an empty string when nothing was told, so a row with a null message also
        // proves that no message came.
        EXPECT_EQ(told.value(0), row.message ? QString::fromUtf16(row.message) : QString());
    }
    // The label does not carry points: 10 points read as 35 here, and further down 9 read as 32,
    // 18 as 64 and 20 as 71.
    EXPECT_EQ(label(7), QStringLiteral("IPAGothic 35"));
    EXPECT_EQ(logic().Register(std::nullopt, true), -1);
    EXPECT_TRUE(told.size() <= 1);
}

TEST_F(PaletteTest, TheLimitRefusesTheNextFontAndASetWithoutRoom)
{
    // The size grows with the count, so no copy repeats an earlier one. The loop stops at 241
    // fonts, and 241 + 16 = 257 is one more than the limit of 256.
    while (engine.FontCount() < FormDocument::kMaxFonts - 15)
        ASSERT_GE(engine.Editor().AddPaletteFontCopy(0, 100 + engine.FontCount()), 0);
    // 241 fonts: sixteen more do not fit.
    EXPECT_EQ(logic().RegisterSet(pick("IPAGothic", 10)), -1);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front(), QStringLiteral(u"フォント登録最大数をこえています。\n不要なフォントを削除してください。"));
    while (engine.FontCount() < FormDocument::kMaxFonts)
        ASSERT_GE(engine.Editor().AddPaletteFontCopy(0, 100 + engine.FontCount()), 0);
    told.clear();
    EXPECT_EQ(logic().Register(pick("IPAGothic", 10), true), -1);
    EXPECT_EQ(logic().Copy(0, QStringLiteral("40")), -1);
    // One message from Register and one from Copy: both paths check the limit, and the count below
    // shows that neither added a font.
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(engine.FontCount(), FormDocument::kMaxFonts);
}

TEST_F(PaletteTest, ASetSkipsTheSizesThereAndSaysSoOnce)
{
    // "ＭＳ ゴシック" has 10, 12 and 14 points: thirteen more.
    const int before = engine.FontCount();
    // The result is the index of the font with the picked size, 11 points, which is among the
    // thirteen new ones.
    const int chosen = logic().RegisterSet(pick("ＭＳ ゴシック", 11));
    EXPECT_EQ(engine.FontCount(), before + 13);
    EXPECT_EQ(told, QStringList{FontPaletteLogic::SomeRegisteredMessage()});
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(engine.Editor().PaletteFontPoints(chosen), 11);
    // A size outside the set: no font of that size, -1.
    EXPECT_EQ(logic().RegisterSet(pick("IPAMincho", 17)), -1);
    // All sixteen sizes were new for this face: 13 + 16 = 29. A result of -1 from RegisterSet
    // therefore does not mean that the palette stayed as it was.
    EXPECT_EQ(engine.FontCount(), before + 29);
}

TEST_F(PaletteTest, ChangeIsRefusedOntoAnExistingFontAndCopyKeepsTheStyles)
{
    // Font 2 already has this face and size, so font 0 may not take them.
    EXPECT_EQ(logic().Change(pick("ＭＳ 明朝", 12), 0), -1);
    EXPECT_EQ(logic().Change(pick("ＭＳ 明朝", 10), 0), -1);  // its own face and size
    EXPECT_EQ(told.size(), 2);
    // Change answers 1 for success, not an index: the changed font is still number 0. Copy, in
    // contrast, returns the index of the new font.
    EXPECT_EQ(logic().Change(pick("IPAGothic", 9), 0), 1);
    EXPECT_EQ(label(0), QStringLiteral("IPAGothic 32"));
    // Font 0 is 9 points since the change above, so a copy at 9 would be its duplicate.
    EXPECT_EQ(logic().Copy(0, QStringLiteral("9")), -1);  // the same again
    EXPECT_EQ(logic().Copy(0, QStringLiteral("20")), 7);
    EXPECT_EQ(label(7), QStringLiteral("IPAGothic 71"));
}

TEST_F(PaletteTest, RowsNumberFromOneAndAnEmptyPaletteShowsTheDefaultFont)
{
    const std::vector<FontPaletteLogic::Row> rows = logic().Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].number, QStringLiteral("01"));
    EXPECT_EQ(rows[6].number, QStringLiteral("07"));
    EXPECT_EQ(rows[1].face, QStringLiteral(u"ＭＳ ゴシック"));
    EXPECT_EQ(rows[1].size, QStringLiteral("10"));
    // With no fonts left, Rows still gives one row, numbered 01 and with a face name, so a caller
    // cannot read the font count from the number of rows.
    engine.m_doc.DeleteFonts();
    const std::vector<FontPaletteLogic::Row> empty = logic().Rows();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].number, QStringLiteral("01"));
    EXPECT_FALSE(empty[0].face.isEmpty());
}

// ---- page helpers

TEST_F(PaletteTest, FaceAndSizeCombos)
{
    QComboBox face, size;
    FillFontFaceCombo(&face, engine);
    // Seven fonts but two faces: a face is listed once, and "その他" comes last as the entry that is
    // not a font.
    ASSERT_EQ(face.count(), 3);
    EXPECT_EQ(face.itemText(0), QStringLiteral(u"ＭＳ 明朝"));
    EXPECT_EQ(face.itemText(2), QStringLiteral(u"その他"));
    FillFontSizeCombo(&size, QStringLiteral(u"ＭＳ 明朝"), engine);
    ASSERT_EQ(size.count(), 4);
    EXPECT_EQ(size.itemText(0), QStringLiteral("10"));
    EXPECT_EQ(size.itemText(3), QStringLiteral("16"));
    SelectFontInCombos(&face, &size, engine.FontAt(3), engine);
    EXPECT_EQ(face.currentText(), QStringLiteral(u"ＭＳ ゴシック"));
    EXPECT_EQ(size.currentText(), QStringLiteral("12"));
    EXPECT_EQ(FindFontFromCombos(&face, &size, engine), 3);
    // Another face keeps 12 points where it has them.
    face.setCurrentIndex(0);
    // The face must be switched first: the call reads the new face, refills the sizes and returns
    // the font index. 12 points of "ＭＳ ゴシック" (font 3) become 12 points of "ＭＳ 明朝" (font 2).
    EXPECT_EQ(OnFontFaceComboChange(&face, &size, engine), 2);
    // This lookup takes face and points, unlike FormEditor::FontLabel, whose number is not in
    // points.
    EXPECT_EQ(FindFontByLabel(QStringLiteral(u"ＭＳ 明朝 14"), engine), 4);
    EXPECT_EQ(FindFontByLabel(QStringLiteral(u"ＭＳ 明朝 15"), engine), -1);
    // A null font clears the choice, and the combos then lead to no font.
    SelectFontInCombos(&face, &size, nullptr, engine);
    EXPECT_EQ(face.currentIndex(), -1);
    EXPECT_EQ(FindFontFromCombos(&face, &size, engine), -1);

    engine.m_doc.DeleteFonts();
    // Filling replaces the old entries, so three become one.
    FillFontFaceCombo(&face, engine);
    EXPECT_EQ(face.count(), 1);
    EXPECT_EQ(face.itemText(0), QStringLiteral(u"その他"));
    // Only the whole text matches. A mere beginning of an entry leaves the combo with nothing
    // selected.
    SelectComboText(&face, QStringLiteral(u"その"));
    EXPECT_EQ(face.currentIndex(), -1);
}

TEST(PageHelpers, SizeChoiceAfterAFaceChange)
{
    const std::vector<FontSizeEntry> entries{{8, 0}, {10, 1}, {11, 2}, {14, 3}};
    // An exact size wins, although 11 is also within two points and comes later.
    EXPECT_EQ(ChooseFontSizeEntry(entries, 10), 1);
    EXPECT_EQ(ChooseFontSizeEntry(entries, 12), 3);  // the last within two points
    // Nothing lies within two points of 30, so the first entry is taken. Only an empty list gives
    // -1.
    EXPECT_EQ(ChooseFontSizeEntry(entries, 30), 0);
    EXPECT_EQ(ChooseFontSizeEntry({}, 9), -1);
}

TEST(PageHelpers, NumberCheck)
{
    // The results are 0 for accepted, 1 for out of range and 2 for not a number. Empty text is
    // accepted, while a plus sign, a lone minus and a full-width digit are not numbers. Thirty
    // digits count as out of range, not as malformed, and leading zeros do no harm.
    struct Row {
        const char *text;
        int expected;
    } rows[] = {
        {"-5", 0}, {"11", 1}, {"+1", 2}, {"1-", 2}, {"", 0}, {"-", 2}, {"１", 2},
        {"123456789012345678901234567890", 1}, {"-123456789012345678901234567890", 1},
        {"0000000005", 0}, {"a1", 2},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CheckNumberText(QString::fromUtf8(row.text), -10, 10), row.expected) << row.text;
}

TEST(PageHelpers, DataReference)
{
    EXPECT_TRUE(StripDataReference(QStringLiteral("明細(3)")));
    // The bracketed number alone is not enough: the name before it decides too.
    EXPECT_FALSE(StripDataReference(QStringLiteral("@T@(3)")));
    EXPECT_FALSE(StripDataReference(QStringLiteral("Text1")));
}

// ---- the dialog and the page's "その他"

TEST_F(PaletteTest, TheDialogAddsAndDeletesAndOneUndoRestoresThePalette)
{
    const QString before = testsupport::FormTextOf(engine);
    SetFontPicker([](QWidget *) { return std::optional<PickedFont>(pick("IPAGothic", 10)); });
    {
        // The session is opened before the dialog and ended after its last change, so the add and
        // the delete end up in one undo entry, of the kind given to End.
        UndoDialogSession session(engine.m_doc.m_undoHistory);
        CFontDlg dialog(engine, nullptr);
        auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("copy"));
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->isEnabled());
        dialog.findChild<QPushButton *>(QStringLiteral("add"))->click();
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 8);
        EXPECT_EQ(dialog.List()->topLevelItem(7)->text(1), QStringLiteral("IPAGothic"));
        EXPECT_TRUE(copy->isEnabled());
        // Font 2 is used by nothing: it goes.
        QStringList asked;
        // Stands in for the question to the user; returning true lets the delete go on.
        dialog.confirmDelete = [&](const QString &text) {
            asked << text;
            return true;
        };
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(2));
        dialog.findChild<QPushButton *>(QStringLiteral("delete"))->click();
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 7);
        EXPECT_EQ(asked, QStringList{FontPaletteLogic::DeleteQuestion()});
        EXPECT_TRUE(dialog.PaletteChanged());
        session.End(101);
    }
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 101);
    engine.Editor().UndoLastStep();
    EXPECT_EQ(testsupport::FormTextOf(engine), before);
    // The single undo took back both changes and left no further step.
    EXPECT_FALSE(engine.Editor().CanUndo());
}

TEST_F(PaletteTest, OtherOnTheDecorationPageAddsThePickedFontAndSelectsIt)
{
    SetFontPicker([](QWidget *) { return std::optional<PickedFont>(pick("IPAMincho", 18)); });
    CDrawObj *field = nullptr;
    // There is no break, so the last text object of the form is taken.
    for (CDrawObj *object : engine.m_doc.m_objects)
        if (object->m_nPrintType == kPrintText)
            field = object;
    ASSERT_NE(field, nullptr);
    engine.Editor().Select(field, 0);
    // The hook must be set before the sheet is opened, as it runs in place of the user. A failed
    // ASSERT in it leaves only the lambda, so the hook is still cleared afterwards.
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(kDecorationPageCode));
        auto *page = dynamic_cast<CStrTxtDecPropPage *>(sheet.Page(332));
        ASSERT_NE(page, nullptr);
        QComboBox *face = page->FaceCombo();
        const int other = face->count() - 1;
        ASSERT_EQ(face->itemText(other), QStringLiteral(u"その他"));
        face->setCurrentIndex(other);
        // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the test
        // emits it itself.
        emit face->activated(other);
        EXPECT_EQ(face->currentText(), QStringLiteral("IPAMincho"));
        EXPECT_EQ(page->SizeCombo()->currentText(), QStringLiteral("18"));
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(engine, nullptr);
    CEditPropSheet::SetRunHookForTests(nullptr);
    EXPECT_EQ(engine.FontCount(), 8);
    // The object itself now points to the added font: 18 points, labelled 64.
    EXPECT_EQ(FormEditor::FontLabel(static_cast<CStrPrntObj *>(field)->m_data.m_pFont),
              QStringLiteral("IPAMincho 64"));
}

} // namespace

namespace {

TEST(PageHelpers, PatternComboWithPictures)
{
    QComboBox combo;
    designer::FillLineImageCombo(&combo, false);
    ASSERT_EQ(combo.count(), 16);
    EXPECT_EQ(combo.itemText(0), QStringLiteral(u"標準"));
    EXPECT_EQ(combo.itemText(15), QStringLiteral(u"中央から上下"));
    EXPECT_EQ(combo.iconSize(), QSize(30, 18));
    EXPECT_FALSE(combo.itemIcon(12).isNull());
    // Entry 12 does not exist in the shorter list of ten. The refill leaves nothing selected
    // instead of carrying an index over.
    combo.setCurrentIndex(12);
    designer::FillLineImageCombo(&combo, true);
    EXPECT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(9), QStringLiteral(u"塗潰し(中濃)"));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(CaptionChooser, AValueOutsideTheChoicesReadsBackAsNone)
{
    CDispPropatyData dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(u"表示プロパティー"));
    dialog.SetValue(4);
    EXPECT_EQ(dialog.Value(), 4);
    dialog.SetValue(9);
    EXPECT_EQ(dialog.Value(), -1);
    // The click starts from no choice, since 9 was turned into -1 just before.
    dialog.Choice(7)->click();
    EXPECT_EQ(dialog.Value(), 7);
    EXPECT_EQ(CDispPropatyData::Normalised(-3), -1);
}

} // namespace
