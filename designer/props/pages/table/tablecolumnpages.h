/*
 * Lets the user edit the title, detail and summary columns of a table, with one page for each
 * area. Each page holds its logic object by value, and that object works on the sheet's shared
 * working copy, so the pages see each other's changes when they are activated. OnSetActive brings
 * the widgets up to date, loadOwn fills the fields that belong to the chosen column, and
 * OnKillActive returns false to keep the user on the page.
 */
#pragma once
// The table sheet's column pages: "タイトル欄　列設定" (310),
// "明細欄　列設定" (196) and "集計欄　列設定" (313), thin widgets over the
// logic of tablecolumnlogic.h on the shared ColumnListPage.

#include "designer/props/pages/table/columnpage.h"
#include "designer/props/pages/table/tablecolumnlogic.h"

#include <QRadioButton>

#include <array>
#include <memory>

class CMacroSelectDlg;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace tablepages {

class CTableTytlPropPage : public ColumnListPage {
public:
    explicit CTableTytlPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TitleColumnLogic &Logic() { return m_logic; }

protected:
    void loadOwn(bool columnChosen) override;

private:
    // The base class is constructed before this member although it is handed a reference to it, so
    // the base constructor may keep the reference but must not call through it. The same holds for
    // the other pages.
    TitleColumnLogic m_logic;
    QLineEdit *m_text = nullptr;
    QLabel *m_hint = nullptr;
};

// Values reach the copy in two ways here: column values are stored as they are edited, while the
// table-wide ones wait in the logic's Fields until the page is left.
class CTableColmPropPage : public ColumnListPage {
public:
    explicit CTableColmPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    DetailColumnLogic &Logic() { return m_logic; }

protected:
    void loadOwn(bool columnChosen) override;

private:
    void showTableFields();
    void readTableFields();

    DetailColumnLogic m_logic;
    // Declared after m_logic and so destroyed before it, which keeps the logic alive as long as
    // the controls that were given it.
    std::unique_ptr<DetailExtrasControls> m_extras;
    StepSpin *m_splitColumn = nullptr, *m_splitValue = nullptr;
    QCheckBox *m_hide = nullptr;
    QWidget *m_carryGroup = nullptr;
    QCheckBox *m_carry = nullptr;
    QLineEdit *m_caption = nullptr, *m_titleColumn = nullptr;
    QPushButton *m_reference = nullptr;
};

// The last summary column can be deleted, so this page has to work with no column at all.
class CTableBtmColmPropPage : public ColumnListPage {
public:
    explicit CTableBtmColmPropPage(CEditPropSheet &sheet);
    ~CTableBtmColmPropPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    SummaryColumnLogic &Logic() { return m_logic; }
    CMacroSelectDlg *MacroPanel() const { return m_panel; }
    QPlainTextEdit *MacroEdit() const { return m_macro; }
    // Where the panel goes beside the sheet, on the screen.
    QPoint PanelPlace() const;
    // "項目評価": true when the checker found nothing.
    bool EvaluateMacro();

protected:
    void loadOwn(bool columnChosen) override;
    // Append depends on the total levels as well as on the columns, so the logic's own answer
    // replaces the one of the base class.
    bool appendEnabled() const override { return m_logic.AppendEnabled(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAccumulation(bool columnChosen);
    void placePanel();

    SummaryColumnLogic m_logic;
    QLineEdit *m_text = nullptr;
    std::array<QRadioButton *, 3> m_display{};
    std::array<QRadioButton *, 3> m_kinds{};
    QPlainTextEdit *m_macro = nullptr;
    QPushButton *m_evaluate = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_format = nullptr;
    std::array<QRadioButton *, 4> m_rounding{};
    StepSpin *m_digits = nullptr;
    CMacroSelectDlg *m_panel = nullptr;
};

} // namespace tablepages
