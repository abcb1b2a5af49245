// The canvas's layout settings commands with a scripted dialog answer: the
// values stored, the undo entries with their marker, the modified flag and
// the events sent; every row undone through the canvas's Undo.

#include "tests/designer/view/canvasfixture.h"

#include "designer/view/kankyousetdlg.h"
#include "designer/view/layoutdialogs.h"
#include "designer/view/settingfield.h"
#include "engine/model/formdocument.h"
#include "engine/edit/formeditor.h"
#include "engine/run/drawloop.h"
#include "ui/run/grheaddialog.h"
#include "ui/run/ladderareadialog.h"
#include "ui/run/stickerdialogs.h"
#include "tests/support/testpaths.h"

#include <QDir>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::CanvasFixture;
using testsupport::UndoRoundTrip;

// The dialog filled as a user would and OK pressed; the hook answers as the
// dialog closed.
using Fill = std::function<void(QDialog &dialog)>;

// One layout command from start to finish: the form to open, the command, how its dialog is filled
// in, and what must be left behind in the undo history, the hooks and the document.
struct CommandRow {
    const char *name;
    const char *form;
    int id;
    // Receives the dialog as its base class. The rows cast it by reference, so a command that
    // opens another dialog class ends in std::bad_cast and cannot pass unnoticed.
    Fill fill;
    std::vector<int> kinds;      // the new entries, oldest first
    bool modified;
    std::vector<int> events;     // sent with the view as sender
    std::vector<QString> warnings;
    // Looked at after the command and before the undo.
    std::function<bool(const FormDocument &)> after;
};

void setText(QLineEdit *edit, const QString &text)
{
    // A fatal assertion leaves just this helper. The null pointer is not used and the failure is
    // recorded, but the calling fill goes on with its next line.
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
}

// Shared by the parameterised test and by UndoGivesTheFormTextBack, so a new row is covered by
// both. Dialogs are touched solely inside the lambdas, which run once a canvas has opened them.
const CommandRow kRows[] = {
    {"StickerColumnsAndDirection", "forms/sticker.txt", 32822,
     [](QDialog &d) {
         // Goes through the spin button and not the edit, so the test also covers the button's
         // effect on the value that is stored.
         auto &sheet = dynamic_cast<rundialogs::CSeelTypePropDlg &>(d);
         sheet.spinButton(rundialogs::StickerTypeLogic::Columns, false)->click();
     },
     {13, 103}, true, {}, {},
     [](const FormDocument &doc) { return doc.layout.m_nStickerCols == 2; }},
    {"DisplayAreaWidthMarksTheForm", "forms/sticker.txt", 32843,
     [](QDialog &d) {
         auto &area = dynamic_cast<rundialogs::CPrintSizeDlg &>(d);
         setText(area.edit(rundialogs::DisplayAreaLogic::Width), QStringLiteral("3000"));
     },
     {27}, true, {}, {},
     [](const FormDocument &doc) { return doc.paper.m_nLabelWidth == 3000; }},
    {"LadderReportFooterSendsTheLadderEvent", "forms/ladder.txt", 32838,
     [](QDialog &d) {
         auto &ladder = dynamic_cast<rundialogs::CLadderTypePropDlg &>(d);
         // The fixture's lower data boundary lies below the detail limit.
         setText(ladder.edit(rundialogs::LadderAreaLogic::LowerData), QStringLiteral("24000"));
         // Typed as a positive 2000 and stored as -2000: the dialog shows distances, while the
         // document keeps positions whose y falls towards the foot of the paper.
         setText(ladder.edit(rundialogs::LadderAreaLogic::ReportFooter), QStringLiteral("2000"));
     },
     {13, 13, 42, 104}, true, {25}, {},
     [](const FormDocument &doc) { return doc.layout.m_nLadderValues[8] == -2000; }},
    {"OtherSettingsFontHeightWarns", "forms/normal.txt", 228,
     [](QDialog &d) {
         auto &other = dynamic_cast<designer::CElseSetDlg &>(d);
         // Two boxes are clicked and two entries of kind 37 are expected, but one warning: the box
         // of table lines adds none.
         other.box(1018)->click();
         other.box(1269)->click();
     },
     {37, 37}, true, {}, {designer::ElseSettingsLogic::FontHeightWarning()},
     [](const FormDocument &doc) {
         // The fixture has both on: the box of table lines shows the opposite.
         return doc.options.m_bFontSizeOriented == 0 && doc.options.m_bDrawLineNew == 0;
     }},
    {"LogoText", "forms/normal.txt", 7004,
     [](QDialog &d) {
         auto &logo = dynamic_cast<designer::COemLogoPropDlg &>(d);
         // The radio comes before the text, because clicking it empties the format edit. In the
         // other order the path would be lost.
         logo.radio(2)->click();
         logo.formatEdit()->setText(QStringLiteral("/img/見本帳.png"));
     },
     {36, 36}, true, {}, {},
     [](const FormDocument &doc) {
         return doc.underlay.m_nOemLogoMode == 2
             && doc.underlay.m_strOemLogo == u"/img/見本帳.png";
     }},
    {"LadderGroupHeaderOnEachPage", "forms/ladder.txt", 7001,
     [](QDialog &d) {
         auto &groups = dynamic_cast<rundialogs::CGrHeadPropDlg &>(d);
         // Selecting comes first, as the box shows the setting of the selected group. The check
         // afterwards reads the same index, 0.
         groups.SelectGroup(0);
         groups.box(rundialogs::GrHeadState::EachPage)->click();
     },
     {19, 105}, true, {}, {},
     [](const FormDocument &doc) { return doc.layout.m_ladderGroups[0]->m_bHeaderEachPage == 1; }},
    {"LadderGroupAppended", "forms/ladder.txt", 7001,
     [](QDialog &d) {
         auto &groups = dynamic_cast<rundialogs::CGrHeadPropDlg &>(d);
         // One click takes the fixture from two groups to three. The entries of kind 13 beside the
         // group entry have to be undone together with it.
         groups.button(rundialogs::GrHeadState::Append)->click();
     },
     {19, 13, 13, 105}, true, {}, {},
     [](const FormDocument &doc) { return doc.layout.m_ladderGroups.size() == 3; }},
};

class LayoutCommandTest : public ::testing::TestWithParam<CommandRow> {};

TEST_P(LayoutCommandTest, OneStepUndoneThroughTheCanvas)
{
    const CommandRow &row = GetParam();
    CanvasFixture f(row.form);
    ASSERT_TRUE(f.opened);
    // Positions as stored: no ruler origin from an earlier settings file.
    f.view.setViewSettings(designer::ViewSettings{});
    int modified = 0;
    int footerFlag = 0;
    std::vector<int> events;
    QStringList warnings;
    QStringList asked;
    // The hooks are set after the fixture has opened the form, so the counters and lists start
    // with the command itself.
    f.view.modified = [&] { ++modified; };
    f.view.notifyFromView = [&](int code) { events.push_back(code); };
    // Hands out the address of a local, which therefore has to stay in scope for both the command
    // and the undo.
    f.view.reportFooterFlag = [&] { return &footerFlag; };
    f.view.layoutWarning = [&](const QString &text) { warnings << text; };
    // Answers yes and keeps the text, so the number of questions can be compared once the undo has
    // run.
    f.view.answerQuestion = [&](const QString &, const QString &text) {
        asked << text;
        return true;
    };
    int opened = 0;
    // Stands in for the modal loop: the dialog is filled and closed without being run. The result
    // is read back and not assumed, because accept() is virtual and a dialog may refuse to close
    // on it.
    f.view.runLayoutDialog = [&](int id, QDialog &dialog) {
        ++opened;
        EXPECT_EQ(id, row.id);
        row.fill(dialog);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(f.view.CommandEnabled(row.id));
    // A reference, so the sizes read further down follow the live history through command and
    // undo.
    const UndoHistory &history = f.engine.m_doc.m_undoHistory;
    const size_t before = history.entries.size();
    ASSERT_TRUE(f.view.RunCommand(row.id));
    EXPECT_EQ(opened, 1);
    std::vector<int> kinds;
    // Looks just at the entries added since the command began, whatever the history held before.
    for (size_t i = before; i < history.entries.size(); ++i)
        kinds.push_back(history.entries[i].kind);
    EXPECT_EQ(kinds, row.kinds);
    // Compares whether the hook was called and not how often, so a command may report a change
    // more than once.
    EXPECT_EQ(modified > 0, row.modified);
    EXPECT_EQ(events, row.events);
    EXPECT_EQ(warnings, QStringList(row.warnings.begin(), row.warnings.end()));
    EXPECT_TRUE(row.after(f.engine.m_doc));
    // Undo through the canvas: a marker's question answered yes.
    const QString text = testsupport::FormTextOf(f.engine);
    EXPECT_GT(f.view.Undo(), 0);
    // A single Undo has to remove the command's whole group: for the ladder report footer that is
    // four entries, 13, 13, 42 and 104.
    EXPECT_EQ(history.entries.size(), before);
    EXPECT_NE(testsupport::FormTextOf(f.engine), text);
    // Kinds from 100 up are markers and come last in their group. Undoing a group that ends in 103
    // asks one question; a group that is just 27 asks none.
    const bool marker = row.kinds.back() >= 100;
    EXPECT_EQ(asked.size(), marker ? 1 : 0);
}

// The row's name becomes part of the test's name, as in
// Rows/LayoutCommandTest.OneStepUndoneThroughTheCanvas/LogoText. Names must therefore be unique
// and made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, LayoutCommandTest, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LayoutCommands, UndoGivesTheFormTextBack)
{
    for (const CommandRow &row : kRows) {
        SCOPED_TRACE(row.name);
        CanvasFixture f(row.form);
        ASSERT_TRUE(f.opened);
        f.view.setViewSettings(designer::ViewSettings{});
        int footerFlag = 0;
        f.view.reportFooterFlag = [&] { return &footerFlag; };
        f.view.layoutWarning = [](const QString &) {};
        f.view.runLayoutDialog = [&](int, QDialog &dialog) {
            row.fill(dialog);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        };
        // Made before the command, so that there is an earlier state to compare with. It works on
        // the engine and not on the view, which is why no answerQuestion hook is set here.
        UndoRoundTrip roundTrip(f.engine);
        ASSERT_TRUE(f.view.RunCommand(row.id));
        EXPECT_TRUE(roundTrip.Check());
    }
}

TEST(LayoutCommands, CancelRecordsNothing)
{
    for (int id : {32822, 32843}) {
        CanvasFixture f("forms/sticker.txt");
        int modified = 0;
        f.view.modified = [&] { ++modified; };
        f.view.runLayoutDialog = [](int, QDialog &dialog) {
            // A pointer cast, because the loop covers two dialogs and the rows edit belongs to the
            // sticker sheet. The display area dialog is cancelled untouched; the sheet is
            // cancelled with a changed value in it.
            if (auto *sheet = dynamic_cast<rundialogs::CSeelTypePropDlg *>(&dialog))
                sheet->edit(rundialogs::StickerTypeLogic::Rows)->setText(QStringLiteral("3"));
            dialog.reject();
            return false;
        };
        const QString before = testsupport::FormTextOf(f.engine);
        const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
        // True means that the command was handled. It is returned for a cancelled dialog as well,
        // so the document has to be compared to see that nothing was applied.
        ASSERT_TRUE(f.view.RunCommand(id));
        EXPECT_EQ(testsupport::FormTextOf(f.engine), before) << id;
        EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries) << id;
        EXPECT_EQ(modified, 0) << id;
    }
}

TEST(LayoutCommands, MacroSwitchWarnsAndMarksWithoutAnUndoStep)
{
    for (bool on : {true, false}) {
        CanvasFixture f("forms/normal.txt");
        // Starts from the opposite value, so the one click on box 1046 switches the option to
        // `on`.
        f.engine.m_doc.options.m_bMacroRecursion = on ? 0 : 1;
        int modified = 0;
        QStringList warnings;
        f.view.modified = [&] { ++modified; };
        f.view.layoutWarning = [&](const QString &text) { warnings << text; };
        f.view.runLayoutDialog = [](int, QDialog &dialog) {
            dynamic_cast<designer::CElseSetDlg &>(dialog).box(1046)->click();
            // The dialog is not accepted here: the command goes by the hook's answer, not by the
            // dialog's own result.
            return true;
        };
        const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
        ASSERT_TRUE(f.view.RunCommand(228));
        EXPECT_EQ(f.engine.m_doc.options.m_bMacroRecursion, on ? 1 : 0);
        EXPECT_EQ(warnings, QStringList{designer::ElseSettingsLogic::MacroWarning(on)});
        // The comparison above has MacroWarning on both sides and would hold for any wording, so
        // the start of the text is checked separately.
        EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("【重要！】")));
        EXPECT_EQ(modified, 1);
        // The form counts as modified, yet the history does not grow: this option is not taken
        // back by Undo.
        EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries);
    }
}

TEST(LayoutCommands, BoxOfTableLinesShowsTheOppositeOfTheForm)
{
    CanvasFixture f("forms/normal.txt");
    f.engine.m_doc.options.m_bDrawLineNew = 0;
    bool shown = false;
    f.view.runLayoutDialog = [&](int, QDialog &dialog) {
        shown = dynamic_cast<designer::CElseSetDlg &>(dialog).box(1269)->isChecked();
        // Answering false cancels the dialog. The test needs just the state the box had on
        // opening: a stored 0 has to show as checked.
        return false;
    };
    f.view.RunCommand(228);
    EXPECT_TRUE(shown);
}

TEST(LayoutCommands, DisplayAreaUnchangedStillRefreshesWithoutMarking)
{
    CanvasFixture f("forms/sticker.txt");
    // Begins with the standard view settings, so that the ruler origin found below comes from this
    // command and not from settings left by another test.
    f.view.setViewSettings(designer::ViewSettings{});
    int modified = 0;
    f.view.modified = [&] { ++modified; };
    f.view.runLayoutDialog = [](int, QDialog &dialog) {
        dialog.accept();
        return true;
    };
    const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
    ASSERT_TRUE(f.view.RunCommand(32843));
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries);
    // The area's start is the ruler origin's.
    EXPECT_TRUE(f.view.rulerOriginOn());
    // The origin is 50 minus the area's start in both directions: a left edge of 300 would give an
    // x of -250.
    EXPECT_EQ(f.view.rulerOrigin(), QPoint(50 - f.engine.m_doc.paper.m_nLabelLeft,
                                           50 - f.engine.m_doc.paper.m_nLabelTop));
}

TEST(LayoutCommands, StickerAndLadderCommandsFollowTheLayout)
{
    CanvasFixture sticker("forms/sticker.txt");
    CanvasFixture ladder("forms/ladder.txt");
    // The first two commands need a sticker form and 32838 a ladder form. The last four have to be
    // available on both, so they must not depend on the layout.
    for (int id : {32822, 32843}) {
        EXPECT_TRUE(sticker.view.CommandEnabled(id)) << id;
        EXPECT_FALSE(ladder.view.CommandEnabled(id)) << id;
    }
    EXPECT_TRUE(ladder.view.CommandEnabled(32838));
    EXPECT_FALSE(sticker.view.CommandEnabled(32838));
    for (int id : {228, 7004, 32840, 32935}) {
        EXPECT_TRUE(sticker.view.CommandEnabled(id)) << id;
        EXPECT_TRUE(ladder.view.CommandEnabled(id)) << id;
    }
}

TEST(LayoutCommands, ContextEventsByLayout)
{
    struct Case {
        const char *form;
        int event;
    } cases[] = {{"forms/sticker.txt", 24}, {"forms/ladder.txt", 25}, {"forms/normal.txt", 26},
                 {"forms/cross.txt", 29}};
    for (const Case &c : cases) {
        CanvasFixture f(c.form);
        std::vector<int> events;
        int cleared = 0;
        f.view.notifyFromView = [&](int code) { events.push_back(code); };
        f.view.clearModified = [&] { ++cleared; };
        // Called directly, after the form is already open. It has to send exactly one event,
        // chosen by the form's layout, and clear the modified state once.
        f.view.OnLayoutContextChanged();
        EXPECT_EQ(events, std::vector<int>{c.event}) << c.form;
        EXPECT_EQ(cleared, 1) << c.form;
    }
}

TEST(LayoutCommands, SettingsSheetCommandsAskTheFrame)
{
    CanvasFixture f("forms/normal.txt");
    std::vector<int> pages;
    // The view does not open the sheet itself but passes a page number on: -1 for 32935 and 2 for
    // 9041.
    f.view.showInitialParameters = [&](int page) { pages.push_back(page); };
    ASSERT_TRUE(f.view.RunCommand(32935));
    ASSERT_TRUE(f.view.RunCommand(9041));
    EXPECT_EQ(pages, (std::vector<int>{-1, 2}));
}

TEST(LayoutCommands, PaperDisplayDialogStoresTheViewSettingsOnly)
{
    CanvasFixture f("forms/normal.txt");
    int modified = 0;
    f.view.modified = [&] { ++modified; };
    designer::ViewSettings start;
    // -1 stands for the standard colour. With it the dialog opens with the colour controls hidden,
    // which is checked first.
    start.gridColour = -1;
    f.view.setViewSettings(start);
    f.view.runLayoutDialog = [](int id, QDialog &dialog) {
        EXPECT_EQ(id, 32840);
        auto &paper = dynamic_cast<designer::CKankyouSetDlg &>(dialog);
        designer::FieldWidget *grid = paper.fieldWidget(1265);
        EXPECT_FALSE(grid->colourControlsShown());
        // "色変更" alone shows the button and keeps the standard colour.
        grid->button(1266)->click();
        EXPECT_TRUE(grid->colourControlsShown());
        EXPECT_EQ(paper.GetValues().gridColour, -1);
        // Takes the place of the colour picker. It has to be set before button 1267 is clicked, as
        // that click calls it.
        grid->chooseColour = [](COLORREF *colour) {
            *colour = RGB(0, 0, 255);
            return true;
        };
        grid->button(1267)->click();
        paper.fieldWidget(1168)->button(1168)->click();
        paper.fieldWidget(1184)->button(1170)->click();
        // Presses the real OK button instead of calling accept(), so the button's connection is
        // tested as well.
        paper.okButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
    ASSERT_TRUE(f.view.RunCommand(32840));
    // A COLORREF keeps red in the lowest byte, so pure blue is 255 shifted left by 16 bits,
    // 16711680. Reading the number as RRGGBB would make it red.
    EXPECT_EQ(f.view.viewSettings().gridColour, int(RGB(0, 0, 255)));
    EXPECT_EQ(f.view.viewSettings().rulersFromPaperEdge, 1);
    EXPECT_EQ(f.view.viewSettings().bindingHoleEdge, 2);
    EXPECT_TRUE(f.view.rulerOriginOn());
    // These are settings of the view and not of the form: the document must stay unmodified and
    // get no undo entry.
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries);
    // The view writes its settings file as it goes: the next tests start
    // from the standard settings.
    f.view.setViewSettings(designer::ViewSettings{});
}

TEST(LogoDialog, AnyRadioEmptiesTheFormatText)
{
    designer::COemLogoPropDlg dialog;
    // SetValues sets mode and text together and keeps the text. It is a click on a radio that
    // empties it.
    dialog.SetValues(1, QStringLiteral("見本"), false);
    EXPECT_TRUE(dialog.radio(1)->isChecked());
    EXPECT_EQ(dialog.formatEdit()->text(), QStringLiteral("見本"));
    EXPECT_TRUE(dialog.formatEdit()->isEnabled());
    dialog.radio(2)->click();
    EXPECT_TRUE(dialog.formatEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.formatEdit()->isEnabled());
    dialog.formatEdit()->setText(QStringLiteral("/img/logo.png"));
    // Radio 0 both empties and disables the edit, whereas radio 2 left it enabled for new input.
    dialog.radio(0)->click();
    EXPECT_TRUE(dialog.formatEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.formatEdit()->isEnabled());
    // The disabled state must also follow from SetValues, where no radio is clicked.
    dialog.SetValues(0, QString(), false);
    EXPECT_FALSE(dialog.formatEdit()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("タヴリンロゴ"));
}

TEST(LayoutDialogs, EachShowsItsTitleAndControls)
{
    const QString grabs = testsupport::OutputPath("/layoutdialogs");
    QDir().mkpath(grabs);
    designer::CElseSetDlg other(layoutsettings::OtherSettings{1, 0, 1, 0, 1});
    designer::COemLogoPropDlg logo;
    logo.SetValues(1, QStringLiteral("Acme 帳票"), false);
    designer::CKankyouSetDlg paper;
    designer::ViewSettings view;
    view.gridColour = int(RGB(0, 128, 255));
    view.bindingHoles = 1;
    paper.SetValues(view);
    const std::pair<QDialog *, const char16_t *> dialogs[] = {
        {&other, u"その他設定"}, {&logo, u"タヴリンロゴ"}, {&paper, u"環境設定"}};
    int n = 0;
    for (const auto &[dialog, title] : dialogs) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf16(title));
        // Shown before the grab, so that the layout has been done and the picture has its final
        // size. The pictures are there to be looked at; no check compares them.
        dialog->show();
        EXPECT_GT(dialog->findChildren<QAbstractButton *>().size(), 3);
        dialog->grab().save(grabs + QStringLiteral("/dialog_%1.png").arg(n++));
        dialog->hide();
    }
    EXPECT_TRUE(other.box(1269)->isChecked());
    EXPECT_FALSE(other.box(1018)->isChecked());
    // A grid colour other than -1 must open with its box checked, the reverse of the standard
    // colour. The binding hole setting shows up in the same way at 1183.
    EXPECT_TRUE(paper.fieldWidget(1266)->button(1266)->isChecked());
    EXPECT_TRUE(paper.fieldWidget(1183)->button(1183)->isChecked());
}

} // namespace

namespace {

// The dark pixels of `area`: the text drawn there (the ladder's stripes and
// the paper are light).
int Inked(const QImage &image, const QRect &area)
{
    int inked = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // valid() comes first and stops the pixel read outside the image, so an area reaching past
        // the viewport counts as blank there. The condition adds 0 or 1 per pixel.
        for (int x = area.left(); x <= area.right(); ++x)
            inked += image.valid(x, y) && qGray(image.pixel(x, y)) < 100;
    }
    return inked;
}

} // namespace

TEST(LayoutCommands, LadderGroupsUnchangedOrCancelledApplyNothing)
{
    for (bool accept : {true, false}) {
        CanvasFixture f("forms/ladder.txt");
        int modified = 0;
        f.view.modified = [&] { ++modified; };
        f.view.runLayoutDialog = [accept](int, QDialog &dialog) {
            auto &groups = dynamic_cast<rundialogs::CGrHeadPropDlg &>(dialog);
            // Moving to another group changes what the dialog shows. Accepting after that alone
            // must not count as a change.
            groups.SelectGroup(1);
            if (accept) {
                dialog.accept();
                return true;
            }
            // A group is deleted in the dialog and the dialog then rejected: edits have to stay in
            // the dialog until it is accepted, or the document would lose the group.
            groups.button(rundialogs::GrHeadState::Delete)->click();
            dialog.reject();
            return false;
        };
        const QString before = testsupport::FormTextOf(f.engine);
        const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
        ASSERT_TRUE(f.view.RunCommand(7001));
        EXPECT_EQ(testsupport::FormTextOf(f.engine), before) << accept;
        EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries) << accept;
        EXPECT_EQ(modified, 0) << accept;
    }
}

TEST(LayoutCommands, LadderDisplayPartsChooseWhatTheCanvasDraws)
{
    CanvasFixture f("forms/ladder.txt");
    ASSERT_TRUE(f.opened);
    // The corners are form positions, where y falls going down the paper. normalized() keeps width
    // and height positive whichever way the conversion turns them, since Inked would not loop over
    // a negative size.
    const QRect header = QRect(f.client(100, -100), f.client(600, -200)).normalized();
    const int all = Inked(f.view.renderViewport(), header);
    // Without ink at the start, the steps that expect an empty header would pass without showing
    // anything.
    ASSERT_GT(all, 0);
    const struct {
        int id;
        int part;
        bool headerDrawn;
    } steps[] = {{32804, 2, false}, {32803, 1, true}, {32805, 0, true}, {32804, 2, false}};
    // The commands map to parts as 32805 to 0 (all), 32803 to 1 and 32804 to 2. The last step
    // repeats 32804 from the full display and leaves part 2 active, which the printing and
    // reopening checks below need.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.id);
        ASSERT_TRUE(f.view.CommandEnabled(step.id));
        ASSERT_TRUE(f.view.RunCommand(step.id));
        EXPECT_EQ(f.engine.Editor().State().m_nLadderDisplayPart, step.part);
        // The three commands act like radio buttons: the one just run is checked and the other two
        // are not.
        for (int id : {32805, 32803, 32804})
            EXPECT_EQ(f.view.CommandChecked(id), id == step.id) << id;
        EXPECT_EQ(ShowCtrlDrawerHost(f.engine).m_nLadderBandFilter, step.part);
        EXPECT_EQ(Inked(f.view.renderViewport(), header) > 0, step.headerDrawn);
    }
    // Printing draws every part whatever the canvas shows.
    f.engine.m_bPrinting = 1;
    EXPECT_EQ(ShowCtrlDrawerHost(f.engine).m_nLadderBandFilter, 0);
    // Switched back before the canvas is drawn again, or the filter would still be that of
    // printing.
    f.engine.m_bPrinting = 0;

    // Opening a form shows all its parts again.
    ASSERT_TRUE(f.view.OpenDocumentForm(f.dir.filePath(QStringLiteral("fixture.qvf"))));
    EXPECT_EQ(f.engine.Editor().State().m_nLadderDisplayPart, 0);
    EXPECT_TRUE(f.view.CommandChecked(32805));
    EXPECT_GT(Inked(f.view.renderViewport(), header), 0);
}

TEST(LayoutCommands, LadderDisplayPartsOnlyOnLadderForms)
{
    CanvasFixture f("forms/normal.txt");
    for (int id : {32805, 32803, 32804, 7001}) {
        EXPECT_FALSE(f.view.CommandEnabled(id)) << id;
        EXPECT_FALSE(f.view.CommandChecked(id)) << id;
    }
    // Run although it is disabled: the editor's state must stay at 0 even if a caller skips the
    // enabled check.
    f.view.RunCommand(32804);
    EXPECT_EQ(f.engine.Editor().State().m_nLadderDisplayPart, 0);
}

namespace {

void rightDoubleClick(CanvasFixture &f, QPoint form, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = f.client(form.x(), form.y());
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at),
                      QPointF(f.view.viewport()->mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, modifiers);
    // sendEvent delivers before it returns, so an event on the stack is enough and its effects can
    // be checked straight after the call.
    QApplication::sendEvent(f.view.viewport(), &event);
}

} // namespace

TEST(LayoutCommands, StickerConversionGesture)
{
    // The first two rows each leave out one condition, hidden mode or Alt, and must change
    // nothing. With both met, x chooses the target: 1500 gives layout 2 and event 25, while 500
    // gives layout 0, event 23 and a table.
    const struct {
        const char *name;
        bool hidden;
        Qt::KeyboardModifiers modifiers;
        int x;
        int layout;
        std::vector<int> events;
        bool table;
    } cases[] = {
        {"without the hidden mode", false, Qt::AltModifier, 1500, 1, {}, false},
        {"without Alt", true, {}, 1500, 1, {}, false},
        {"right of 100 mm: ladder bands", true, Qt::AltModifier, 1500, 2, {25}, false},
        {"left of 100 mm: a table", true, Qt::AltModifier, 500, 0, {23}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f("forms/sticker.txt");
        ASSERT_TRUE(f.opened);
        f.view.setHiddenGestures(c.hidden);
        int modified = 0;
        std::vector<int> events;
        f.view.modified = [&] { ++modified; };
        f.view.notifyFromView = [&](int code) { events.push_back(code); };
        rightDoubleClick(f, QPoint(c.x, -1000), c.modifiers);
        EXPECT_EQ(f.engine.m_doc.layout.m_nSheetType, c.layout);
        EXPECT_EQ(events, c.events);
        // Event and modified flag go together: a gesture that does nothing may trigger neither.
        EXPECT_EQ(modified > 0, !c.events.empty());
        EXPECT_EQ(f.engine.m_doc.m_pTable != nullptr, c.table);
        if (!c.events.empty()) {
            // One undo gives the sticker sheet back.
            f.view.answerQuestion = [](const QString &, const QString &) { return true; };
            // A single Undo has to restore the sheet type and also remove the table that the
            // left-hand conversion created.
            EXPECT_GT(f.view.Undo(), 0);
            EXPECT_EQ(f.engine.m_doc.layout.m_nSheetType, 1);
            EXPECT_EQ(f.engine.m_doc.m_pTable, nullptr);
        }
    }
}
