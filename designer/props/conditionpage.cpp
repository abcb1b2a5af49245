/*
 * Edits an object's macro text and hands it back once the checks agree. The rules live in a logic
 * class that works on a copy of the sheet's macro items; the page moves text from the edit box
 * into the logic, calls it, and stores the copy in the shared sheet values if the logic accepts.
 * Setup must come before the first Activate, which reloads the text at each visit. Apply reads the
 * sheet values rather than the edit box, so it depends on the page having been left first.
 */
#include "designer/props/conditionpage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/linepages.h"
#include "designer/props/macropanel.h"
#include "designer/props/textwidgets.h"
#include "engine/base/texthelpers.h"
#include "engine/macro/macrocheck.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kComparisons = QStringLiteral(
    "\n if [Tag1] = '冷蔵庫'    等しいとき"
    "\n if [Tag1] != '冷蔵庫'   違うとき"
    "\n if [Tag1] >= 100        以上の時"
    "\n if [Tag1] = 'A' | [Tag2] = 'B'  または"
    "\n if [Tag1] = 'A' & [Tag2] = 'B'  且つ");

} // namespace

// Only print type 6 gets the second tab, and ChangeTab's range test thus keeps the other kinds on
// tab 0.
void ConditionPageLogic::Setup(const ConditionSheetItems &sheet)
{
    m_tabs = {QStringLiteral("表示時マクロ")};
    if (sheet.printType == 6)
        m_tabs << QStringLiteral("読込時マクロ");
    m_baseKind = PanelKindFor(sheet.printType);
    currentTab = 0;
}

void ConditionPageLogic::Activate(const ConditionSheetItems &sheet)
{
    // The size test lets this run at each activation without removing the display-time tab as
    // well. Going back to tab 0 keeps currentTab inside the shortened list.
    if (sheet.printType == 6 && sheet.dataSetMethod == 1 && m_tabs.size() > 1) {
        m_tabs.removeLast();
        currentTab = 0;
    }
    text = currentTab == 1 ? sheet.loadMacro : sheet.displayMacro;
    m_loadMarker = sheet.loadMacro.isEmpty() ? QString() : QStringLiteral("*");
    if (sheet.printType < 0)
        text.clear();
}

// Gives the base value; panelKind adds 1 on the load-time tab, so a text field moves from 10 to
// 11. Kinds without a case of their own, -1 included, share the text field's 10.
int ConditionPageLogic::PanelKindFor(int printType)
{
    switch (printType) {
    case 1:
    case 2: return 60;
    case 4: return 40;
    case 5: return 0;
    case 6: return 10;
    case 7: return 50;
    case 11: return 80;
    case 13: return 100;
    default: return 10;
    }
}

// The comparison lines follow a first line that suits the kind, which is why they begin with a
// line break. An empty result makes the page hide the label.
QString ConditionPageLogic::ExampleText(int printType)
{
    const QString head = QStringLiteral("　【例】\n");
    switch (printType) {
    case 1:
    case 2:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then LineColor(ff00ff) ")
               + kComparisons;
    case 4:
        return head + QStringLiteral("if [Tag1] = '冷蔵庫' then return 'Imag.bmp'  ﾌｧｲﾙ変更")
               + kComparisons;
    case 5:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then TextColor(ff00ff) 塗りつぶし")
               + kComparisons;
    case 7:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then return '0012'   ｺｰﾄﾞ指定")
               + kComparisons;
    case 6:
        return head
               + QStringLiteral("PastColor(ff00ff)"
                                "\n if [Tag1] = '冷蔵庫' then return [Tag2] else return [Tag3]"
                                "\n [Tag1]"
                                "\n [Tag1] * [Tag2] + 100"
                                "\n case 1:明治 2:大正 3:昭和 4:平成"
                                "\n [Tag1].left(5)  [Tag1].mid(5,4)  [Tag1].right(5)");
    default:
        return QString();
    }
}

bool ConditionPageLogic::ShowsEditingNote(int printType)
{
    return printType < 0 || printType == 1 || printType == 2 || printType == 4
           || printType == 5 || printType == 7;
}

QString ConditionPageLogic::EditingNote()
{
    return QStringLiteral("* 編集画面では編集都合上\n  常にオブジェクトは表示され\n　ます。");
}

void ConditionPageLogic::SetText(const QString &value)
{
    text = value.left(kMaxTextLength);
    edited = true;
}

// The flag is needed besides the empty text: in a mixed sheet an empty condition could also mean
// that nothing was typed, and Apply tells the two apart by it.
void ConditionPageLogic::Clear()
{
    text.clear();
    cleared = true;
}

QString ConditionPageLogic::ColorText(COLORREF colour)
{
    // A COLORREF holds red in its lowest byte, so the channels are put together again with red on
    // top. Red 255, green 0, blue 128 gives ff0080, and the padding keeps a lone blue 10 as
    // 00000a.
    const unsigned rgb = unsigned(GetRValue(colour)) << 16 | unsigned(GetGValue(colour)) << 8
                         | unsigned(GetBValue(colour));
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Returns false both when there is nothing to change and when the check fails; in either case the
// sheet items and the current tab stay as they were.
bool ConditionPageLogic::ChangeTab(int tab, ConditionSheetItems &sheet, const CheckText &check)
{
    if (tab == currentTab || tab < 0 || tab >= m_tabs.size())
        return false;
    if (!text.isEmpty() && check && !check(text))
        return false;
    (currentTab == 1 ? sheet.loadMacro : sheet.displayMacro) = text;
    // The text has to be stored before this, while currentTab still names the tab being left;
    // afterwards it would land in the other macro.
    currentTab = tab;
    text = currentTab == 1 ? sheet.loadMacro : sheet.displayMacro;
    return true;
}

bool ConditionPageLogic::Leave(ConditionSheetItems &sheet, const AskYesNo &ask,
                               const CheckText &check)
{
    const bool differs = text != sheet.displayMacro;
    // Set here and not taken back: after one successful leave the sheet already holds the new
    // text, so a second visit finds no difference, yet Apply must still know that something
    // changed.
    if (differs)
        changed = true;
    if (!text.isEmpty()) {
        // Asked for a non-empty text that differs, so passing through the page unchanged raises no
        // question. Without an ask function the answer counts as No.
        if (!sheet.accumulationTags.isEmpty() && differs) {
            const QString question = QStringLiteral(
                "積算処理が設定されています。積算処理が正しく動作するか確認を要します。\n実施しますか");
            if (!ask || !ask(QStringLiteral("積算処理"), question))
                return false;
        }
        if (check && !check(text))
            return false;
    }
    // Trimmed after the comparison and the check, so a text that differs just by trailing blanks
    // still counts as changed.
    TrimTrailingBlanks(text);
    (currentTab == 1 ? sheet.loadMacro : sheet.displayMacro) = text;
    return true;
}

QPoint ConditionPageLogic::PanelPosition(const QRect &sheet, const QSize &panel)
{
    // With the sheet at left 500, top 200 and a panel 300 wide this gives 190, 150. With the sheet
    // at left 100 it gives -210, which becomes 0, so the panel may then overlap the sheet.
    const int x = sheet.left() - 10 - panel.width();
    const int y = sheet.top() - 50;
    return QPoint(std::max(0, x), std::max(0, y));
}

// ---------------------------------------------------------------- widget

namespace {

// The macro texts an object keeps: display condition (or display macro) and
// load-time macro.
void macrosOf(const CDrawObj *object, QString *display, QString *load)
{
    // A cast of a null object yields null, so for no object, as for a class outside this chain,
    // both strings stay as the caller passed them.
    if (auto *o = dynamic_cast<const CLinePrntObj *>(object))
        *display = o->m_data.m_strCondition;
    else if (auto *o = dynamic_cast<const CPolyLinePrntObj *>(object))
        *display = o->m_data.m_strCondition;
    else if (auto *o = dynamic_cast<const CBitmapPrntObj *>(object))
        *display = o->m_data.m_strCondition;
    else if (auto *o = dynamic_cast<const CBarCodePrntObj *>(object))
        *display = o->m_data.m_strCondition;
    else if (auto *o = dynamic_cast<const CStampPrntObj *>(object))
        *display = o->m_data.m_strCondition;
    else if (auto *o = dynamic_cast<const CStaticPrntObj *>(object))
        *display = o->m_data.m_strMacro;
    else if (auto *o = dynamic_cast<const CStrPrntObj *>(object)) {
        *display = o->m_data.m_strMacro;
        *load = o->m_data.m_strLoadMacro;
    }
}

// The object's own condition operation (its own undo step, joined to the
// dialog's); false for kinds that take the condition as a request.
bool setConditionOf(CShowCtrl &engine, CDrawObj *object, const QString &display,
                    const QString *load)
{
    if (auto *o = dynamic_cast<CBitmapPrntObj *>(object)) {
        JoinDialogStep(engine);
        o->SetConditionText(display);
    } else if (auto *o = dynamic_cast<CBarCodePrntObj *>(object)) {
        JoinDialogStep(engine);
        o->SetConditionText(display);
    } else if (auto *o = dynamic_cast<CStampPrntObj *>(object)) {
        JoinDialogStep(engine);
        o->SetConditionText(display);
    } else if (auto *o = dynamic_cast<CStrPrntObj *>(object)) {
        JoinDialogStep(engine);
        // A null `load` hands the object's present load-time macro back to it, so the display
        // macro alone changes.
        o->SetMacroTexts(display, load ? *load : o->m_data.m_strLoadMacro);
    } else {
        return false;
    }
    return true;
}

} // namespace

CLineTagPropPage::CLineTagPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 146, QStringLiteral("表示条件式"), kPageCodeCondition)
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("macroTabs"));
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);
    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(new QLabel(QStringLiteral("マクロ"), this));
    m_marker = new QLabel(this);
    labelRow->addWidget(m_marker);
    labelRow->addStretch(1);
    layout->addLayout(labelRow);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("macroText"));
    m_edit->setFont(sheet.EditFont());
    layout->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    auto *evaluate = new QPushButton(QStringLiteral("項目評価"), this);
    auto *clear = new QPushButton(QStringLiteral("クリア"), this);
    auto *colour = new QPushButton(QStringLiteral("色設定"), this);
    buttons->addWidget(evaluate);
    buttons->addWidget(clear);
    buttons->addWidget(colour);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_example = new QLabel(this);
    m_example->setTextFormat(Qt::PlainText);
    m_example->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(m_example);
    m_note = new QLabel(ConditionPageLogic::EditingNote(), this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(m_note);

    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_edit->toPlainText();
        if (text.size() > ConditionPageLogic::kMaxTextLength) {
            // The limit of the edit box: what goes past it is not taken.
            QTextCursor cursor = m_edit->textCursor();
            // setPlainText moves the caret to the start, so its position is kept and cut to the
            // new length: 1003 becomes 1000. The call also fires this handler again, which finds
            // 1000 characters and does not cut a second time.
            const int position = std::min(cursor.position(), ConditionPageLogic::kMaxTextLength);
            m_edit->setPlainText(text.left(ConditionPageLogic::kMaxTextLength));
            cursor = m_edit->textCursor();
            cursor.setPosition(position);
            m_edit->setTextCursor(cursor);
        }
        m_logic.edited = true;
    });
    connect(evaluate, &QPushButton::clicked, this, [this] { EvaluateText(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_logic.Clear();
        m_edit->clear();
    });
    connect(colour, &QPushButton::clicked, this, [this] {
        if (const std::optional<COLORREF> chosen = PickPageColour(this, kColorNotSet))
            InsertColour(*chosen);
    });
    // tabBarClicked comes from the user's clicks, not from setCurrentIndex, so rebuildTabs does
    // not set off a tab change. A click beside the tabs gives -1.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0 || index == m_logic.currentTab)
            return;
        ReadValues();
        ConditionSheetItems sheetItems = items();
        if (!m_logic.ChangeTab(index, sheetItems,
                               [this](const QString &text) { return checkText(text, true); }))
            return;
        store(sheetItems);
        m_tabs->setCurrentIndex(m_logic.currentTab);
        // The panel exists by now, as OnSetActive creates it before it adds the first tab.
        m_panel->SetTarget(Values().engine, m_logic.panelKind());
        m_panel->RefreshPanel();
        ShowValues();
    });
}

// Hands out a copy, so a refused tab change or leave does not reach the sheet values; store puts
// back just the two macros, the fields the logic may change.
ConditionSheetItems CLineTagPropPage::items() const
{
    const EditSheetValues &v = Values();
    return ConditionSheetItems{m_printType, v.condition, v.loadMacro, v.accumulationTags,
                               v.dataSetMethod};
}

void CLineTagPropPage::store(const ConditionSheetItems &sheetItems)
{
    Values().condition = sheetItems.displayMacro;
    Values().loadMacro = sheetItems.loadMacro;
}

void CLineTagPropPage::Seed(CDrawObj *object)
{
    m_printType = object ? object->m_nPrintType : -1;
    QString display;
    QString load;
    macrosOf(object, &display, &load);
    // The launcher may have seeded the macros already; the object's own fill in.
    if (Values().condition.isEmpty())
        Values().condition = display;
    if (Values().loadMacro.isEmpty())
        Values().loadMacro = load;
}

void CLineTagPropPage::SeedUnchanged()
{
    // Several objects of one kind name the kind; the mixed sheet none.
    const CDrawObj *first = Values().object;
    m_printType = Values().mixed || !first ? -1 : first->m_nPrintType;
    Values().condition.clear();
    Values().loadMacro.clear();
    m_logic.cleared = false;
}

void CLineTagPropPage::rebuildTabs()
{
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString &name : m_logic.tabs())
        m_tabs->addTab(name);
    m_tabs->setCurrentIndex(m_logic.currentTab);
}

void CLineTagPropPage::ShowValues()
{
    // Blocked so that filling the box by program does not set the logic's edited flag.
    const QSignalBlocker block(m_edit);
    m_edit->setPlainText(m_logic.text);
    m_marker->setText(m_logic.loadMarker());
}

// Takes the text without judging it and so cannot fail; the macro check waits for ChangeTab or
// Leave.
bool CLineTagPropPage::ReadValues()
{
    m_logic.text = m_edit->toPlainText().left(ConditionPageLogic::kMaxTextLength);
    return true;
}

void CLineTagPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    const ConditionSheetItems sheetItems = items();
    // Done once, at the first visit, so the chosen tab is kept when the user comes back, unless
    // Activate drops it; Activate then reloads that tab's text from the sheet.
    if (!m_setUp) {
        m_logic.Setup(sheetItems);
        m_setUp = true;
        // The panel's insertions land at the caret, as a paste does.
        m_panel = new CMacroSelectDlg(this, [this](const QString &text) {
            m_edit->insertPlainText(text);
            m_edit->setFocus();
        });
    }
    m_logic.Activate(sheetItems);
    rebuildTabs();
    const QString example = ConditionPageLogic::ExampleText(m_printType);
    m_example->setText(example);
    m_example->setVisible(!example.isEmpty());
    m_note->setVisible(ConditionPageLogic::ShowsEditingNote(m_printType));
    ShowValues();
    m_panel->SetTarget(Values().engine, m_logic.panelKind());
    m_panel->RefreshPanel();
    // Placed once the sheet stands where it will be shown.
    QTimer::singleShot(1, this, [this] { placePanel(); });
}

QPoint MacroPanelPlace(const QWidget *sheet, const QWidget *panel)
{
    QPoint at = ConditionPageLogic::PanelPosition(sheet->frameGeometry(), panel->frameSize());
    if (const QScreen *screen = sheet->screen()) {
        const QRect area = screen->availableGeometry();
        // The upper bound is raised to the left edge when the panel is wider than the screen,
        // since std::clamp needs its bounds in order. On a screen starting at x 1920, a sheet at
        // 2000 and a 300 px panel give 1690, which becomes 1920.
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() - panel->width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() - panel->height())));
    }
    return at;
}

void CLineTagPropPage::placePanel()
{
    // The timer may fire after the user has already left the page, and a panel shown then would
    // stand open beside another page.
    if (!m_panel || !isVisible())
        return;
    m_panel->adjustSize();
    m_panel->move(MacroPanelPlace(window(), m_panel));
    m_panel->show();
    m_panel->raise();
}

bool CLineTagPropPage::OnKillActive()
{
    ReadValues();
    ConditionSheetItems sheetItems = items();
    const auto ask = [this](const QString &title, const QString &text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    const auto check = [this](const QString &text) { return checkText(text, true); };
    // A refusal leaves the stored macros alone and keeps the panel open.
    if (!m_logic.Leave(sheetItems, ask, check))
        return false;
    store(sheetItems);
    // Fills the box again because Leave may have trimmed the text.
    ShowValues();
    if (m_panel)
        m_panel->hide();
    // The edited macro's next error is worth reporting again.
    if (CShowCtrl *engine = Values().engine)
        engine->ClearMacroErrorReported();
    return true;
}

bool CLineTagPropPage::EvaluateText()
{
    ReadValues();
    return checkText(m_logic.text, false);
}

// The digits also replace the clipboard's content. Inserting them replaces a selection in the box
// and passes through the 1000-character limit like typing.
void CLineTagPropPage::InsertColour(COLORREF colour)
{
    const QString text = ConditionPageLogic::ColorText(colour);
    QApplication::clipboard()->setText(text);
    m_edit->insertPlainText(text);
}

bool CLineTagPropPage::checkText(const QString &text, bool quiet)
{
    CShowCtrl *engine = Values().engine;
    CMacroChecker checker;
    checker.setMessageHandler([this](const QString &report) {
        QMessageBox::information(this, QString(), report);
    });
    return checker.CheckMacroText(engine, text, quiet ? 1 : 0) == 1;
}

void CLineTagPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    const EditSheetValues &v = Values();
    // An empty condition goes to a mixed selection only after "クリア"; without that test an
    // untouched page would send an empty condition for the whole selection.
    if (v.mixed) {
        if (!v.condition.isEmpty() || m_logic.cleared)
            ApplyConditionToSelection(*engine, v.condition);
        return;
    }
    if (!v.multiSelection) {
        if (m_printType == kPrintLine || m_printType == kPrintPolyLine) {
            ApplyTagToSelection(*engine, v.condition);
        } else if (!setConditionOf(*engine, v.object, v.condition, &v.loadMacro)) {
            SubmitText(*engine, PropertyId::MacroOrCondition, v.condition);
        }
        return;
    }
    // Several objects of one kind: only a changed text is written, and a
    // text field keeps its own load-time macro.
    if (!m_logic.changed)
        return;
    const std::vector<CDrawObj *> selection = engine->Editor().Selection();
    bool requestSent = false;
    for (CDrawObj *object : selection) {
        // setConditionOf stands first so that it is tried for each object, even after the request
        // is sent. The request names no object, so once is enough: three selected lines lead to
        // one SubmitText.
        if (!setConditionOf(*engine, object, v.condition, nullptr) && !requestSent) {
            SubmitText(*engine, PropertyId::MacroOrCondition, v.condition);
            requestSent = true;
        }
    }
}

CPropPage *MakeLineTagPropPage(CEditPropSheet &sheet)
{
    return new CLineTagPropPage(sheet);
}
