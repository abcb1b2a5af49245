/*
 * Lets the user edit a form's ladder groups by passing actions to GrHeadState and redrawing the
 * controls from it. Clicks, keys and boxes change the state, and showSelected then copies what
 * GrHeadState::Show returns into the widgets; fillGroups rebuilds the list first when rows came or
 * went. The break-tag text is different: it stays in its edit until TagsEdited stores it, on
 * losing the focus, on a row click, after a paste or on OK. LoadGroups supplies both the groups
 * and the document that answers which tags exist, so it has to run before the dialog is of use.
 */
#include "ui/run/grheaddialog.h"

#include "engine/edit/sheettags.h"
#include "ui/run/dialogparts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rundialogs {

namespace {

QTreeWidget *oneColumnList(QWidget *parent, const QString &title)
{
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setHeaderLabels({title});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// Up, Down and Delete are accepted here even when no callback is set, so QTreeWidget does not move
// its own current item as well. The selection is thus decided by the callback's owner alone.
void CGrHeadListCtrl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (moveSelection)
            moveSelection(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    case Qt::Key_Delete:
        if (deleteSelected)
            deleteSelected();
        event->accept();
        return;
    default: QTreeWidget::keyPressEvent(event);
    }
}

CGrHeadPropDlg::CGrHeadPropDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(GrHeadLogic::Title());
    auto *top = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    top->addLayout(body);

    auto *left = new QVBoxLayout;
    m_groups = new CGrHeadListCtrl(this);
    m_groups->setColumnCount(1);
    m_groups->setHeaderLabels({QString()});
    m_groups->setRootIsDecorated(false);
    m_groups->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_groups->setSelectionMode(QAbstractItemView::SingleSelection);
    m_groups->setMinimumWidth(140);
    left->addWidget(m_groups);
    auto *structure = new QHBoxLayout;
    m_insert = new QPushButton(QStringLiteral("挿入"), this);
    m_append = new QPushButton(QStringLiteral("末尾に追加"), this);
    m_delete = new QPushButton(QStringLiteral("削除"), this);
    for (QPushButton *b : {m_insert, m_append, m_delete}) {
        // An auto-default button can be pressed by Enter while another field has the focus, which
        // here would change the groups instead of confirming the dialog.
        b->setAutoDefault(false);
        structure->addWidget(b);
    }
    left->addLayout(structure);
    body->addLayout(left);

    auto *right = new QGridLayout;
    m_header = NumberEdit(this);
    m_footer = NumberEdit(this);
    m_header->setReadOnly(true);
    m_footer->setReadOnly(true);
    right->addWidget(new QLabel(QStringLiteral("ヘッダ高さ"), this), 0, 0);
    right->addWidget(m_header, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("フッダ高さ"), this), 1, 0);
    right->addWidget(m_footer, 1, 1);
    right->addWidget(new QLabel(QStringLiteral("ブレイクのタグ"), this), 2, 0);
    m_tagsEdit = new QLineEdit(this);
    // Lets eventFilter see the edit lose the focus, which is when its text is stored.
    m_tagsEdit->installEventFilter(this);
    right->addWidget(m_tagsEdit, 2, 1, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("複数の場合カンマ(，)で区切って\n指定します。最大７項目まで指定可能"),
                                this),
                     3, 1, 1, 2);
    m_kinds = oneColumnList(this, QStringLiteral("タグの種類"));
    m_tags = oneColumnList(this, QStringLiteral("タグ名"));
    m_kinds->setMaximumHeight(90);
    right->addWidget(m_kinds, 4, 0, 1, 1);
    right->addWidget(m_tags, 4, 1, 1, 2);
    m_paste = new QPushButton(QStringLiteral("ブレイクのタグに挿入"), this);
    m_paste->setAutoDefault(false);
    right->addWidget(m_paste, 5, 0);
    right->addWidget(new QLabel(QStringLiteral("上記ボタンを押すとブレイクタグの\nカーソル位置に右側のリストの\n"
                                               "選択したタグが挿入されます。"),
                                this),
                     5, 1, 1, 2);
    m_eachPage = new QCheckBox(QStringLiteral("ﾍﾟｰｼﾞの最初に、このﾍｯﾀ部を表示する"), this);
    m_pageBreak = new QCheckBox(QStringLiteral("ブレイク後に改ページ"), this);
    m_footerFirst = new QCheckBox(QStringLiteral("明細フッタの前にグループフッタを表示"), this);
    right->addWidget(m_eachPage, 6, 0, 1, 3);
    right->addWidget(m_pageBreak, 7, 0, 1, 3);
    right->addWidget(m_footerFirst, 8, 0, 1, 3);
    body->addLayout(right);
    AddOkCancel(this, top, QStringLiteral("ｷｬﾝｾﾙ"), true);

    m_kinds->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Text")}));
    m_kinds->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Data")}));

    // itemClicked comes from the mouse and not from setCurrentItem, so showSelected can mark a row
    // without running SelectGroup again.
    connect(m_groups, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { SelectGroup(m_groups->indexOfTopLevelItem(item)); });
    // No TagsEdited call is needed here: the list gets these keys while it has the focus, so the
    // edit has already lost it and its text is stored.
    m_groups->moveSelection = [this](int delta) {
        m_state.MoveSelection(delta);
        showSelected();
    };
    m_groups->deleteSelected = [this] {
        if (m_delete->isEnabled() && m_state.DeleteGroup())
            fillGroups();
    };
    connect(m_insert, &QPushButton::clicked, this, [this] {
        if (m_state.InsertGroup())
            fillGroups();
    });
    connect(m_append, &QPushButton::clicked, this, [this] {
        if (m_state.AppendGroup())
            fillGroups();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_state.DeleteGroup())
            fillGroups();
    });
    connect(m_kinds, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { fillTags(m_kinds->indexOfTopLevelItem(item)); });
    connect(m_tags, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_paste->setEnabled(item != nullptr); });
    connect(m_paste, &QPushButton::clicked, this, &CGrHeadPropDlg::PasteIntoBreakTags);
    // clicked, unlike toggled, is not sent by setChecked, so a redraw never writes back into the
    // state. The redraw is needed because taking the page break away also clears and disables the
    // footer-first box.
    connect(m_pageBreak, &QCheckBox::clicked, this, [this](bool on) {
        m_state.SetPageBreak(on);
        showSelected();
    });
    connect(m_eachPage, &QCheckBox::clicked, this,
            [this](bool on) { m_state.SetHeaderEachPage(on); });
    // The state may turn the tick down; the redraw then sets the box back to what the state holds.
    connect(m_footerFirst, &QCheckBox::clicked, this, [this](bool on) {
        m_state.SetFooterFirst(on);
        showSelected();
    });
    resize(640, 420);
}

// The document is kept by pointer and must outlive the dialog's use of it, while the state works
// on copies of the groups. The tag list stays empty until a kind is clicked.
void CGrHeadPropDlg::LoadGroups(const FormDocument &doc, bool dataBreak)
{
    m_doc = &doc;
    m_state.LoadGroups(doc, dataBreak);
    fillGroups();
    m_tags->clear();
    m_paste->setEnabled(false);
}

// An id that belongs to none of the three boxes gives null.
QCheckBox *CGrHeadPropDlg::box(int id) const
{
    switch (id) {
    case GrHeadState::EachPage: return m_eachPage;
    case GrHeadState::PageBreak: return m_pageBreak;
    case GrHeadState::FooterFirst: return m_footerFirst;
    default: return nullptr;
    }
}

QPushButton *CGrHeadPropDlg::button(int id) const
{
    switch (id) {
    case GrHeadState::Insert: return m_insert;
    case GrHeadState::Append: return m_append;
    case GrHeadState::Delete: return m_delete;
    case GrHeadState::PasteTag: return m_paste;
    default: return nullptr;
    }
}

void CGrHeadPropDlg::fillGroups()
{
    // TagsEdited returns at once while this is set, so an event raised by the rebuild cannot store
    // the old row's text in another group.
    m_busy = true;
    m_groups->clear();
    for (int row = 0; row < m_state.count(); ++row)
        m_groups->addTopLevelItem(new QTreeWidgetItem({GrHeadLogic::RowCaption(row)}));
    m_busy = false;
    showSelected();
}

void CGrHeadPropDlg::SelectGroup(int row)
{
    // Leaving a group stores what its tag edit holds first.
    TagsEdited();
    // StoreTags writes to the group selected at that moment, so selecting first would put the old
    // row's text into the new one.
    m_state.Select(row);
    showSelected();
}

void CGrHeadPropDlg::showSelected()
{
    // Disabling the tag edit while it has the focus makes it lose the focus, and that would call
    // TagsEdited in the middle of the redraw; the flag stops it.
    m_busy = true;
    const int row = m_state.selected();
    if (row >= 0) {
        m_groups->setCurrentItem(m_groups->topLevelItem(row));
    } else {
        m_groups->clearSelection();
    }
    const GrHeadState::Shown s = m_state.Show();
    m_header->setText(s.header);
    m_footer->setText(s.footer);
    m_tagsEdit->setText(s.tags);
    // Remembered so that TagsEdited can tell a real edit from a mere change of focus, which must
    // not mark the groups as changed.
    m_shownTags = s.tags;
    m_pageBreak->setChecked(s.pageBreak);
    m_eachPage->setChecked(s.eachPage);
    m_footerFirst->setChecked(s.footerFirst.checked);
    m_tagsEdit->setEnabled(s.tagsOn);
    m_eachPage->setEnabled(s.flagsOn);
    m_kinds->setEnabled(s.flagsOn);
    m_tags->setEnabled(s.flagsOn);
    m_pageBreak->setEnabled(s.pageBreakOn);
    m_footerFirst->setEnabled(s.footerFirst.enabled);
    m_insert->setEnabled(s.insertOn);
    m_append->setEnabled(s.appendOn);
    m_delete->setEnabled(s.deleteOn);
    m_busy = false;
}

void CGrHeadPropDlg::fillTags(int kind)
{
    m_tags->clear();
    if (m_doc) {
        for (const QString &tag : GrHeadState::TagsOfKind(*m_doc, kind))
            m_tags->addTopLevelItem(new QTreeWidgetItem({tag}));
    }
    // The rebuilt list has no chosen tag yet, so there is nothing to insert until one is clicked.
    m_paste->setEnabled(false);
}

// Can run twice for the same text, for instance on losing the focus to the OK button and again in
// accept; the comparison makes the second call do nothing. While an unknown tag is pending, even
// unchanged text is checked again. With no document loaded, any non-empty tag counts as unknown.
void CGrHeadPropDlg::TagsEdited()
{
    if (m_busy || m_state.selected() < 0)
        return;
    const QString text = m_tagsEdit->text();
    if (text == m_shownTags && !m_state.tagError())
        return;
    const FormDocument *doc = m_doc;
    const Refusal refusal = m_state.StoreTags(text, [doc](const QString &tag) {
        return doc && IsTagUsedByOther(*doc, nullptr, tag, -1, true);
    });
    // Set before a message is shown: if the message moves the focus and brings another call, the
    // equal text ends that call.
    m_shownTags = text;
    // An unknown tag is told when OK is pressed; too many tags at once.
    if (refusal && !m_state.tagError())
        ShowRefusal(this, refusal, nullptr);
}

void CGrHeadPropDlg::PasteIntoBreakTags()
{
    QTreeWidgetItem *item = m_tags->currentItem();
    if (!item || m_state.selected() < 0)
        return;
    QString text = m_tagsEdit->text();
    int caret = m_tagsEdit->cursorPosition();
    // Works on local copies, so a refusal leaves the edit as it was. On success the caret comes
    // back just behind the inserted piece.
    const Refusal refusal = GrHeadLogic::InsertTag(text, caret, item->text(0).left(1024));
    if (refusal) {
        ShowRefusal(this, refusal, nullptr);
        return;
    }
    m_tagsEdit->setText(text);
    m_tagsEdit->setCursorPosition(caret);
    // setText causes no focus change, so the new text is stored by a direct call; dropping the
    // remembered text first keeps the comparison from skipping it.
    m_shownTags.clear();
    TagsEdited();
}

// Only watches: the event still goes on to the base class and then to the edit, which needs it to
// finish losing the focus.
bool CGrHeadPropDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tagsEdit && event->type() == QEvent::FocusOut)
        TagsEdited();
    return QDialog::eventFilter(watched, event);
}

void CGrHeadPropDlg::accept()
{
    // OK takes the edit's text as leaving it would.
    TagsEdited();
    if (const Refusal refusal = m_state.Accept()) {
        ShowRefusal(this, refusal, m_tagsEdit);
        return;
    }
    QDialog::accept();
}

}  // namespace rundialogs
