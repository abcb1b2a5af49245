// CMainFrame's ribbon: the command table's actions and their update, the
// context tab, the recent-folder menu, the colour buttons and the combos.

#include "designer/app/mainframe.h"

#include "designer/app/colourbuttons.h"
#include "designer/view/commandids.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/ribbon.h"
#include "designer/app/ribboncombos.h"
#include "designer/app/subpane.h"
#include "designer/props/fontpalette.h"
#include "designer/view/commandtable.h"
#include "designer/view/kqeditorview.h"
#include "ui/data/districonnect.h"
#include "engine/edit/formeditor.h"
#include "engine/model/formdocument.h"
#include "engine/model/propaccess.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace designer {

namespace {

constexpr int kStatusBarCommand = 59393;
constexpr int kFontNameCombo = 4801;
constexpr int kFontSizeCombo = 4802;
constexpr int kFirstRecentFolder = 4101;

// The label of a command that has no action yet: its prompt's caption.
QString labelOf(int id)
{
    // A command without a prompt is labelled with its id, so the label is never empty.
    const QString prompt = CommandPrompt(id);
    return prompt.isEmpty() ? QString::number(id) : prompt;
}

} // namespace

// Gives every row of the command table an action and connects the View rows to their handlers.
// m_canvasCommands has to be filled before this runs, or the canvas's commands would be connected
// a second time.
void CMainFrame::buildCommandTable()
{
    for (const CommandRow &row : CommandTable()) {
        QAction *a = action(row.id);
        if (!a)
            a = addCommand(row.id, labelOf(row.id), false);
        a->setStatusTip(CommandPrompt(row.id));
        if (row.handler != CommandHandler::View)
            continue;
        // Recorded before the canvas check below, so UpdateCommands also sets the state of the
        // commands whose connection is skipped here.
        m_tableCommands.push_back(row.id);
        // The canvas's own list already runs its ids through the view.
        if (std::find(m_canvasCommands.begin(), m_canvasCommands.end(), row.id)
            != m_canvasCommands.end())
            continue;
        const int id = row.id;
        if (id >= kFirstRecentFolder && id < kFirstRecentFolder + kRecentFolders) {
            // A recent folder opens in the folder pane.
            connect(a, &QAction::triggered, this, [this, id] {
                // The folder is looked up when the entry is chosen, not when it is connected: id
                // 4103 reads position 2 of the list as it is then. value() gives an empty string
                // past the end, and the entry then opens nothing.
                const QString folder = m_doc.recentFolders().value(id - kFirstRecentFolder);
                if (!folder.isEmpty())
                    m_folderPane->OpenRecentFolder(folder);
                UpdateCommands();
            });
            continue;
        }
        connect(a, &QAction::triggered, this, [this, id] {
            // New pressed inside the folder pane goes through the pane,
            // which makes the view active first.
            if (id == cmd::kNew && m_folderPane
                && m_folderPane->isAncestorOf(QApplication::focusWidget()))
                m_folderPane->OnFileNew();
            else
                m_view->RunCommand(id);
            UpdateCommands();
        });
    }
    if (!action(kStatusBarCommand)) {
        QAction *bar = addCommand(kStatusBarCommand, QStringLiteral("ステータスバー"));
        bar->setCheckable(true);
        bar->setChecked(true);
        // Connected after setChecked, so the initial tick does not touch the status bar while the
        // window is being built.
        connect(bar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    }
}

// Order matters here. The table's actions come first so that the ribbon's controls find them by
// id, then the ribbon, then the connections and the first fill of its controls. UpdateCommands
// comes last because it returns at once while m_ribbon is null.
void CMainFrame::BuildRibbon()
{
    buildCommandTable();
    auto *holder = new QToolBar(QStringLiteral("リボン"), this);
    holder->setObjectName(QStringLiteral("ribbonBar"));
    holder->setMovable(false);
    holder->setFloatable(false);
    AddBuiltWidget(holder, [this](QWidget *parent) {
        m_ribbon = new CRibbonBar(
            [this](int id) {
                // A command the table does not list gets its action here, when the ribbon first
                // asks for it.
                QAction *a = action(id);
                return a ? a : addCommand(id, labelOf(id), false);
            },
            parent);
        return m_ribbon;
    });
    addToolBar(Qt::TopToolBarArea, holder);

    connect(m_ribbon, &CRibbonBar::comboActivated, this, &CMainFrame::onComboActivated);
    followZoomBox();
    for (int id : {cmd::kFillButton, cmd::kTextColourButton, cmd::kLineColourButton}) {
        ColourButton *button = m_ribbon->colourButton(id);
        connect(button, &ColourButton::colourChosen, this, &CMainFrame::onRibbonColour);
        connect(button, &ColourButton::otherColourRequested, this, [this](int which) {
            COLORREF colour = m_ribbon->colourButton(which)->colour();
            // The dialog's colour is written back into the local variable. It goes to the button
            // and then through onRibbonColour, the same path as a colour picked from the button
            // itself; if the choice fails, neither changes.
            if (chooseColour(&colour)) {
                m_ribbon->colourButton(which)->setColour(colour);
                onRibbonColour(which, colour);
            }
        });
    }
    // The view's colour commands apply the colour each button shows.
    m_view->buttonColour = [this](int button) {
        // The members are read at each call, so the view gets the latest choice. An id other than
        // the fill or text button falls to the line colour, as it does in onRibbonColour.
        return button == cmd::kFillButton          ? m_fillColour
               : button == cmd::kTextColourButton ? m_textColour
                                                   : m_lineColour;
    };
    ResetColorButtons();
    FillRecentFolderMenu();
    FillFontNameCombo();
    // The canvas's commands, connected first (buildCommands), have updated
    // the commands for the new state; the combos' sync updates them again
    // where it changes them.
    connect(m_view, &CKQEditorView::commandStateChanged, this,
            [this] { SyncCombosWithSelection(); });
    connect(m_view, &CKQEditorView::combosNeedSync, this, [this] {
        // Called here as well because SyncCombosWithSelection returns early when no form is
        // loaded, and the commands would then keep their old state.
        UpdateCommands();
        SyncCombosWithSelection();
    });
    UpdateCommands();
}

// Evaluates every table command against one snapshot of the state and writes the result to its
// action, then brings the context tab in line with the selection.
void CMainFrame::UpdateCommands()
{
    // Changing an action's checked state emits signals whose handlers may lead back here; the flag
    // stops that recursion. It is cleared only at the end, so a return added in between would
    // block all later updates.
    if (m_updatingCommands || !m_ribbon)
        return;
    m_updatingCommands = true;
    tickPaneToggles();
    // The view supplies the base state, and the fields set after it come from the frame. They must
    // be complete before the first rule is evaluated.
    CommandState state = SnapshotCommandState(*m_view);
    state.rulersShown = m_rulersShown;
    state.objectToolbarShown = m_toolbar && !m_toolbar->isHidden();
    state.recentFolders = int(m_doc.recentFolders().size());
    // Both indexes are -1 unless the selection's font was found in the combos, so this depends on
    // the last font sync. That is why SyncCombosWithSelection ends by calling UpdateCommands.
    state.fontKnown = m_fontNameIndex >= 0 && m_fontSizeIndex >= 0;
    if (m_dataLink) {
        state.headerWindowShown = m_dataLink->headerButton()->isChecked();
        state.addedCsvWindowShown = m_dataLink->addedCsvButton()->isChecked();
    }
    for (int id : m_tableCommands) {
        QAction *a = action(id);
        const CommandUi ui = EvaluateCommandRule(id, state);
        // Checkable is set before checked because Qt lets only a checkable action be checked. A
        // command whose rule is not checkable is also unchecked.
        a->setCheckable(ui.checkable);
        a->setChecked(ui.checkable && ui.checked);
        // The recent folders are the folder pane's, not the canvas's.
        const bool recent = id >= kFirstRecentFolder && id < kFirstRecentFolder + kRecentFolders;
        // Both the table's rule and the view must allow a command; for a recent folder the rule
        // alone decides.
        a->setEnabled(ui.enabled && (recent || m_view->CommandEnabled(id)));
    }
    // Frame commands get only their enabled state here; their check marks are left to their own
    // handlers. The action is used without a null test because buildCommandTable made one for
    // every row.
    for (const CommandRow &row : CommandTable()) {
        if (row.handler == CommandHandler::Frame)
            action(row.id)->setEnabled(EvaluateCommandRule(row.id, state).enabled);
    }
    ShowContextTab();
    m_updatingCommands = false;
}

// Without a form there is no selection to ask about, so the context tab is hidden with id 0.
void CMainFrame::ShowContextTab()
{
    if (!m_view->formLoaded()) {
        ActivateContext(0);
        return;
    }
    const FormEditor &editor = m_view->engine().Editor();
    const std::vector<CDrawObj *> &selection = editor.Selection();
    int flag = 0;
    // For several objects, flag tells whether type is common to them all: with 0 the tab follows
    // that type, otherwise it is the one for mixed selections, 12.
    const int type = editor.GetSelectionType(&flag);
    ActivateContext(ContextIdForSelection(int(selection.size()), type, flag));
}

void CMainFrame::ActivateContext(int contextId)
{
    m_ribbon->ActivateContext(contextId);
}

void CMainFrame::FillRecentFolderMenu()
{
    m_ribbon->FillRecentFolderMenu(m_doc.recentFolders());
}

void CMainFrame::SetupColorButton(int id)
{
    if (ColourButton *button = m_ribbon->colourButton(id))
        button->SetupColours(std::vector<COLORREF>(m_settings.customColours.begin(),
                                                   m_settings.customColours.end()));
}

void CMainFrame::ResetColorButtons()
{
    for (int id : {cmd::kFillButton, cmd::kTextColourButton, cmd::kLineColourButton})
        SetupColorButton(id);
}

// The colour is stored before the command is triggered because the view reads it back through
// buttonColour; the other way round it would apply the previous colour. When the command is
// disabled the colour is still kept for the next use.
void CMainFrame::onRibbonColour(int id, COLORREF colour)
{
    if (id == cmd::kFillButton)
        m_fillColour = colour;
    else if (id == cmd::kTextColourButton)
        m_textColour = colour;
    else
        m_lineColour = colour;
    // The view's colour command applies the button's colour to the selection.
    if (QAction *a = action(id); a && a->isEnabled())
        a->trigger();
}

void CMainFrame::FillFontNameCombo()
{
    QComboBox *names = m_ribbon->combo(kFontNameCombo);
    const QStringList items = FontNameItems(PaletteFontsOf(m_view->engine().m_doc));
    QStringList shown;
    for (int i = 0; i < names->count(); ++i)
        shown << names->itemText(i);
    // This runs on each state change of the view. Leaving an unchanged list alone avoids clearing
    // the box and losing its current entry.
    if (shown == items)
        return;
    names->clear();
    names->addItems(items);
    // Entry 0 exists even for an empty palette, because FontNameItems appends the other-font label
    // to every list.
    names->setCurrentIndex(0);
}

void CMainFrame::FillFontSizeCombo(const QString &face)
{
    QComboBox *sizes = m_ribbon->combo(kFontSizeCombo);
    // Read before clear() empties the box; 0 stands for no size chosen.
    const int remembered = sizes->currentIndex() >= 0 ? sizes->currentText().toInt() : 0;
    sizes->clear();
    const std::vector<FontSizeItem> items =
        FontSizeItems(PaletteFontsOf(m_view->engine().m_doc), face);
    // The text shows the points and the item data carries the height. The later lookups use the
    // height, since different heights can show the same points.
    for (const FontSizeItem &item : items)
        sizes->addItem(QString::number(item.points), item.height);
    sizes->setCurrentIndex(ChooseFontSizeItem(items, remembered));
}

// Looks the font up by pointer and stores its two entry positions without moving the combos; the
// callers do that. The size combo must already hold the sizes of the font's face, or findData
// searches another face's heights. A font outside the palette leaves both indexes as they were.
void CMainFrame::SelectFontInCombos(const CFont *font)
{
    const std::vector<PaletteFont> palette = PaletteFontsOf(m_view->engine().m_doc);
    const auto found = std::find_if(palette.begin(), palette.end(),
                                    [font](const PaletteFont &p) { return p.font == font; });
    if (found == palette.end())
        return;
    m_fontNameIndex = m_ribbon->combo(kFontNameCombo)->findText(found->face);
    m_fontSizeIndex = m_ribbon->combo(kFontSizeCombo)->findData(found->height);
}

void CMainFrame::SyncFontCombosWithSelection()
{
    // Reset first, so that without a font, or with one the palette lacks, both combos end up blank
    // and fontKnown becomes false.
    m_fontNameIndex = -1;
    m_fontSizeIndex = -1;
    const FormEditor &editor = m_view->engine().Editor();
    CFont *font = m_view->formLoaded() ? editor.SelectionFont() : nullptr;
    if (font) {
        const std::vector<PaletteFont> palette = PaletteFontsOf(m_view->engine().m_doc);
        for (const PaletteFont &p : palette) {
            if (p.font == font) {
                // The size combo is refilled for this face before SelectFontInCombos searches it
                // for the height.
                FillFontSizeCombo(p.face);
                break;
            }
        }
        SelectFontInCombos(font);
    }
    m_ribbon->combo(kFontNameCombo)->setCurrentIndex(m_fontNameIndex);
    m_ribbon->combo(kFontSizeCombo)->setCurrentIndex(m_fontSizeIndex);
}

void CMainFrame::SyncCombosWithSelection()
{
    if (!m_ribbon || !m_view->formLoaded())
        return;
    const FormEditor &editor = m_view->engine().Editor();
    // Argument 0 asks for the line type and 1 for the width. A value without an entry leaves the
    // combo as it is: width 7 selects entry 6, while width 6 has no entry and changes nothing.
    const int type = LineTypeEntryOf(editor.SelectionLineValue(0, nullptr));
    if (type >= 0)
        m_ribbon->combo(129)->setCurrentIndex(type);
    const int width = LineWidthEntryOf(editor.SelectionLineValue(1, nullptr));
    if (width >= 0)
        m_ribbon->combo(130)->setCurrentIndex(width);
    // The names are refilled before the font sync because it finds the face by its text in this
    // list. The closing UpdateCommands then sees the new font indexes.
    FillFontNameCombo();
    SyncFontCombosWithSelection();
    UpdateCommands();
}

QString CMainFrame::GetFontComboText(int index) const
{
    QComboBox *names = m_ribbon->combo(kFontNameCombo);
    return index >= 0 && index < names->count() ? names->itemText(index) : QString();
}

QString CMainFrame::GetFontSizeComboText(int index) const
{
    QComboBox *sizes = m_ribbon->combo(kFontSizeCombo);
    return index >= 0 && index < sizes->count() ? sizes->itemText(index) : QString();
}

// Finds the font the two combos stand for, first registering a new one when the last name entry is
// chosen. It returns null when there is nothing to apply; applying the font to the selection is
// the caller's part.
CFont *CMainFrame::ApplyRibbonFont()
{
    QComboBox *names = m_ribbon->combo(kFontNameCombo);
    QComboBox *sizes = m_ribbon->combo(kFontSizeCombo);
    if (names->currentIndex() < 0)
        return nullptr;
    // The last entry is the other-font label, not a face. It is tested before the size because the
    // size combo is normally empty for it.
    if (names->currentIndex() == names->count() - 1) {
        const QString question = OtherFontQuestion();
        // When askFontSet is set, it answers in place of the message box; a non-zero answer means
        // a set of sizes.
        const int answer = askFontSet
                               ? askFontSet(question)
                               : (QMessageBox::question(this, windowTitle(), question,
                                                        QMessageBox::Yes | QMessageBox::No)
                                          == QMessageBox::Yes ? 1 : 0);
        // Yes adds a set of sizes of the chosen face, No the one size.
        CShowCtrl &engine = m_view->engine();
        const int before = engine.FontCount();
        const int index = answer ? RegisterFontByNameSize(engine, this)
                                 : RegisterFontByDialog(engine, this, false);
        // Judged by the font count rather than by index, so choosing a font that was already
        // registered does not mark the form as modified.
        if (engine.FontCount() != before)
            m_view->SetModified();
        FillFontNameCombo();
        if (index < 0) {
            // No font came back, so the combos return from the other-font entry to the selection's
            // font.
            SyncFontCombosWithSelection();
            return nullptr;
        }
        CFont *font = engine.FontAt(index);
        // The same order as in the sync: the sizes of the face are listed first, then the font is
        // looked up, then both combos are moved to it.
        FillFontSizeCombo(QString::fromUtf16(font->description().lfFaceName));
        SelectFontInCombos(font);
        names->setCurrentIndex(m_fontNameIndex);
        sizes->setCurrentIndex(m_fontSizeIndex);
        return font;
    }
    if (sizes->currentIndex() < 0)
        return nullptr;
    // By face name and the size item's height: the texts of the two combos
    // never name a height.
    const std::vector<PaletteFont> palette = PaletteFontsOf(m_view->engine().m_doc);
    // If heights 42 and 43 both show as 12, only the item data tells them apart.
    const int found = FindPaletteFont(palette, names->currentText(),
                                      sizes->currentData().toInt());
    return found >= 0 ? palette[size_t(found)].font : nullptr;
}

void CMainFrame::onComboActivated(int id, int index)
{
    switch (id) {
    case 129: {
        const int style = LineStyleOfEntry(index);
        // An entry outside the table gives -1 and leaves the selection unchanged; entry 3 applies
        // style 10.
        if (style >= 0)
            m_view->ApplyRibbonProperty(int(PropertyId::LineKind), style);
        break;
    }
    case 130: {
        const int width = LineWidthOfEntry(index);
        if (width >= 0)
            m_view->ApplyRibbonProperty(int(PropertyId::LineWidth), width);
        break;
    }
    case 131:
        m_view->EndStartFit();
        // The entry's position is passed on unchanged, so the order of ZoomItems must match the
        // view's zoom choices.
        m_view->selectZoomChoice(index);
        break;
    case kFontNameCombo: {
        if (index < 0)
            return;
        // ApplyRibbonFont reads the size combo, so the sizes of the new face must be in it first.
        // The refill tries to keep a size close to the one shown before.
        FillFontSizeCombo(GetFontComboText(index));
        if (CFont *font = ApplyRibbonFont()) {
            m_view->ApplyRibbonProperty(int(PropertyId::Font), 0, font);
            m_view->SyncFontCombos();
        }
        break;
    }
    case kFontSizeCombo:
        // The face has not changed, so the size list stays as it is and only the font is looked up
        // and applied.
        if (CFont *font = ApplyRibbonFont())
            m_view->ApplyRibbonProperty(int(PropertyId::Font), 0, font);
        break;
    default: break;
    }
}

} // namespace designer
