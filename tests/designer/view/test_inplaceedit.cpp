/*
 * Tests editing text directly on the canvas, from the choice of the object to the stored result.
 * Some tests ask the engine's editor alone: which tags it accepts, what an object offers for
 * editing and which object comes next. The others open the box in the view and type into it. Typed
 * text stays in the box until the edit ends through Return, Tab, a command, the scroll bar or
 * EndInPlaceEdit; only then is it checked and either stored as one undo step or refused with a
 * message. Stored values are therefore read after the edit has ended.
 */
#include "designer/view/inplaceedit.h"
#include "designer/view/kqeditorview.h"

#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;
using designer::InPlaceEditBox;
using Check = FormEditor::InPlaceTagCheck;

// Objects of the in-place fixture, bottom first.
enum Place { Heading, TwoLines, Sum, Price, Total };

// The member order matters: the view refers to the engine and the form is opened in the temporary
// directory. Members are destroyed in reverse, so the view goes first, then the engine, then the
// directory.
struct InPlaceView {
    QTemporaryDir dir;
    CShowCtrl engine;
    CKQEditorView view{engine};
    bool opened = false;
    QStringList messages;
    int modified = 0;

    // Opens the form, lays out the paper and draws once, so the canvas is ready for mouse points.
    // The two callbacks are set last, so messages and modified count only what a test does. They
    // capture this, so the object must stay where it was built.
    InPlaceView()
    {
        view.resize(600, 500);
        opened = testsupport::OpenFormFixture(engine, dir, "forms/inplace.txt") == 1;
        view.SetPaper();
        view.setZoom(100);
        view.show();
        view.renderViewport();
        view.messageShown = [this](const QString &text) { messages << text; };
        view.modified = [this] { ++modified; };
    }
    CDrawObj *at(Place place) { return engine.FormObjects().pointers()[size_t(place)]; }
    // The cast is unchecked, so this is for the static texts only: Heading, TwoLines and Sum.
    QString text(Place place)
    {
        return static_cast<CStaticPrntObj *>(at(place))->m_data.m_strText;
    }
    // Likewise unchecked, and valid only for the fields Price and Total.
    QString tag(Place place) { return static_cast<CStrPrntObj *>(at(place))->m_data.m_strTag; }
    void select(Place place) { engine.Editor().Select(at(place), 0); }
    InPlaceEditBox *box() { return view.inPlaceEditBox(); }
    // Null while no box is open. Tests assert that there is a box before they type.
    QWidget *editor() { return box() ? box()->editor() : nullptr; }
    int steps() { return engine.UndoList().step; }
    // Replaces the box's text: typed key by key when it is ASCII, as an
    // input method would hand it over otherwise.
    void type(const QString &text)
    {
        // The box holds either a single-line or a multi-line editor, so at most one of the two
        // casts gives a pointer and the branches below follow it.
        auto *line = qobject_cast<QLineEdit *>(editor());
        auto *plain = qobject_cast<QPlainTextEdit *>(editor());
        if (line)
            line->clear();
        else if (plain)
            plain->clear();
        // Stays true for an empty text. Then no key is sent and the editor is left cleared, which
        // is how the empty tag is entered.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(editor(), text);
        else if (line)
            line->insert(text);
        else if (plain)
            plain->insertPlainText(text);
    }
};

TEST(InPlaceTagCheck, ChecksComeInTheOrderTheUserHearsThem)
{
    // Each row gives a tag, whether another field already uses it, and the first objection
    // expected. A tag with two faults reports only one: "a,b" is a duplicate if it is in use and a
    // forbidden text if it is not, and an empty tag counts as empty even when marked as used.
    struct Row {
        const char *name;
        QString tag;
        bool used;
        Check expected;
    } rows[] = {
        {"empty", QString(), true, Check::Empty},
        {"duplicate before forbidden characters", QStringLiteral("a,b"), true, Check::Duplicate},
        {"comma", QStringLiteral("a,b"), false, Check::Forbidden},
        {"double quote", QStringLiteral("a\"b"), false, Check::Forbidden},
        {"opening bracket", QStringLiteral("a(b"), false, Check::Forbidden},
        {"closing bracket", QStringLiteral("a)b"), false, Check::Forbidden},
        {"at sign", QStringLiteral("a@b"), false, Check::Forbidden},
        {"binding separator slash", QStringLiteral("a/b"), false, Check::Forbidden},
        {"binding separator colon", QStringLiteral("a:b"), false, Check::Forbidden},
        {"tab", QStringLiteral("a\tb"), false, Check::Forbidden},
        {"plain", QStringLiteral("Amount2"), false, Check::Ok},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormEditor::CheckInPlaceTag(row.tag, row.used), row.expected);
    }
    EXPECT_EQ(FormEditor::InPlaceTagMessage(Check::Empty), QStringLiteral("タグを入力してください"));
    EXPECT_EQ(FormEditor::InPlaceTagMessage(Check::Duplicate), QStringLiteral("タグが重複しています"));
    EXPECT_EQ(FormEditor::InPlaceTagMessage(Check::Forbidden),
              QStringLiteral("禁則文字が入っています。"));
}

TEST(InPlaceEditInfo, StaticsGiveTheirTextFieldsTheirTagWithTheirLimits)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/inplace.txt"), 1);
    FormEditor &editor = engine.Editor();
    const auto objects = engine.FormObjects().pointers();
    struct Row {
        Place place;
        QString text;
        int limit;
        bool multiLine;
    } rows[] = {
        {Heading, QStringLiteral("見出し"), 4096, false},
        {TwoLines, QStringLiteral("一行目\n二行目"), 4096, true},
        {Price, QStringLiteral("Price"), 30, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Mode 0 drops the previous row's object, since the editor gives a target only for a
        // single selected object.
        editor.Select(objects[size_t(row.place)], 0);
        FormEditor::InPlaceEditTarget target;
        ASSERT_NE(editor.InPlaceEditInfo(&target, 0, {}), nullptr);
        // The form keeps a line break as a backslash and an n, but the target's text has a real
        // line break, ready for the editor.
        EXPECT_EQ(target.text, row.text);
        EXPECT_EQ(target.maxLength, row.limit);
        EXPECT_EQ(target.multiLine, row.multiLine);
        // The target names the object it came from, so the edit is tied to that object.
        EXPECT_EQ(target.object, objects[size_t(row.place)]);
    }
    // Two objects, or none, edit nothing.
    editor.Select(objects[Heading], 1);
    FormEditor::InPlaceEditTarget target;
    EXPECT_EQ(editor.InPlaceEditInfo(&target, 0, {}), nullptr);
    editor.Select(nullptr, 0);
    EXPECT_EQ(editor.InPlaceEditInfo(&target, 0, {}), nullptr);
    // Another field's tag is taken; the field's own is not.
    EXPECT_EQ(editor.IsTagUsedByOther(objects[Price], QStringLiteral("Total")), 1);
    // Without this exception a field could not be left with its tag unchanged, as it would count
    // as its own duplicate.
    EXPECT_EQ(editor.IsTagUsedByOther(objects[Price], QStringLiteral("Price")), 0);
}

TEST(InPlaceEditInfo, NextItemWrapsAndSkipsObjectsNotOnThePageShown)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/inplace.txt"), 1);
    FormEditor &editor = engine.Editor();
    const auto objects = engine.FormObjects().pointers();
    editor.Select(objects[Sum], 0);
    // Forwards from the last static wraps to the first.
    EXPECT_EQ(editor.SelectNextSameKind(objects[Sum], 1, {}), 1);
    EXPECT_EQ(editor.Selection().front(), objects[Heading]);
    // A step of -1 goes the other way round and wraps from the first static text to the last.
    EXPECT_EQ(editor.SelectNextSameKind(objects[Heading], -1, {}), 1);
    EXPECT_EQ(editor.Selection().front(), objects[Sum]);
    // Shown on the top page only: not there on page 2.
    static_cast<CStaticPrntObj *>(objects[TwoLines])->m_data.m_nPageDisp = 0;
    editor.Select(objects[Heading], 0);
    EXPECT_EQ(editor.SelectNextSameKind(objects[Heading], 1, {2, false}), 1);
    // From the heading the next static text would be TwoLines; on page 2 it is passed over and Sum
    // is chosen.
    EXPECT_EQ(editor.Selection().front(), objects[Sum]);
    // A field has one other field to go to.
    editor.Select(objects[Price], 0);
    EXPECT_EQ(editor.SelectNextSameKind(objects[Price], 1, {}), 1);
    EXPECT_EQ(editor.Selection().front(), objects[Total]);
}

TEST(InPlaceEdit, F2TypingAndReturnRenamesTheTagInOneStep)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    QTest::keyClick(&v.view, Qt::Key_F2);
    ASSERT_NE(v.box(), nullptr);
    EXPECT_TRUE(v.box()->isVisible());
    EXPECT_EQ(v.box()->text(), QStringLiteral("Price"));
    // The box lies over the field.
    const QRect over(v.view.formToClient(QPoint(100, -1000)),
                     v.view.formToClient(QPoint(500, -1100)));
    // Only the centre of the box has to lie in the field, so the box may be somewhat larger than
    // the field.
    EXPECT_TRUE(over.normalized().contains(v.box()->geometry().center()));
    v.type(QStringLiteral("UnitPrice"));
    // Counted after typing, so the one new step can only come from Return storing the tag.
    const int before = v.steps();
    QTest::keyClick(v.editor(), Qt::Key_Return);
    EXPECT_EQ(v.tag(Price), QStringLiteral("UnitPrice"));
    EXPECT_EQ(v.steps(), before + 1);
    // How often the callback runs is left open; it must have run at least once.
    EXPECT_GT(v.modified, 0);
    // Return moved on to the next field.
    ASSERT_NE(v.box(), nullptr);
    EXPECT_EQ(v.box()->text(), QStringLiteral("Total"));
    EXPECT_EQ(v.engine.Editor().Selection().front(), v.at(Total));
    // One Undo takes the rename back.
    v.view.EndInPlaceEdit();
    v.view.Undo();
    EXPECT_EQ(v.tag(Price), QStringLiteral("Price"));
}

TEST(InPlaceEdit, ATagStopsAtThirtyCharacters)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.box(), nullptr);
    // One more than the limit: the 31st key is ignored, and the first 30 characters are kept and
    // stored.
    v.type(QString(31, u'A'));
    EXPECT_EQ(v.box()->text(), QString(30, u'A'));
    v.view.EndInPlaceEdit();
    EXPECT_EQ(v.tag(Price), QString(30, u'A'));
}

TEST(InPlaceEdit, ARefusedTagKeepsTheOldOneAndSaysWhy)
{
    struct Row {
        const char *name;
        QString typed;
        QString message;
    } rows[] = {
        {"empty", QString(), QStringLiteral("タグを入力してください")},
        {"another field's tag", QStringLiteral("Total"), QStringLiteral("タグが重複しています")},
        {"comma", QStringLiteral("Unit,Price"), QStringLiteral("禁則文字が入っています。")},
        {"at sign", QStringLiteral("Unit@"), QStringLiteral("禁則文字が入っています。")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh view for each row, so the messages and the step count of one refusal cannot leak
        // into the next.
        InPlaceView v;
        ASSERT_TRUE(v.opened);
        v.select(Price);
        v.view.EditInPlace(5, 0);
        ASSERT_NE(v.box(), nullptr);
        v.type(row.typed);
        const int before = v.steps();
        v.view.EndInPlaceEdit();
        // Comparing the whole list also shows that the message was given exactly once.
        EXPECT_EQ(v.messages, QStringList{row.message});
        EXPECT_EQ(v.tag(Price), QStringLiteral("Price"));
        EXPECT_EQ(v.steps(), before);
        // A refused tag still closes the box; the user is not held in it until the tag is
        // accepted.
        EXPECT_EQ(v.box(), nullptr);
    }
}

TEST(InPlaceEdit, ATwoLineStaticKeepsItsLineBreak)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(TwoLines);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.box(), nullptr);
    auto *plain = qobject_cast<QPlainTextEdit *>(v.editor());
    // A text of two lines gets the multi-line editor, so Return cannot serve to end the edit and
    // the test ends it by a call.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->document()->blockCount(), 2);
    // Return breaks the line in such a box; the whole text was selected.
    QTest::keyClicks(v.editor(), QStringLiteral("Up"));
    QTest::keyClick(v.editor(), Qt::Key_Return);
    QTest::keyClicks(v.editor(), QStringLiteral("Down"));
    v.view.EndInPlaceEdit();
    // The form keeps the break as the two characters "\n".
    EXPECT_EQ(v.text(TwoLines), QStringLiteral("Up\\nDown"));
}

TEST(InPlaceEdit, TabMovesToTheNextStaticAndShiftTabBack)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(Heading);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.box(), nullptr);
    v.type(QStringLiteral("表題"));
    // Tab ends the edit as Return does in a single-line box: the text is stored, the next static
    // text is selected and a box opens on it.
    QTest::keyClick(v.editor(), Qt::Key_Tab);
    EXPECT_EQ(v.text(Heading), QStringLiteral("表題"));
    EXPECT_EQ(v.engine.Editor().Selection().front(), v.at(TwoLines));
    ASSERT_NE(v.box(), nullptr);
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
    QTest::keyClick(v.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(v.engine.Editor().Selection().front(), v.at(Heading));
    // Leaving a box unchanged makes no step.
    const int before = v.steps();
    v.view.EndInPlaceEdit();
    EXPECT_EQ(v.steps(), before);
}

TEST(InPlaceEdit, F2WithTwoObjectsSelectedOpensNothing)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(Heading);
    // Adds Sum to the heading; with two objects there is no single text to edit.
    v.engine.Editor().Select(v.at(Sum), 1);
    QTest::keyClick(&v.view, Qt::Key_F2);
    EXPECT_EQ(v.box(), nullptr);
}

TEST(InPlaceEdit, TheScrollBarCommitsAndTheWheelMovesTheBoxAlong)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    v.select(Heading);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.box(), nullptr);
    v.type(QStringLiteral("上段"));
    // Taken before the wheel turns, to compare the box's place with the scrolled one.
    const QRect before = v.box()->geometry();
    // One wheel notch downwards, sent by hand to the viewport as an angle of -120.
    QWheelEvent wheel(QPointF(100, 100), v.view.viewport()->mapToGlobal(QPointF(100, 100)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v.view.viewport(), &wheel);
    ASSERT_NE(v.box(), nullptr);
    // Scrolling down moves the page up, and the open box must go with it or it would no longer
    // cover its object.
    EXPECT_LT(v.box()->geometry().top(), before.top());
    EXPECT_EQ(v.box()->geometry().left(), before.left());
    // The old text shows that the wheel left the edit open and stored nothing.
    EXPECT_EQ(v.text(Heading), QStringLiteral("見出し"));

    // Triggers the scroll bar's own step action, as a click on its arrow does. Unlike the wheel,
    // this ends the edit and stores the text.
    v.view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.box(), nullptr);
    EXPECT_EQ(v.text(Heading), QStringLiteral("上段"));
}

TEST(InPlaceEdit, ADoubleClickOnAStaticOpensTheBoxAndACommandEndsIt)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    const QPoint inside = v.view.formToClient(QPoint(500, -250));
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, inside);
    QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, inside);
    ASSERT_NE(v.box(), nullptr);
    EXPECT_EQ(v.box()->text(), QStringLiteral("見出し"));
    v.type(QStringLiteral("題"));
    // Any command first ends the edit (here the group frame, with one object: nothing).
    v.view.RunCommand(32852);
    EXPECT_EQ(v.box(), nullptr);
    EXPECT_EQ(v.text(Heading), QStringLiteral("題"));
}

TEST(InPlaceEdit, F2OnATextFieldWithTestDataShowsItsValueAndStoresNothing)
{
    InPlaceView v;
    ASSERT_TRUE(v.opened);
    // With test data present a field shows its value instead of its tag, and F2 opens the box on
    // that value.
    v.engine.m_bHasData = 1;
    // The value the page shows, longer than the box takes.
    v.engine.Editor().SetShownTextSource([](const CDrawObj &, int page) {
        return QStringLiteral("1,280円 page %1 ").arg(page) + QString(400, u'x');
    });
    v.select(Price);
    // Counts the undo entries rather than the steps, so even an entry without a step of its own
    // would be noticed.
    const size_t entries = v.engine.UndoList().entries.size();
    QTest::keyClick(&v.view, Qt::Key_F2);
    ASSERT_NE(v.box(), nullptr);
    EXPECT_TRUE(v.box()->isReadOnly());
    EXPECT_TRUE(v.box()->text().startsWith(QStringLiteral("1,280円 page 1 ")));
    // The text is more than 400 characters long and is cut at the limit for shown values, not at
    // the 30 that apply to a tag.
    EXPECT_EQ(v.box()->text().size(), FormEditor::kInPlaceDataLimit);
    v.view.EndInPlaceEdit();
    EXPECT_EQ(v.box(), nullptr);
    EXPECT_EQ(v.tag(Price), QStringLiteral("Price"));
    EXPECT_EQ(v.engine.UndoList().entries.size(), entries);
    // The shown value contains a comma, which is forbidden in a tag. No message means that the
    // value was not taken for a new tag.
    EXPECT_TRUE(v.messages.isEmpty());
}

TEST(InPlaceEdit, AFieldAfterTheTableOpensWhereItIsDrawn)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/inplace.txt"), 1);
    auto *field = static_cast<CStrPrntObj *>(engine.FormObjects().pointers()[Price]);
    // Marks the field as standing after the table, so it is drawn shifted by the table's end. The
    // shift is set by hand below, as no table is drawn in this test.
    field->m_data.m_nTablePos = 1;
    engine.pInfo.nTableEndShift = -700;
    engine.Editor().Select(field, 0);
    FormEditor::InPlaceEditTarget target;
    ASSERT_NE(engine.Editor().InPlaceEditInfo(&target, 0, {}), nullptr);
    // The shift is added to both edges: -1000 - 700 = -1700 at the top and -1100 - 700 = -1800 at
    // the bottom, so the height stays 100. The left edge is not shifted.
    EXPECT_EQ(target.rect.top, -1000 - 700);
    EXPECT_EQ(target.rect.bottom, -1100 - 700);
    EXPECT_EQ(target.rect.left, 100);
}

} // namespace
