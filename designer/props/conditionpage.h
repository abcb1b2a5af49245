#pragma once
// The display-condition page ("表示条件式"): the macro text of an object (its
// display condition, for a text field also its load-time macro), the macro
// panel's context, the example block, and the checks made before the user
// may leave the page or change the tab.

#include "designer/props/proppage.h"
#include "platform/wintypes.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The macro items of the sheet that the condition page reads and writes.
struct ConditionSheetItems {
    int printType = -1;         // the edited object's print type; -1 several objects
    QString displayMacro;       // the display-time macro (display condition)
    QString loadMacro;          // the load-time macro (text fields)
    QString accumulationTags;   // a text field's accumulation tags
    int dataSetMethod = -1;     // 1: the data changes at every page break
};

enum : int { kPageCodeCondition = 11 };

class ConditionPageLogic {
public:
    static constexpr int kMaxTextLength = 1000;

    // The question asked before a changed condition of a text field with
    // accumulation tags is kept; any answer but Yes stays on the page.
    using AskYesNo = std::function<bool(const QString &title, const QString &text)>;
    // The macro checker, quiet: true when the text is free of errors (an
    // error report is shown by the checker itself).
    using CheckText = std::function<bool(const QString &text)>;

    QString text;         // the edit box
    int currentTab = 0;   // 0 display-time, 1 load-time
    bool cleared = false;  // "クリア" was used
    bool changed = false;  // the text left differs from the sheet's display-time macro
    bool edited = false;

    // Tabs at set-up: "表示時マクロ", and "読込時マクロ" for a text field.
    void Setup(const ConditionSheetItems &sheet);
    // Drops the load-time tab of a text field whose data changes at every
    // page break, and loads the text of the current tab.
    void Activate(const ConditionSheetItems &sheet);

    const QStringList &tabs() const { return m_tabs; }
    int panelKind() const { return m_baseKind + (currentTab == 1 ? 1 : 0); }
    // "*" beside the label when the object has a load-time macro.
    const QString &loadMarker() const { return m_loadMarker; }

    // The macro panel's context value for a print type (-1: several objects).
    static int PanelKindFor(int printType);
    // The example block shown below the edit box; empty keeps the dialog's own.
    static QString ExampleText(int printType);
    // The note that the designer always shows the object, for the kinds that have it.
    static bool ShowsEditingNote(int printType);
    static QString EditingNote();

    // Edits.
    void SetText(const QString &value);
    void Clear();
    // "色設定": the colour as six lower-case hex digits, red first.
    static QString ColorText(COLORREF colour);

    // Tab change: a text that fails the check keeps the tab; otherwise it
    // goes into the item of the tab left and the new tab's text is loaded.
    bool ChangeTab(int tab, ConditionSheetItems &sheet, const CheckText &check);
    // Leaving the page: false keeps the page. An empty text is never checked.
    bool Leave(ConditionSheetItems &sheet, const AskYesNo &ask, const CheckText &check);

    // Where the macro panel stands: its right edge 10 px left of the sheet,
    // its top 50 px above the sheet's top, never at a negative coordinate.
    static QPoint PanelPosition(const QRect &sheet, const QSize &panel);

private:
    QStringList m_tabs;
    int m_baseKind = 10;
    QString m_loadMarker;
};

// ---------------------------------------------------------------- widget

class CMacroSelectDlg;
class QLabel;

// Where a macro panel goes beside a sheet (ConditionPageLogic::PanelPosition),
// kept on the sheet's screen.
QPoint MacroPanelPlace(const QWidget *sheet, const QWidget *panel);
class QPlainTextEdit;
class QTabBar;

// "表示条件式" (dialog 146). After OK it writes the macro of the edited kind:
// the tag request of a line or free line, the condition of an image, barcode
// or stamp, the display macro of a static text, both macros of a text field;
// for several objects only when the text changed, and in the mixed sheet
// when it is not empty or "クリア" was used.
class CLineTagPropPage : public CPropPage {
public:
    explicit CLineTagPropPage(CEditPropSheet &sheet);

    ConditionPageLogic &Logic() { return m_logic; }
    QPlainTextEdit *Editor() const { return m_edit; }
    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    void Apply() override;

    // "項目評価", "色設定" with a chosen colour.
    bool EvaluateText();
    void InsertColour(COLORREF colour);
    // The macro panel beside the sheet while the page is active.
    CMacroSelectDlg *MacroPanel() const { return m_panel; }

private:
    ConditionSheetItems items() const;
    void store(const ConditionSheetItems &items);
    bool checkText(const QString &text, bool quiet);
    void rebuildTabs();
    void placePanel();

    ConditionPageLogic m_logic;
    int m_printType = -1;
    bool m_setUp = false;
    QTabBar *m_tabs = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_marker = nullptr;
    QLabel *m_example = nullptr;
    QLabel *m_note = nullptr;
    CMacroSelectDlg *m_panel = nullptr;
};

CPropPage *MakeLineTagPropPage(CEditPropSheet &sheet);
