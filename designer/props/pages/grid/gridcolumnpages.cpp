// "タイトル欄　列設定" and "明細欄　列の設定" of the grid sheet.

#include "designer/props/pages/grid/gridcolumnpages.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/gridlaunchers.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gridpages {

using tablepages::ColumnPageSpec;

namespace {

// The table's controls, but for the column count, the title list without
// lengths and widths, and the detail list.
ColumnPageSpec titleSpec()
{
    // The table's title spec is the starting point, and what the grid lacks is then cleared with
    // null, so a later change to TitleColumnSpec reaches this page too, except in the fields set
    // here.
    ColumnPageSpec s = tablepages::TitleColumnSpec();
    s.count = "1039";
    s.countLabel = u"列の総数";
    s.insert = s.append = s.remove = nullptr;
    s.headers = {u"表示文字", u"表示位置", u"高さ位置"};
    s.length = s.allLengths = s.lineWidth = nullptr;
    return s;
}

// Insert, append and remove stay as the table's detail spec has them, whereas titleSpec clears
// them: on these two pages only the detail page can offer to change the number of columns.
ColumnPageSpec detailSpec()
{
    ColumnPageSpec s = tablepages::DetailColumnSpec();
    s.count = "1039";
    s.list = "1075";
    s.lineWidthLabel = u"縦線太さ　(右側)\n単位 0.1ﾐﾘ";
    return s;
}

} // namespace

// ---------------------------------------------------------------- title

CGridTytlPropPage::CGridTytlPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 307, QStringLiteral("タイトル欄　列設定"), 29, titleSpec(), m_logic),
      m_logic(sheet.Columns().grid)
{
    // The base class is constructed before m_logic although it is handed m_logic, so the
    // ColumnListPage constructor must not call into the logic.
    TopArea()->addWidget(new QLabel(QStringLiteral("タイトル表示テキスト"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("1451"));
    m_text->setMaxLength(GridTitleColumnLogic::kTextLimit);
    m_text->setFont(sheet.EditFont());
    TopArea()->addWidget(m_text);
    m_hint = new QLabel(QStringLiteral("テキストに￥ｎを入れるとそこの位置から改行します。"), this);
    m_hint->setObjectName(QStringLiteral("1452"));
    TopArea()->addWidget(m_hint);
    OwnArea()->addStretch(1);
    // textEdited fires for typing only, not for setText, so loadOwn can fill the field without
    // storing the text back. The list is refreshed because it shows the title text as well.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.StoreText(text);
        RefreshList();
    });
}

// The hint is asked for again at each activation, so it follows changes made while another page
// was in front.
void CGridTytlPropPage::OnSetActive()
{
    ColumnListPage::OnSetActive();
    m_hint->setVisible(m_logic.HintShown());
}

// Without a chosen column the field is emptied and disabled, so StoreText is not reached while
// there is no column to take the text.
void CGridTytlPropPage::loadOwn(bool chosen)
{
    m_text->setText(chosen ? m_logic.Text() : QString());
    m_text->setEnabled(chosen);
}

// ---------------------------------------------------------------- detail

CGridColmPropPage::CGridColmPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 199, QStringLiteral("明細欄　列の設定"), 30, detailSpec(), m_logic),
      m_logic(sheet.Columns().grid)
{
    QVBoxLayout *own = OwnArea();
    m_reference = new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), this);
    m_reference->setObjectName(QStringLiteral("1158"));
    own->addWidget(m_reference);
    // These captions replace the table page's wording; the controls themselves are the shared
    // ones.
    tablepages::DetailExtrasCaptions captions;
    captions.writing = u"文字表示";
    captions.lineBreak = u"禁則処理 有り";
    captions.offset = u"表示開始オフセット";
    captions.x = u"ｘ軸";
    captions.y = u"Y軸";
    captions.unit = u"0.1 mm";
    // The controls work on this page's logic and get LoadSelected as a callback, by which they can
    // have the page show the chosen column afresh.
    m_extras = std::make_unique<tablepages::DetailExtrasControls>(
        this, own, m_logic, sheet.EditFont(), captions, [this] { LoadSelected(); });
    own->addWidget(new QLabel(QStringLiteral("固定文字設定(１列目に↓で設定した文字を表示)"), this));
    m_fixed = new QPlainTextEdit(this);
    m_fixed->setObjectName(QStringLiteral("1124"));
    m_fixed->setFont(sheet.EditFont());
    own->addWidget(m_fixed, 1);
    connect(m_reference, &QPushButton::clicked, this, [this] { Sheet().ShowColumnReference(1); });
}

// The fixed text is loaded here and not in loadOwn, because it is one text for the page and not
// one per column. Choosing another column therefore leaves typed lines alone.
void CGridColmPropPage::OnSetActive()
{
    ColumnListPage::OnSetActive();
    m_fixed->setPlainText(m_logic.FixedText());
}

void CGridColmPropPage::loadOwn(bool chosen)
{
    m_extras->Load(chosen);
}

bool CGridColmPropPage::OnKillActive()
{
    // No signal carries the fixed text into the logic, so it is handed over here. An empty answer
    // lets the page go; otherwise the answer is the message to show, and the page stays in front.
    const QString refusal = m_logic.Leave(m_fixed->toPlainText());
    if (refusal.isEmpty())
        return true;
    ShowPageMessage(this, refusal);
    m_lineWidth->setFocus();
    return false;
}

// Writes the shared column copy into the grid. The bindings are renumbered first, by the log, and
// only then are the new columns set. With several objects selected nothing is written, since the
// copy describes the columns of one grid.
void CGridColmPropPage::Apply()
{
    auto *grid = dynamic_cast<CGridObj *>(Values().object);
    CShowCtrl *engine = Values().engine;
    if (!grid || !engine || Values().multiSelection)
        return;
    const GridColumnCopy &copy = Sheet().Columns().grid.columns;
    // The sheet's step (opened here when no page wrote before).
    UndoStep step(grid->m_undo.History());
    // The form's bindings of the grid's cells follow the inserts and deletes
    // in the order they were made (under the tag the general page left).
    for (const tabledesign::ColumnLogEntry &entry : copy.columnLog) {
        // Operation 1 is a delete; any other value counts as an insert of one column. Replaying in
        // order matters: with columns A B C, deleting 1 and then inserting at 2 gives another
        // layout than the reverse.
        if (entry.operation == 1)
            engine->Editor().RenumberGridBindingsForDelete(grid->d.Tag, entry.column);
        else
            engine->Editor().RenumberGridBindingsForInsert(grid->d.Tag, entry.column, 1);
    }
    // The target state is built from the copy and the grid's present data before anything in the
    // grid changes. The lambda turns a font reference into the engine's index for it.
    const GRIDDEFAULT wanted = WantedGridColumns(copy, grid->d, [engine](const FontRef &font) {
        return engine->FindFontIndex(font.get());
    });
    grid->ApplyColumnCopy(wanted);
    // The fixed texts travel in the same structure but are set by a call of their own, so both
    // calls are needed.
    grid->ApplyStatic(wanted.Static);
    // Columns inserted or deleted: the test data no longer fits.
    if (copy.columnsChanged)
        DeleteTestDataFile(engine->m_doc.header.m_strFormPath);
}

CPropPage *MakeGridTytlPage(CEditPropSheet &sheet)
{
    return new CGridTytlPropPage(sheet);
}

CPropPage *MakeGridColmPage(CEditPropSheet &sheet)
{
    return new CGridColmPropPage(sheet);
}

} // namespace gridpages
