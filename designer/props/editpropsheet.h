#pragma once
// CEditPropSheet: the modal sheet that edits the settings of the selected
// objects. Page names in a list at the left (150 pixels), the pages beside
// it, OK and Cancel (no Apply). Every page is laid out in "ＭＳ Ｐゴシック"
// 9 pt; edit boxes that ask for it get the sheet's 11 pt edit font. The
// launcher fills the values and the pages, runs the sheet and applies it.

#include "designer/props/sheetdata.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CPropPage;
class CTableColmAsign;  // ui/table/columnreference.h
struct SheetColumnCopy;
class QDialogButtonBox;
class QListWidget;
class QStackedWidget;

class CEditPropSheet : public QDialog {
public:
    static constexpr int kPageListWidth = 150;

    CEditPropSheet(QWidget *parent, CShowCtrl *engine);
    ~CEditPropSheet() override;

    EditSheetValues &Values() { return m_values; }
    const EditSheetValues &Values() const { return m_values; }

    // Adds a page at the end of the list (the sheet owns it) and gives it
    // the sheet's page font.
    void AddPage(CPropPage *page);
    int PageCount() const { return int(m_pages.size()); }
    CPropPage *PageAt(int index) const;
    // The page of a dialog id, or null when the sheet has none.
    CPropPage *Page(int dialogId) const;
    CPropPage *ActivePage() const;
    // Makes the page that stores this code the active one; false when none.
    bool SetActivePageByCode(int code);
    bool SetActivePage(int index);
    // The page code of the page active last (-1 when none was activated).
    int GetLastPageCode() const { return m_values.lastPageCode; }

    // The page font every page is laid out in: "ＭＳ Ｐゴシック" 9 points.
    static QFont PageFont();
    // The 11-point edit font, made on first use.
    const QFont &CreateEditFont();
    const QFont &EditFont() { return CreateEditFont(); }

    // The column working copy of tables, grids and cross tables.
    SheetColumnCopy &Columns() { return *m_columns; }
    // A detail column's width changed: title-row and summary columns follow.
    void PropagateColumnWidth(int column, int oldWidth, int newWidth);
    // The cross-table block from cross table `index` (0 main, 1 sub).
    void SetCrossTablePageData(CShowCtrl &engine, int index);
    // Shows the column reference window beside the sheet: from the edited
    // grid's columns (fromGrid 1), else from the form's table, else from
    // the loaded data's header. Nothing without a source.
    void ShowColumnReference(int fromGrid);
    CTableColmAsign *ColumnReference() const { return m_reference; }

    // Runs the sheet modally; 1 when closed with OK. Tests replace the modal
    // loop with a hook that works the pages and then calls PressOk or reject.
    int Run();
    using RunHook = std::function<void(CEditPropSheet &)>;
    static void SetRunHookForTests(RunHook hook);
    // OK: leaves the active page (its check may refuse) and accepts.
    bool PressOk();

private:
    void showPage(int index);
    // The list's selection back on the page shown (after a refused change).
    void keepShownPageSelected();
    void onRowChanged(int row);

    EditSheetValues m_values;
    std::vector<CPropPage *> m_pages;  // children of the stack
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    std::optional<QFont> m_editFont;
    std::unique_ptr<SheetColumnCopy> m_columns;
    CTableColmAsign *m_reference = nullptr;  // a child of the sheet once shown
    int m_current = -1;
    bool m_switching = false;
};
