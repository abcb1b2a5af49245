#pragma once
// The grid sheet's column pages: "タイトル欄　列設定" (307) and "明細欄　列の設定"
// (199), thin widgets over gridcolumnlogic.h on the shared ColumnListPage.

#include "designer/props/pages/grid/gridcolumnlogic.h"
#include "designer/props/pages/table/columnpage.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gridpages {

class CGridTytlPropPage : public tablepages::ColumnListPage {
public:
    explicit CGridTytlPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    GridTitleColumnLogic &Logic() { return m_logic; }

protected:
    void loadOwn(bool columnChosen) override;

private:
    GridTitleColumnLogic m_logic;
    QLineEdit *m_text = nullptr;
    QLabel *m_hint = nullptr;
};

class CGridColmPropPage : public tablepages::ColumnListPage {
public:
    explicit CGridColmPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    // OK: the column copy back into the grid (both column pages and the
    // shared column pages edit it), after the form's bindings followed its
    // inserts and deletes; one step with the sheet's other changes.
    void Apply() override;
    GridDetailColumnLogic &Logic() { return m_logic; }
    QPlainTextEdit *FixedTexts() const { return m_fixed; }

protected:
    void loadOwn(bool columnChosen) override;

private:
    GridDetailColumnLogic m_logic;
    std::unique_ptr<tablepages::DetailExtrasControls> m_extras;
    QPushButton *m_reference = nullptr;
    QPlainTextEdit *m_fixed = nullptr;
};

} // namespace gridpages
