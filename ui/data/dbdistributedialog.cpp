/*
 * Puts widgets around two logic objects: one matches form references with database fields, the
 * other edits a list of data object tags. A handler passes the user's action to the logic and then
 * redraws from it, so the logic holds the state and the widgets just show it. For the mapping
 * dialog the order is SetData, then Open on the first show, then edits and drops, then accept,
 * which copies the two number edits back. The data object dialog starts with SetObjects and stays
 * open while OnOK returns a message.
 */
#include "ui/data/dbdistributedialog.h"

#include "ui/data/dialogbuttons.h"
#include "ui/table/columnreference.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace mapping;

// ---------------------------------------------------------------- CDbDistribute

CDbDistribute::CDbDistribute(QWidget *parent) : QDialog(parent), m_asker(this)
{
    setWindowTitle(QStringLiteral("DBとの繋ぎ設定"));
    m_refList = new MappingListView(m_logic.TagList(), this);
    m_fieldList = new MappingListView(m_logic.FieldList(), this);
    m_refList->setObjectName(QStringLiteral("list1110"));
    m_fieldList->setObjectName(QStringLiteral("list1114"));
    // Drags from either list end in the reference list, and it alone is set to accept drops. The
    // field list is a source and never changes its order.
    m_refList->dropTarget = m_refList;
    m_fieldList->dropTarget = m_refList;
    m_refList->setAcceptDrops(true);
    m_refList->viewport()->setAcceptDrops(true);
    m_refList->setMinimumSize(360, 420);
    m_fieldList->setMinimumSize(300, 420);
    m_refList->SetColumns({QStringLiteral("タグ名"), QStringLiteral("設定ﾌｨｰﾙﾄﾞ")},
                          {Qt::AlignLeft, Qt::AlignLeft}, {500, 500},
                          {QColor(Qt::white), LightYellow()}, LightGrey());
    m_fieldList->SetColumns({QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ ﾌｨｰﾙﾄﾞ"), QStringLiteral("№"),
                             QStringLiteral("済")},
                            {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}, {778, 111, 111},
                            {LightYellow(), LightGrey(), LightGrey()}, LightGrey());
    // The result of EndLabelEdit is not needed here: the redraw shows whatever the logic kept. A
    // refused text gives way to the old one, and a typed grid tag may have changed many rows.
    m_refList->EnableLabelEdit([this](int row, const QString &text) {
        m_logic.EndLabelEdit(row, text, false, m_asker);
        showLists();
    });
    m_refList->onDropped = [this](MappingListView *source, const std::vector<int> &rows,
                                  int dropRow, bool, bool) {
        // The source list decides the meaning of a drop. Rows from the field list are assigned
        // downwards from the drop row, while rows of the reference list itself move their set
        // fields to another place.
        if (source == m_fieldList)
            m_logic.DropFields(rows, dropRow);
        else
            m_logic.MoveFields(rows, dropRow, m_asker);
        showLists();
    };

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("ﾌｨｰﾙﾄﾞをﾌｫｰﾑのタグにｾｯﾄしてください"), this));
    left->addWidget(m_refList);
    lists->addLayout(left, 1);
    lists->addWidget(m_fieldList, 1);

    auto *side = new QVBoxLayout;
    m_initial = new QPushButton(QStringLiteral("初期仮設定"), this);
    m_titlesButton = new QPushButton(QStringLiteral("ﾃｰﾌﾞﾙﾀｲﾄﾙ参照"), this);
    side->addWidget(m_initial);
    side->addWidget(m_titlesButton);
    auto *breakGroup = new QGroupBox(QStringLiteral("ﾌﾞﾚｰｸﾌｨｰﾙﾄﾞ番号 (改ページ設定)"), this);
    auto *breakLayout = new QVBoxLayout(breakGroup);
    m_break = new QLineEdit(breakGroup);
    breakLayout->addWidget(m_break);
    breakLayout->addWidget(new QLabel(QStringLiteral("設定無しは空白\n[，]区切りで最大４項目"), breakGroup));
    side->addWidget(breakGroup);
    m_shiftGroup = new QGroupBox(QStringLiteral("シフトﾌｨｰﾙﾄﾞ番号"), this);
    auto *shiftLayout = new QVBoxLayout(m_shiftGroup);
    m_shift = new QLineEdit(m_shiftGroup);
    shiftLayout->addWidget(m_shift);
    shiftLayout->addWidget(new QLabel(QStringLiteral("設定無しは空白\n[，]区切りで最大４項目"), m_shiftGroup));
    side->addWidget(m_shiftGroup);
    auto *release = new QGroupBox(QStringLiteral("設定データを解除"), this);
    auto *releaseLayout = new QVBoxLayout(release);
    auto *releaseSelected = new QPushButton(QStringLiteral("選択したものを解除"), release);
    auto *releaseAll = new QPushButton(QStringLiteral("全解除"), release);
    releaseLayout->addWidget(releaseSelected);
    releaseLayout->addWidget(releaseAll);
    side->addWidget(release);
    side->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(lists, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    QDialogButtonBox *buttons = DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ"), true);
    // Enter never closes this dialog: no button is the default one.
    for (QAbstractButton *b : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(b)) {
            // Qt makes push buttons in a dialog auto-default, so a focused one would become the
            // default button and react to Enter. Both properties are cleared for that reason.
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    layout->addWidget(buttons);

    // The initial setting can change the shift controls as well as the rows, so the edits are
    // refreshed along with the lists.
    connect(m_initial, &QPushButton::clicked, this, [this] {
        m_logic.OnInitialSetting(m_asker);
        showLists();
        showFields();
    });
    connect(m_titlesButton, &QPushButton::clicked, this, [this] {
        if (!m_logic.controls().titles)
            return;
        // The titles window is made and filled on the first click, then kept as a child of this
        // dialog. Later clicks just show it beside the dialog again.
        if (!m_titles) {
            m_titles = new CTableColmAsign(this);
            // The form's table, else the data's own titles.
        if (const TableTitles &t = m_logic.form().table; t.present)
            m_titles->SetColumns(t.rows, t.headings, t.widths, t.headingWidths, t.texts);
        else
            m_titles->SetColumnsFromData(m_logic.FieldNames());
        }
        m_titles->ShowBeside(this);
    });
    connect(releaseSelected, &QPushButton::clicked, this, [this] {
        m_logic.OnReleaseSelected(m_refList->SelectedRows());
        showLists();
    });
    connect(releaseAll, &QPushButton::clicked, this, [this] {
        m_logic.OnReleaseAll();
        showLists();
    });
    // Typed text goes to the logic at once. Without this, showFields after the initial setting
    // would write the older text over what the user has typed.
    connect(m_break, &QLineEdit::textEdited, this, [this](const QString &t) { m_logic.breakText = t; });
    connect(m_shift, &QLineEdit::textEdited, this, [this](const QString &t) { m_logic.shiftText = t; });
    // These buttons were made outside the button box, so the loop above does not reach them and
    // they need the same treatment.
    for (QPushButton *b : {m_initial, m_titlesButton, releaseSelected, releaseAll})
        b->setAutoDefault(false);
    resize(900, 600);
}

// Hands the data to the logic without touching the widgets. Clearing m_opened makes the next show
// event run Open for the new data and fill the lists and edits.
void CDbDistribute::SetData(const QStringList &fieldNames, const QStringList &references,
                            const QStringList &setFields, const std::array<int, 4> &breaks,
                            const std::array<int, 4> &shifts, const MappingForm &form,
                            int breakLocked)
{
    m_logic.SetData(fieldNames, references, setFields, breaks, shifts, form, breakLocked);
    m_opened = false;
}

void CDbDistribute::showEvent(QShowEvent *event)
{
    // Opening may report too many references: it runs once the dialog shows.
    if (!m_opened) {
        // The flag is set before Open, so a second show event that arrives while Open is still
        // reporting something does not start it again.
        m_opened = true;
        m_logic.Open(m_asker);
        showLists();
        showFields();
    }
    QDialog::showEvent(event);
}

// Rewrites both lists completely, because one action can change references, set fields and marks
// together. Field numbers are shown from 1, so the field at index 0 has number 1.
void CDbDistribute::showLists()
{
    m_refList->SetRows(m_logic.RowCount(), [this](int row, int column) {
        return column == 0 ? m_logic.Reference(row) : m_logic.SetField(row);
    });
    const QStringList &names = m_logic.FieldNames();
    m_fieldList->SetRows(int(names.size()), [&](int row, int column) {
        switch (column) {
        case 0: return names[row];
        case 1: return QString::number(row + 1);
        default: return m_logic.IsMarked(row) ? QStringLiteral("☆") : QString();
        }
    });
}

// Writes the logic's texts and enabled states into the widgets. setText does not emit textEdited,
// so nothing is sent back to the logic from here.
void CDbDistribute::showFields()
{
    const CDbDistributeLogic::Controls &c = m_logic.controls();
    m_break->setEnabled(c.breakEdit);
    m_break->setText(m_logic.breakText);
    m_shiftGroup->setEnabled(c.shift);
    m_shift->setText(m_logic.shiftText);
    m_titlesButton->setEnabled(c.titles);
}

// Swallows both Enter keys. A line edit passes Return on to its parent, and QDialog would answer
// it by clicking a default button.
void CDbDistribute::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Code may accept the dialog without showing it, in which case Open has not run yet. It runs here
// so that the tag list and marks exist before the dialog closes.
void CDbDistribute::accept()
{
    if (!m_opened) {
        m_opened = true;
        m_logic.Open(m_asker);
    }
    // A text put into the edits by code emits no textEdited signal, so both edits are read once
    // more before closing.
    m_logic.breakText = m_break->text();
    m_logic.shiftText = m_shift->text();
    QDialog::accept();
}

// ---------------------------------------------------------------- CDataObjDlg

CDataObjDlg::CDataObjDlg(QWidget *parent) : QDialog(parent), m_asker(this)
{
    setWindowTitle(QStringLiteral("データオブジェクト作成"));
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("タグ")});
    // With single selection there is at most one selected row, which selectedRow relies on when it
    // takes the front item.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(220, 260);
    m_insert = new QPushButton(QStringLiteral("挿入"), this);
    m_append = new QPushButton(QStringLiteral("末尾に追加"), this);
    m_delete = new QPushButton(QStringLiteral("削除"), this);
    m_tag = new QLineEdit(this);
    m_link = new QCheckBox(QStringLiteral("データ取り込みをテーブルの明細行と連動"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_insert);
    buttons->addWidget(m_append);
    buttons->addWidget(m_delete);
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(QStringLiteral("タグ"), this));
    buttons->addWidget(m_tag);
    buttons->addWidget(m_link);
    buttons->addWidget(new QLabel(QStringLiteral(" フォームには表示しない\n データ。\n改ページや線の描画を\n"
                                                 "コントロールするためにマクロで使用。"),
                                  this));
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("キャンセル"), true));

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateControls(); });
    // The three list buttons share one pattern: the logic changes its list and returns a row, then
    // fill rebuilds the widget and selects that row. The selected row is read before the rebuild
    // clears the selection.
    connect(m_insert, &QPushButton::clicked, this, [this] { fill(m_logic.OnInsert(selectedRow())); });
    connect(m_append, &QPushButton::clicked, this, [this] { fill(m_logic.OnAppend()); });
    connect(m_delete, &QPushButton::clicked, this, [this] { fill(m_logic.OnDelete(selectedRow())); });
    // Only the edited row's item is renewed. A full fill would set the edit's text again through
    // updateControls and move the cursor while the user types.
    connect(m_tag, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int row = selectedRow();
        m_logic.OnTagChange(row, text);
        if (QTreeWidgetItem *item = m_list->topLevelItem(row))
            item->setText(0, m_logic.RowText(row));
    });
    // The clicked signal comes from the user alone, whereas toggled would also fire on setChecked
    // in updateControls, and choosing a row would then write to the logic.
    connect(m_link, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.OnTableLinkClick(selectedRow(), on ? 1 : 0);
    });
}

// Finds a button by its control number, and returns null for a number other than the three listed.
QPushButton *CDataObjDlg::button(int id) const
{
    switch (id) {
    case 1073: return m_insert;
    case 1074: return m_append;
    case 1075: return m_delete;
    default: return nullptr;
    }
}

// Loads the logic from the document and shows its rows. The -1 matches no item, so the list starts
// with nothing selected.
void CDataObjDlg::SetObjects(const FormDocument &doc)
{
    m_logic.SetObjects(doc);
    fill(-1);
}

// Index of the selected row, or -1 when there is none. The handlers pass the -1 on to the logic.
int CDataObjDlg::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front());
}

// Rebuilds the list from the logic and selects the given row. An index outside the list, such as
// -1, gives a null item and leaves the selection empty.
void CDataObjDlg::fill(int select)
{
    m_filling = true;
    m_list->clear();
    for (int row = 0; row < m_logic.Count(); ++row)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{m_logic.RowText(row)}));
    if (QTreeWidgetItem *item = m_list->topLevelItem(select)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
    m_filling = false;
    // Called explicitly because a rebuild that ends without a selection may emit no selection
    // change, and the controls would keep their earlier state.
    updateControls();
}

// Brings the buttons, the tag edit and the check box in line with the selected row. What is
// allowed for a row, or for none, comes from ControlsFor.
void CDataObjDlg::updateControls()
{
    const int row = selectedRow();
    const CDataObjLogic::Controls c = m_logic.ControlsFor(row);
    m_append->setEnabled(c.append);
    m_delete->setEnabled(c.remove);
    m_insert->setEnabled(c.insert);
    m_tag->setEnabled(c.tag);
    m_link->setVisible(c.linkShown);
    m_link->setEnabled(c.link);
    // Without a valid row the edit is emptied and, below, the box unchecked, so neither keeps the
    // values of a row that was selected before.
    m_tag->setText(row >= 0 && row < m_logic.Count() ? m_logic.At(row).tag : QString());
    m_link->setChecked(row >= 0 && row < m_logic.Count() && m_logic.At(row).tableLink != 0);
}

// A message from OnOK is shown and the dialog stays open with the edits kept. An empty message
// means the list can be taken and the dialog closes.
void CDataObjDlg::accept()
{
    const QString fault = m_logic.OnOK();
    if (!fault.isEmpty()) {
        m_asker.Tell(fault);
        return;
    }
    QDialog::accept();
}
