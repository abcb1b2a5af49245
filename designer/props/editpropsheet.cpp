/*
 * Drives a modal dialog in which a list at the left picks one of several stacked property pages.
 * Page changes go through the list's current row: SetActivePage moves the row, onRowChanged asks
 * the shown page for leave through OnKillActive, and showPage then fills and activates the new
 * page. m_current is the index of the shown page, and m_switching mutes the list's handlers while
 * code puts the row back. OK makes the same leave check before it accepts. Pages are added before
 * Run, which opens the first one when none is active yet.
 */
#include "designer/props/editpropsheet.h"

#include "ui/table/columnreference.h"
#include "designer/props/proppage.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// An empty hook means that Run uses the real modal loop. Being a local static, it is built on
// first use.
CEditPropSheet::RunHook &runHook()
{
    static CEditPropSheet::RunHook hook;
    return hook;
}

const QString kPageFace = QStringLiteral("ＭＳ Ｐゴシック");

} // namespace

CEditPropSheet::CEditPropSheet(QWidget *parent, CShowCtrl *engine)
    : QDialog(parent), m_columns(std::make_unique<SheetColumnCopy>())
{
    m_values.engine = engine;
    setWindowTitle(QString());
    m_list = new QListWidget(this);
    m_list->setFixedWidth(kPageListWidth);
    m_stack = new QStackedWidget(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addWidget(m_stack, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addWidget(m_buttons);
    // OK goes through PressOk so that the active page can refuse; Cancel goes straight to reject
    // and asks no page.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { PressOk(); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { onRowChanged(row); });
    // A click on a page that the shown page refuses to give way to selects
    // the clicked row after the refusal: the list goes back to the shown page.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { keepShownPageSelected(); });
}

// Defined here because the header only forward-declares SheetColumnCopy, and unique_ptr needs the
// full type to delete it.
CEditPropSheet::~CEditPropSheet() = default;

QFont CEditPropSheet::PageFont()
{
    QFont font(kPageFace);
    font.setPointSize(9);
    return font;
}

// The font is kept in the optional, which is not reset afterwards, so the returned reference stays
// good for the life of the sheet.
const QFont &CEditPropSheet::CreateEditFont()
{
    if (!m_editFont) {
        QFont font(kPageFace);
        font.setPointSize(11);
        font.setWeight(QFont::Normal);
        m_editFont = font;
    }
    return *m_editFont;
}

// A page's place in m_pages must equal its row in the list, because onRowChanged uses the row as
// the page index. Adding the page to the stack makes the stack its parent, which deletes it.
void CEditPropSheet::AddPage(CPropPage *page)
{
    page->setFont(PageFont());
    m_pages.push_back(page);
    m_stack->addWidget(page);
    m_list->addItem(page->Caption());
}

// Null for an index out of range. ActivePage relies on this while m_current is still -1.
CPropPage *CEditPropSheet::PageAt(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

CPropPage *CEditPropSheet::Page(int dialogId) const
{
    for (CPropPage *page : m_pages) {
        if (page->DialogId() == dialogId)
            return page;
    }
    return nullptr;
}

CPropPage *CEditPropSheet::ActivePage() const
{
    return PageAt(m_current);
}

// Codes of 0 or less are turned down before the search, so a remembered code of -1 selects
// nothing. A page that is found can still give false when the shown page refuses to leave.
bool CEditPropSheet::SetActivePageByCode(int code)
{
    if (code <= 0)
        return false;
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (m_pages[size_t(i)]->PageCode() == code)
            return SetActivePage(i);
    }
    return false;
}

// setCurrentRow calls onRowChanged before it returns, so m_current already tells the outcome. If
// page 0 refuses a move to page 2, the row is back at 0, m_current is still 0 and the answer is
// false.
bool CEditPropSheet::SetActivePage(int index)
{
    if (!PageAt(index))
        return false;
    m_list->setCurrentRow(index);
    return m_current == index;
}

// ShowValues runs only on the first visit, so returning to a page does not overwrite what was
// entered there; OnSetActive runs on every visit. m_current is set first, so ActivePage already
// names the new page during both calls.
void CEditPropSheet::showPage(int index)
{
    CPropPage *page = PageAt(index);
    if (!page)
        return;
    m_current = index;
    if (!page->WasShown()) {
        page->ShowValues();
        page->MarkShown();
    }
    m_stack->setCurrentWidget(page);
    page->OnSetActive();
}

void CEditPropSheet::onRowChanged(int row)
{
    if (m_switching || row == m_current)
        return;
    // Leaving a page runs its check; a refused page stays active.
    if (CPropPage *old = ActivePage(); old && !old->OnKillActive()) {
        // Putting the row back raises the list's signals again; the flag keeps both handlers out
        // while that happens.
        m_switching = true;
        m_list->setCurrentRow(m_current);
        m_switching = false;
        return;
    }
    showPage(row);
}

// Restores the highlight alone, without asking any page. Before the first page is shown m_current
// is -1, the item is null and nothing is done.
void CEditPropSheet::keepShownPageSelected()
{
    // Only while the list's current row is the shown page's: a row the list
    // is moving to (a key, a click) is still on its way to onRowChanged.
    QListWidgetItem *shown = m_list->item(m_current);
    if (m_switching || !shown || m_list->currentRow() != m_current)
        return;
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.size() == 1 && selected.front() == shown)
        return;
    m_switching = true;
    m_list->setCurrentRow(m_current, QItemSelectionModel::ClearAndSelect);
    m_switching = false;
}

// A hook that calls neither PressOk nor reject leaves the dialog's result at rejected, so Run
// returns 0.
int CEditPropSheet::Run()
{
    if (m_current < 0 && !m_pages.empty())
        SetActivePage(0);
    if (runHook()) {
        runHook()(*this);
        return result() == QDialog::Accepted ? 1 : 0;
    }
    return exec() == QDialog::Accepted ? 1 : 0;
}

void CEditPropSheet::SetRunHookForTests(RunHook hook)
{
    runHook() = std::move(hook);
}

// False means the active page refused, and the sheet stays open on it.
bool CEditPropSheet::PressOk()
{
    if (CPropPage *page = ActivePage(); page && !page->OnKillActive())
        return false;
    accept();
    return true;
}

void CEditPropSheet::PropagateColumnWidth(int column, int oldWidth, int newWidth)
{
    m_columns->PropagateColumnWidth(column, oldWidth, newWidth);
}

void CEditPropSheet::SetCrossTablePageData(CShowCtrl &engine, int index)
{
    m_columns->cross = CrossPageDataOf(engine, index);
}

// A grid source needs the edited object to be a grid; the form source needs a main table or the
// first cross table. When the main table is not a CTblPrtObj, the last branch below supplies
// columns without titles.
void CEditPropSheet::ShowColumnReference(int fromGrid)
{
    CShowCtrl *engine = m_values.engine;
    auto *grid = fromGrid ? dynamic_cast<CGridObj *>(m_values.object) : nullptr;
    auto *table = engine ? dynamic_cast<CTblPrtObj *>(engine->m_doc.m_pTable) : nullptr;
    if (fromGrid ? !grid
                 : (!engine || (!engine->m_doc.m_pTable && !engine->m_doc.m_pCrossTables[0])))
        return;
    // Made once; later it is only shown again.
    if (m_reference) {
        m_reference->show();
        return;
    }
    m_reference = new CTableColmAsign(this);
    if (grid) {
        QStringList titles;
        std::vector<int> widths;
        // Stops at the shorter of the column count and the title list, so no title is read past
        // its end.
        for (int i = 0; i < grid->d.colmCnt && i < int(grid->d.titles.size()); ++i) {
            titles << grid->d.titles[size_t(i)];
            widths.push_back(grid->d.len[size_t(i)]);
        }
        m_reference->SetColumnsFromList(int(titles.size()), widths, titles);
    } else if (table) {
        const TBLSETTING &s = table->s;
        QStringList titles;
        for (const QString &title : s.titleTexts)
            titles << title;
        m_reference->SetColumns(s.colmCnt, s.TytlcolmCnt,
                                std::vector<int>(s.len.begin(), s.len.end()),
                                std::vector<int>(s.tytllen.begin(), s.tytllen.end()), titles);
    } else {
        // No table of its own: numbered columns as the working copy counts them.
        m_reference->SetColumnsFromData(QStringList(m_columns->detailCount, QString()));
    }
    m_reference->ShowBeside(this);
}
