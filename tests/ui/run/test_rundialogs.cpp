// The sticker and ladder area dialogs as widgets on the offscreen platform:
// the spins and the one-by-one defaults, OK refused with the focus on the
// field, the display area's defaults, clear and shape radios, and the
// ladder fill radios with the swatch.

#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"
#include "engine/model/printobjs.h"
#include "tests/support/guiapp.h"
#include "ui/common/messageasker.h"
#include "ui/run/grheaddialog.h"
#include "ui/run/ladderareadialog.h"
#include "ui/run/stickerdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace rundialogs;

namespace {

// Collects what the dialogs say instead of showing message boxes.
struct Said {
    QStringList texts;
    // The asker holds a pointer to this object, so a test declares its Said before the dialogs:
    // locals are destroyed in reverse order, and the asker then outlives every dialog that may
    // speak.
    Said()
    {
        uicommon::SetMessageAsker([this](QWidget *, const QString &, const QString &t) { texts << t; });
    }
    // Clears the asker, which would otherwise point to a dead object. It does not put back an
    // earlier one, so two of these must not overlap.
    ~Said() { uicommon::SetMessageAsker({}); }
};

} // namespace

TEST(RunDialogs, StickerSheetSpinsDefaultsAndRefusal)
{
    Said said;
    LayoutSettings l;
    l.m_nStickerCols = 2;
    l.m_nStickerRows = 1;
    l.m_nStickerWidth = 9000;
    l.m_nStickerHeight = -4000;
    l.m_nStickerOrder = 1;
    CSeelTypePropDlg d;
    // The logic needs the single-sticker values before the columns and rows can reach 1 x 1,
    // because that is the moment they are copied into the size and start fields.
    d.logic().SetSingleStickerDefaults(-500, -500, 21000, 29700);
    d.LoadSettings(l, 0, 0);
    EXPECT_TRUE(d.directionRadio(1)->isEnabled());
    EXPECT_TRUE(d.directionRadio(1)->isChecked());

    // The false picks the down button. With one row already set, going from 2 columns to 1 makes
    // the sheet 1 x 1, so the width goes from 9000 to 21000 and the start becomes -500. A single
    // column also leaves only the row-by-row direction.
    QTest::mouseClick(d.spinButton(StickerTypeLogic::Columns, false), Qt::LeftButton);
    EXPECT_EQ(d.edit(StickerTypeLogic::Columns)->text(), "1");
    EXPECT_EQ(d.edit(StickerTypeLogic::Width)->text(), "21000");
    EXPECT_EQ(d.edit(StickerTypeLogic::HStart)->text(), "-500");
    EXPECT_FALSE(d.directionRadio(0)->isEnabled());
    EXPECT_TRUE(d.directionRadio(0)->isChecked());
    QTest::mouseClick(d.spinButton(StickerTypeLogic::Columns, false), Qt::LeftButton);
    EXPECT_EQ(d.edit(StickerTypeLogic::Columns)->text(), "1");

    d.edit(StickerTypeLogic::Height)->setText("0");
    d.accept();
    // Rejected is 0, which is also the result of a dialog that was never closed, so the message
    // checked next is what shows that OK was refused.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(said.texts.size(), 1);
    EXPECT_EQ(said.texts.first(), QStringLiteral("高さは１以上に設定してください。"));
    d.edit(StickerTypeLogic::Height)->setText("100");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The field shows a positive height, and it is stored negative because y grows upwards.
    EXPECT_EQ(d.GetSettings().height, -100);
}

// A size or start typed, then a click on 行毎に印刷 or 列毎に印刷: the typed
// value stays in its field and OK stores it with the chosen order.
TEST(RunDialogs, StickerSheetKeepsTypedValuesOverTheOrderClick)
{
    // The pointer to member names the stored value a row looks at, so one loop covers all four
    // fields. Only the height changes its sign on the way, from 3000 to -3000.
    const struct Row {
        int field;
        const char *typed;
        int direction;
        int StickerSheet::*stored;
        int expected;
    } rows[] = {
        {StickerTypeLogic::Width, "8000", 0, &StickerSheet::width, 8000},
        {StickerTypeLogic::Height, "3000", 1, &StickerSheet::height, -3000},
        {StickerTypeLogic::HStart, "700", 0, &StickerSheet::hstart, 700},
        {StickerTypeLogic::VStart, "900", 0, &StickerSheet::vstart, 900},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        Said said;
        LayoutSettings l;
        // Two by two keeps both direction radios enabled and stays clear of the 1 x 1 case, whose
        // defaults would overwrite the typed size.
        l.m_nStickerCols = 2;
        l.m_nStickerRows = 2;
        l.m_nStickerWidth = 9000;
        l.m_nStickerHeight = -4000;
        // Starts with the opposite order, so the click on the radio is a real change and not a
        // click on the one already checked.
        l.m_nStickerOrder = 1 - row.direction;
        CSeelTypePropDlg d;
        d.logic().SetSingleStickerDefaults(-500, -500, 21000, 29700);
        d.LoadSettings(l, 0, 0);
        d.show();
        QLineEdit *field = d.edit(row.field);
        field->setFocus();
        // With the whole text selected, the typed digits replace the loaded value instead of being
        // added to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(row.typed));
        QTest::mouseClick(d.directionRadio(row.direction), Qt::LeftButton);
        EXPECT_TRUE(d.directionRadio(row.direction)->isChecked());
        EXPECT_EQ(field->text(), QString::fromUtf8(row.typed));
        d.accept();
        // The collected messages are printed on failure, so a refused OK tells which check stopped
        // it.
        ASSERT_EQ(d.result(), QDialog::Accepted) << said.texts.join(u'|').toStdString();
        EXPECT_EQ(d.GetSettings().*row.stored, row.expected);
        EXPECT_EQ(d.GetSettings().order, row.direction);
    }
}

// The sticker, ladder-area and ladder-group dialogs each carry ヘルプ beside
// OK and the cancel button (no help viewer: shown disabled).
TEST(RunDialogs, StickerAndLadderDialogsShowTheirHelpButton)
{
    CSeelTypePropDlg sticker;
    CLadderTypePropDlg ladder(false);
    CGrHeadPropDlg group;
    // The three dialogs have different types, and the list of base pointers lets one loop check
    // them all.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&sticker, &ladder, &group}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        auto *box = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(box, nullptr);
        QStringList texts;
        QList<QAbstractButton *> help;
        for (QAbstractButton *button : box->buttons()) {
            texts << button->text();
            // The help button is found by its role and its text is checked afterwards, so a wrong
            // label fails on the label and not as a missing button.
            if (box->buttonRole(button) == QDialogButtonBox::HelpRole)
                help << button;
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("OK")));
        ASSERT_EQ(help.size(), 1);
        EXPECT_EQ(help.front()->text(), QStringLiteral("ヘルプ"));
        EXPECT_FALSE(help.front()->isEnabled());
    }
}

// The ladder area dialog draws the page's areas at its left, beside the
// boundary fields, divided from top to bottom.
TEST(RunDialogs, LadderAreaDialogDrawsThePageAreasAtItsLeft)
{
    CLadderTypePropDlg d(false);
    d.show();
    // Positions and the grabbed picture mean something only after the window has been laid out and
    // shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *picture = d.findChild<QWidget *>(QStringLiteral("areasPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    QLineEdit *first = d.edit(LadderAreaLogic::kFields[0]);
    // Both points are mapped to the dialog, since each widget's own coordinates start at its own
    // corner. The picture's right edge must lie left of the first field.
    EXPECT_LT(picture->mapTo(&d, QPoint(picture->width(), 0)).x(), first->mapTo(&d, QPoint(0, 0)).x());
    EXPECT_GT(picture->height(), 150);
    // Five lines across the page between the six areas: dark pixels down
    // the page's middle column.
    const QImage shot = picture->grab().toImage();
    // The grabbed image is in device pixels, so distances are multiplied by the pixel ratio. On a
    // screen with ratio 2, 4 becomes 8.
    const int x = int(4 * shot.devicePixelRatio());
    int lines = 0;
    bool dark = false;
    // The scan leaves out 8 pixels at the top and at the bottom, so only what is drawn further
    // inside is counted.
    for (int y = int(8 * shot.devicePixelRatio()); y < shot.height() - int(8 * shot.devicePixelRatio()); ++y) {
        const bool now = qGray(shot.pixel(x + 2, y)) < 80;
        // Counts only the step from light to dark, so a line several pixels thick counts once:
        // light, dark, dark, light, dark gives 2.
        lines += now && !dark;
        dark = now;
    }
    EXPECT_EQ(lines, 5);
}

TEST(RunDialogs, DisplayAreaDefaultsClearAndShapes)
{
    LayoutSettings l;
    l.m_nStickerWidth = 5000;
    l.m_nStickerHeight = -3000;
    CPrintSizeDlg d(PaperSettings{}, l);
    EXPECT_FALSE(d.shapeRadio(2)->isEnabled());
    QTest::mouseClick(static_cast<QToolButton *>(d.defaultsButton()), Qt::LeftButton);
    // The default size is a tenth of the sticker's, less 10: 5000 gives 490 and 3000 gives 290.
    // The shape radios open once both sizes are filled.
    EXPECT_EQ(d.edit(DisplayAreaLogic::Width)->text(), "490");
    EXPECT_EQ(d.edit(DisplayAreaLogic::Height)->text(), "290");
    ASSERT_TRUE(d.shapeRadio(2)->isEnabled());
    // The corner belongs to shape 2 alone. Choosing that shape enables the field and fills it with
    // 100.
    d.shapeRadio(2)->click();
    EXPECT_EQ(d.edit(DisplayAreaLogic::Corner)->text(), "100");
    EXPECT_TRUE(d.edit(DisplayAreaLogic::Corner)->isEnabled());
    // Emptying one of the two sizes is enough to close the shape radios again.
    d.edit(DisplayAreaLogic::Height)->clear();
    EXPECT_FALSE(d.shapeRadio(1)->isEnabled());
    QTest::mouseClick(static_cast<QToolButton *>(d.clearButton()), Qt::LeftButton);
    EXPECT_TRUE(d.edit(DisplayAreaLogic::Width)->text().isEmpty());
    // An empty area is a valid answer, and its size is stored as 0.
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetSettings().width, 0);
}

TEST(RunDialogs, LadderAreaFillRadiosAndRefusalFocus)
{
    Said said;
    LayoutSettings l;
    l.m_nLadderValues = {1000, 19000, -1000, -3000, -3500, -25000, -26000, -2000, -1500};
    // The true switches on the margins' rule, which raises the first page's header boundary from
    // at least 0 to at least 500.
    CLadderTypePropDlg d(true);
    d.LoadSettings(l, 0, 0);
    d.SetLimits(21000, 29700);
    EXPECT_FALSE(d.colourButton()->isEnabled());
    EXPECT_FALSE(d.startRadio(0)->isEnabled());
    d.fillRadio(1)->click();
    EXPECT_TRUE(d.colourButton()->isEnabled());
    EXPECT_EQ(d.logic().colour(), RGB(128, 128, 128));
    d.fillRadio(0)->click();
    EXPECT_FALSE(d.startRadio(1)->isEnabled());

    d.show();
    // 499 is one below the limit, and the other values are valid, so this field must be the one
    // refused.
    d.edit(LadderAreaLogic::ReportHeader)->setText("499");
    d.accept();
    ASSERT_EQ(said.texts.size(), 1);
    EXPECT_EQ(said.texts.first(), QStringLiteral("1ページ目ヘッダ境界は500からヘッダ境界の間で設定してください"));
    // focusWidget() gives the child that last took the focus inside the dialog, so the check does
    // not depend on the window being active.
    EXPECT_EQ(d.focusWidget(), d.edit(LadderAreaLogic::ReportHeader));
    EXPECT_EQ(d.swatch()->pos(), QPoint(250, 333));
    d.edit(LadderAreaLogic::ReportHeader)->setText("1000");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(RunDialogs, LadderGroupListKeysAndTheOneChangeRule)
{
    Said said;
    FormDocument doc;
    for (int i = 0; i < 3; ++i) {
        auto group = std::make_unique<CRaderGroup>();
        // The heights differ (-700, -800, -900), so the height field, which shows them without the
        // sign, tells which group is selected.
        group->m_nHeaderHeight = -700 - 100 * i;
        doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    CGrHeadPropDlg d;
    d.LoadGroups(doc, false);
    d.show();
    CGrHeadListCtrl *list = d.groupList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("グループ3"));
    EXPECT_FALSE(d.tagsEdit()->isEnabled());
    EXPECT_FALSE(d.button(GrHeadState::Delete)->isEnabled());

    // Down with nothing selected does nothing; after a click it walks and stops.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.state().selected(), -1);
    // Mouse events of an item view go to its viewport, and the item's rectangle is in viewport
    // coordinates too.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_EQ(d.state().selected(), 0);
    EXPECT_EQ(d.heightEdit(false)->text(), "700");
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(d.state().selected(), 0);
    // Three presses for two steps: the selection goes from 0 to 1 to 2, and the third press must
    // stay at 2 without wrapping.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.state().selected(), 2);
    EXPECT_EQ(d.heightEdit(false)->text(), "900");
    // Walking through the list fills the fields, but that must not count as an edit.
    EXPECT_FALSE(d.state().changed());

    // Delete removes the selected group once; then nothing structural works.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // The state records one structural change, here -1 for a deletion, with the index the group
    // had. While it is recorded, inserting, appending and deleting are all closed, by button and
    // by key.
    EXPECT_EQ(d.state().changeKind(), -1);
    EXPECT_EQ(d.state().changeIndex(), 2);
    EXPECT_FALSE(d.button(GrHeadState::Insert)->isEnabled());
    EXPECT_FALSE(d.button(GrHeadState::Append)->isEnabled());
    EXPECT_FALSE(d.button(GrHeadState::Delete)->isEnabled());
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // The page-break box opens the footer-first box.
    EXPECT_FALSE(d.box(GrHeadState::FooterFirst)->isEnabled());
    // On its box, where a user clicks it.
    QCheckBox *pageBreak = d.box(GrHeadState::PageBreak);
    // QCheckBox takes clicks only on its indicator and text. In a wide widget the centre may lie
    // past both, so the click goes 8 pixels from the left edge.
    QTest::mouseClick(pageBreak, Qt::LeftButton, {}, QPoint(8, pageBreak->height() / 2));
    EXPECT_TRUE(d.box(GrHeadState::FooterFirst)->isEnabled());
    EXPECT_TRUE(said.texts.isEmpty());
}

TEST(RunDialogs, LadderGroupTagsInsertedFromTheListAndUnknownTagsRefused)
{
    Said said;
    FormDocument doc;
    doc.layout.m_ladderGroups.push_back(std::make_unique<CRaderGroup>());
    auto *data = new CDataObj;
    // The tag list offers this object's text, so the object needs both the data print type and a
    // text.
    data->m_nPrintType = kPrintData;
    data->m_data.m_strText = QStringLiteral("得意先");
    doc.m_dataObjects.push_back(data);
    CGrHeadPropDlg d;
    d.LoadGroups(doc, false);
    d.show();
    // A group has to be selected first, as the tags edit is disabled without one.
    d.SelectGroup(0);
    // "Data" lists the data objects; a chosen tag goes in at the caret.
    QTreeWidget *kinds = d.kindList();
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {},
                      kinds->visualItemRect(kinds->topLevelItem(1)).center());
    ASSERT_EQ(d.tagList()->topLevelItemCount(), 1);
    EXPECT_FALSE(d.button(GrHeadState::PasteTag)->isEnabled());
    QTreeWidget *tags = d.tagList();
    QTest::mouseClick(tags->viewport(), Qt::LeftButton, {},
                      tags->visualItemRect(tags->topLevelItem(0)).center());
    ASSERT_TRUE(d.button(GrHeadState::PasteTag)->isEnabled());
    QTest::mouseClick(d.button(GrHeadState::PasteTag), Qt::LeftButton);
    EXPECT_EQ(d.tagsEdit()->text(), QStringLiteral("得意先"));
    // Pasting updates the group at once, before OK is pressed.
    EXPECT_EQ(d.state().Groups()[0].m_nBreakTagCount, 1);

    // A tag no object uses: OK says so and the edit takes the focus.
    d.tagsEdit()->setText(QStringLiteral("得意先,無い"));
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(said.texts.size(), 1);
    EXPECT_EQ(said.texts.first(), GrHeadLogic::UnknownTag());
    // The refused text holds two tags, but the group still counts 1: an unknown tag is not taken
    // into the state.
    EXPECT_EQ(d.state().Groups()[0].m_nBreakTagCount, 1);
    d.tagsEdit()->setText(QStringLiteral("得意先"));
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.state().changed());
}
