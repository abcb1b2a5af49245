// The sheets of lines, free lines, page numbers and barcodes in the
// designer: opened through the view's command, worked through their pages,
// applied as one undo step.

#include "designer/props/conditionpage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/fontpalette.h"
#include "designer/props/freelinepages.h"
#include "designer/props/linepages.h"
#include "designer/props/macropanel.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pagenumberpage.h"
#include "designer/props/propertysheets.h"
#include "designer/view/kqeditorview.h"

#include "engine/edit/formeditor.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using designer::CKQEditorView;

// Command numbers for the view's RunCommand, so that the tests open sheets and undo through the
// view and not by calling the engine directly.
constexpr int kUndo = 57643;
constexpr int kProperties = 32801;

// Objects of the fixture, bottom first.
enum Place { Straight, Rect, Rounded, Free, PlainPage, FormatPage, Barcode };

// Adds typed access to the shared sheet fixture. A Place is passed on as the object's index, so
// the order of the enum has to match the order of the objects in the form file.
struct SheetView : testsupport::SheetView {
    SheetView() : testsupport::SheetView("forms/shapesheets.txt") {}
    CDrawObj *at(Place place) { return object(place); }
    // Gives null when the object is of another class. The tests use the result directly, so the
    // place and the class asked for must belong together.
    template <class T>
    T *as(Place place) { return dynamic_cast<T *>(at(place)); }
    // The first selection uses add 0; a test that wants several objects passes 1 for the next one.
    void select(Place place, int add = 0) { selectObject(place, add); }
    // Turns to a page as a user would, which also makes the sheet leave the page before it. Pages
    // are found by dialog number because their position differs from sheet to sheet.
    template <class Page>
    static Page *activate(CEditPropSheet &sheet, int dialogId)
    {
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (sheet.PageAt(i)->DialogId() == dialogId) {
                sheet.SetActivePage(i);
                // Casts the page that is active afterwards, not the one asked for. If the sheet
                // did not switch, the result is null for a page of another class, and so it is
                // when the class does not fit the number.
                return dynamic_cast<Page *>(sheet.ActivePage());
            }
        }
        return nullptr;
    }
};

TEST(ShapeSheets, OpeningAFreeLineDisablesItsFill)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Free);
    // Taken before the sheet opens; the comparison at the end shows that work on three pages adds
    // a single step.
    const int step = v.engine.UndoList().step;
    // Only hands over what to do with the sheet; it runs when the command further down opens it. A
    // failing ASSERT inside leaves just this function, and the checks after the command still run.
    v.onSheet([](CEditPropSheet &sheet) {
        auto *poly = SheetView::activate<CPolyPropPage>(sheet, 314);
        ASSERT_NE(poly, nullptr);
        auto *open = qobject_cast<QRadioButton *>(poly->Choice()->button(1));
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text(), QStringLiteral("線オープン"));
        // On the indicator: a radio button takes clicks on its indicator and text only.
        QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(6, open->height() / 2));
        ASSERT_TRUE(open->isChecked());
        // Turning to the colour page leaves the free-line page first. That writes the open state
        // into the items both pages share, so the fill controls are already disabled before OK is
        // pressed.
        auto *colour = SheetView::activate<CLineColorPropPage>(sheet, 322);
        ASSERT_NE(colour, nullptr);
        for (QAbstractButton *button : colour->FillChoice()->buttons())
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_FALSE(colour->FillButton()->isEnabled());
        EXPECT_FALSE(colour->PatternCombo()->isEnabled());
        auto *line = SheetView::activate<CLineSenPropPage>(sheet, 321);
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->Logic().showSharpJoin());
        EXPECT_FALSE(line->Logic().showArrows());
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("自由線プロパティ")});
    // The whole page order is compared, so a page that is added, dropped or moved in the free-line
    // sheet fails here.
    EXPECT_EQ(v.pages, (std::vector<int>{314, 335, 272, 321, 322, 146}));
    // The same pointer is read again after the undo, so the test also relies on undo restoring the
    // data in the existing object.
    auto *free = v.as<CPolyLinePrntObj>(Free);
    EXPECT_EQ(free->m_data.m_bOpen, 1);
    // The line had the fill RGB(0, 0xcc, 0xff), as the undo shows. Opening it removes the fill and
    // the sharp joins from the object itself, not just from the display.
    EXPECT_EQ(free->m_data.m_crFill, kColorNotSet);
    EXPECT_EQ(free->m_data.m_bSharpCorner, 0);
    EXPECT_EQ(v.engine.UndoList().step, step + 1);

    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(free->m_data.m_bOpen, 0);
    EXPECT_EQ(free->m_data.m_crFill, RGB(0, 0xcc, 0xff));
    EXPECT_EQ(free->m_data.m_bSharpCorner, 1);
}

TEST(ShapeSheets, FreeLinePointEditIsOneStep)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Free);
    // A copy, since the sheet changes the object's own points and the undo is compared with this
    // state.
    const std::vector<POINT> before = v.as<CPolyLinePrntObj>(Free)->m_data.m_aPoints;
    v.onSheet([](CEditPropSheet &sheet) {
        auto *points = SheetView::activate<CPolyDotPropPage>(sheet, 272);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->Logic().RowLabels(),
                  (QStringList{QStringLiteral("点1"), QStringLiteral("点2"), QStringLiteral("点3")}));
        // Works on the page's logic and not through its widgets, so what is tested is the way from
        // the logic through OK into the object.
        points->Logic().Select(1);
        points->Logic().SetYText(QStringLiteral("1150"));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    auto *free = v.as<CPolyLinePrntObj>(Free);
    ASSERT_EQ(free->m_data.m_aPoints.size(), 3u);
    // The typed 1150 is stored as -1150 because y is shown positive downwards but kept negative. x
    // keeps its 300.
    EXPECT_EQ(free->m_data.m_aPoints[1], (POINT{300, -1150}));
    v.view.RunCommand(kUndo);
    EXPECT_EQ(free->m_data.m_aPoints, before);
}

struct LineKindRow {
    const char *name;
    Place place;
    // The last three fields are expected states. They are the same as in the table of the
    // widget-free test, here checked on real objects of the form.
    bool arrows;
    bool sharpJoin;
    bool canFill;
};

TEST(ShapeSheets, LineFamilyPagesByKind)
{
    const LineKindRow rows[] = {
        {"straight line", Straight, true, false, false},
        {"rectangle", Rect, false, true, true},
        {"rounded rectangle", Rounded, false, false, true},
    };
    for (const LineKindRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A new view for each row, so that neither the selection nor the changes made by OK carry
        // over to the next kind.
        SheetView v;
        ASSERT_TRUE(v.opened);
        v.select(row.place);
        // Holding the row by reference is fine, as the sheet opens and closes within the same pass
        // of the loop.
        v.onSheet([&row](CEditPropSheet &sheet) {
            auto *line = SheetView::activate<CLineSenPropPage>(sheet, 321);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->Logic().showArrows(), row.arrows);
            EXPECT_EQ(line->Logic().showSharpJoin(), row.sharpJoin);
            auto *colour = SheetView::activate<CLineColorPropPage>(sheet, 322);
            ASSERT_NE(colour, nullptr);
            for (QAbstractButton *button : colour->FillChoice()->buttons())
                EXPECT_EQ(button->isEnabled(), row.canFill);
            // Nothing was edited, but both pages were visited. The checks below look at what
            // leaving them writes to the object.
            EXPECT_TRUE(sheet.PressOk());
        });
        v.view.RunCommand(kProperties);
        const LINE_PRNT_DATA &d = v.as<CLinePrntObj>(row.place)->m_data;
        // Sharp joins only where the box is offered; a straight line keeps no fill.
        EXPECT_EQ(d.m_bSharpCorner, row.sharpJoin ? 1 : 0);
        if (!row.canFill) {
            EXPECT_EQ(d.m_crFill, kColorNotSet);
        }
    }
}

TEST(ShapeSheets, LineWidthAndArrowsApplyTogether)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Straight);
    const int step = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        auto *line = SheetView::activate<CLineSenPropPage>(sheet, 321);
        ASSERT_NE(line, nullptr);
        // The box is found by its object name, so renaming it in the page breaks this test and not
        // the build.
        auto *width = line->findChild<QSpinBox *>(QStringLiteral("lineWidth"));
        ASSERT_NE(width, nullptr);
        // The box has to stop at the same limit as the logic, or it would offer widths that the
        // logic then refuses.
        EXPECT_EQ(width->maximum(), LineSenPageLogic::kMaxLineWidth);
        width->setValue(12);
        // The arrow choices are told apart by their labels; the one for arrows at both ends is
        // stored as 3.
        for (QRadioButton *b : line->findChildren<QRadioButton *>()) {
            if (b->text() == QStringLiteral("両端に矢印"))
                b->click();
        }
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    const LINE_PRNT_DATA &d = v.as<CLinePrntObj>(Straight)->m_data;
    EXPECT_EQ(d.m_nLineWidth, 12);
    EXPECT_EQ(d.m_nArrow, 3);
    // Width and arrows go in as one step, so a single undo takes both back.
    EXPECT_EQ(v.engine.UndoList().step, step + 1);
    EXPECT_EQ(v.engine.UndoList().entries.back().kind, 100);
}

TEST(ShapeSheets, PageNumberStyleAndFormat)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(PlainPage);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CPagePropPage>(sheet, 148);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->SampleLabel()->text(), QStringLiteral("Page = 1"));
        // The click runs the page's style handling: the object has no format yet, so style 3
        // proposes the default one, and the format box and the sample label both follow at once.
        page->StyleGroup()->button(3)->click();
        EXPECT_EQ(page->FormatEdit()->text(), QStringLiteral("Page=%d/%d"));
        EXPECT_EQ(page->SampleLabel()->text(), QStringLiteral("Page=1/3"));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("ページプロパティ")});
    EXPECT_EQ(v.pages, (std::vector<int>{148, 320}));
    const PAGE_PRNT_DATA &d = v.as<CPagePrntObj>(PlainPage)->m_data;
    EXPECT_EQ(d.m_nFormat, 3);
    EXPECT_EQ(d.m_strFormat, QStringLiteral("Page=%d/%d"));
    // A form without a table prints the number on every page.
    EXPECT_EQ(d.m_nShowMode, 11);
}

TEST(ShapeSheets, SeveralPageNumbersUntouchedChangeNothing)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(PlainPage);
    v.select(FormatPage, 1);
    // Copies of both objects, compared whole after OK, so that a change in any compared field
    // shows up and not just one in the style or the format.
    const PAGE_PRNT_DATA first = v.as<CPagePrntObj>(PlainPage)->m_data;
    const PAGE_PRNT_DATA second = v.as<CPagePrntObj>(FormatPage)->m_data;
    const auto entries = v.engine.UndoList().entries.size();
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CPagePropPage>(sheet, 148);
        ASSERT_NE(page, nullptr);
        // The two objects differ, so no sample can stand for both and the label stays empty.
        EXPECT_TRUE(page->SampleLabel()->text().isEmpty());
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択ページプロパティ")});
    EXPECT_EQ(v.pages, (std::vector<int>{148}));
    EXPECT_EQ(v.as<CPagePrntObj>(PlainPage)->m_data, first);
    EXPECT_EQ(v.as<CPagePrntObj>(FormatPage)->m_data, second);
    // OK without a change must not leave an empty entry in the undo list.
    EXPECT_EQ(v.engine.UndoList().entries.size(), entries);
}

TEST(ShapeSheets, RefusedPageNumberFormatKeepsThePage)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(FormatPage);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CPagePropPage>(sheet, 148);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->SampleLabel()->text(), QStringLiteral("Page=1/3"));
        // The logic and the text box are both set, so that they agree whichever of the two is read
        // when the page is left.
        page->Logic().format = QStringLiteral("%d %n");
        page->FormatEdit()->setText(QStringLiteral("%d %n"));
        QString message;
        // Asks the logic directly instead of pressing OK. The refusal and its message can then be
        // checked while the sheet is still open, and reject closes it with the object's old format
        // kept.
        EXPECT_FALSE(page->Logic().Leave(&message));
        EXPECT_EQ(message, QStringLiteral("ﾌｫｰﾏｯﾄの設定が正しくありません"));
        sheet.reject();
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.as<CPagePrntObj>(FormatPage)->m_data.m_strFormat, QStringLiteral("Page=%d/%d"));
}

TEST(ShapeSheets, BarcodeSheetRightAfterCreationStoresNoPageCode)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Barcode);
    // A remembered page code from earlier work. With the creation flag set, the sheet must pay no
    // attention to it when it picks its opening page.
    v.engine.Editor().State().m_nLastPageCode = 11;
    v.onSheet([](CEditPropSheet &sheet) {
        // Right after drawing, the sheet opens on its first page, not on 11.
        EXPECT_EQ(sheet.ActivePage(), sheet.PageAt(0));
        SheetView::activate<CLineTagPropPage>(sheet, 146);
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(v.engine, &v.view, 0, true);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("バーコードプロパティ")});
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 11);

    // Set to another value first, so that the 11 found afterwards must have been stored by this
    // second run.
    v.engine.Editor().State().m_nLastPageCode = 1;
    v.onSheet([](CEditPropSheet &sheet) {
        SheetView::activate<CLineTagPropPage>(sheet, 146);
        EXPECT_TRUE(sheet.PressOk());
    });
    // The last argument says whether the object has just been drawn. With false, closing the sheet
    // on page 146 stores that page's code, 11.
    OpenPropertySheetFor(v.engine, &v.view, 0, false);
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 11);
}

TEST(ShapeSheets, BarcodeConditionIsOneStep)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Barcode);
    const int step = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CLineTagPropPage>(sheet, 146);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Logic().panelKind(), 50);
        // The two spaces and the line breaks at the end are there to be cut: leaving the page
        // stores only the part up to the 1.
        page->Editor()->setPlainText(QStringLiteral("[@PageN] = 1  \n\n"));
        EXPECT_TRUE(sheet.PressOk());
    });
    // A macro error reported before is worth reporting again once the macro was edited.
    v.engine.m_doc.options.m_bMacroErrorReported = 1;
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.engine.m_doc.options.m_bMacroErrorReported, 0);
    EXPECT_EQ(v.as<CBarCodePrntObj>(Barcode)->m_data.m_strCondition,
              QStringLiteral("[@PageN] = 1"));
    // The condition is one undoable step, and undoing it gives the empty text the barcode had
    // before.
    EXPECT_EQ(v.engine.UndoList().step, step + 1);
    v.view.RunCommand(kUndo);
    EXPECT_TRUE(v.as<CBarCodePrntObj>(Barcode)->m_data.m_strCondition.isEmpty());
}

TEST(ShapeSheets, ColourButtonInsertsRedFirstHex)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Straight);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CLineTagPropPage>(sheet, 146);
        ASSERT_NE(page, nullptr);
        // Called directly with a colour, so no colour dialog is opened. The text lands in the
        // empty editor as six hex digits, ready to be used in a macro.
        page->InsertColour(RGB(255, 0, 0));
        EXPECT_EQ(page->Editor()->toPlainText(), QStringLiteral("ff0000"));
        sheet.reject();
    });
    v.view.RunCommand(kProperties);
}

TEST(ShapeSheets, MacroPanelStandsBesideTheConditionPage)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Straight);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CLineTagPropPage>(sheet, 146);
        ASSERT_NE(page, nullptr);
        CMacroSelectDlg *panel = page->MacroPanel();
        ASSERT_NE(panel, nullptr);
        // A straight line gets the panel for kind 60, which decides which of the panel's buttons
        // can be used: 1136 is enabled and 1134 is not.
        EXPECT_EQ(panel->Logic().context(), 60);
        // The panel is placed once the sheet stands where it is shown.
        EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->isVisible(); }));
        EXPECT_TRUE(panel->ButtonOf(1136)->isEnabled());
        EXPECT_FALSE(panel->ButtonOf(1134)->isEnabled());
        // The button writes a complete call with a default colour and a space after it, so that
        // the next word can follow directly.
        panel->ButtonOf(1136)->click();
        EXPECT_EQ(page->Editor()->toPlainText(), QStringLiteral("LineColor(ff0000) "));
        // Computed from the outer frames of both windows, the same measure as for x() below. The
        // comparison is an upper bound: the panel may stand further left than this, but not
        // further right.
        const QPoint expected = ConditionPageLogic::PanelPosition(sheet.frameGeometry(),
                                                                  panel->frameSize());
        EXPECT_LE(panel->x(), std::max(0, expected.x()));
        sheet.reject();
    });
    v.view.RunCommand(kProperties);
}

} // namespace

namespace {

TEST(ShapeSheets, PageNumberFontCombosShareThePaletteAndTheirOther)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(PlainPage);
    // The count before the sheet is also the index at which a newly added font will appear.
    const int fonts = v.engine.FontCount();
    // Replaces the font dialog with a fixed choice, IPAMincho at 20, so the test does not wait for
    // a user. The setting is not tied to this view and has to be taken back at the end.
    designer::SetFontPicker([](QWidget *) {
        return std::optional<designer::PickedFont>(designer::PickedFont{QStringLiteral("IPAMincho"), 20});
    });
    v.onSheet([&](CEditPropSheet &sheet) {
        auto *page = SheetView::activate<CPagePropPage>(sheet, 148);
        ASSERT_NE(page, nullptr);
        QComboBox *face = page->FaceCombo();
        QStringList faces;
        for (int i = 0; i < face->count(); ++i)
            faces << face->itemText(i);
        EXPECT_EQ(faces, designer::FontFaceItems(v.engine));
        ASSERT_EQ(faces.back(), QStringLiteral(u"その他"));
        face->setCurrentIndex(face->count() - 1);
        // Setting the index by code does not emit activated, which Qt sends only for a choice made
        // by the user. Without this line the page would never ask the picker.
        emit face->activated(face->count() - 1);
        EXPECT_EQ(face->currentText(), QStringLiteral("IPAMincho"));
        EXPECT_EQ(page->SizeCombo()->currentText(), QStringLiteral("20"));
        // The picked face becomes the current one, but the entry for other fonts must stay last so
        // that it can be chosen again.
        EXPECT_EQ(face->itemText(face->count() - 1), QStringLiteral(u"その他"));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    // Runs after the sheet has closed, so later tests do not get the fixed choice.
    designer::SetFontPicker(nullptr);
    // Exactly one font is added. The object's font is then compared with it by label, so the two
    // need not be the same instance.
    ASSERT_EQ(v.engine.FontCount(), fonts + 1);
    EXPECT_EQ(FormEditor::FontLabel(v.as<CPagePrntObj>(PlainPage)->m_data.m_pFont.get()),
              FormEditor::FontLabel(v.engine.FontAt(fonts)));
}

} // namespace
