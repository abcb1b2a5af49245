#pragma once
// The ladder group dialog ("ラダーグループヘッダ・フッダプロパティ"). Its rules are
// GrHeadState's; this window binds the group list, the break-tag edit, the
// tag lists and the three boxes. After OK the caller reads the state: the
// edited groups, the structural change and whether anything changed.

#include "ui/run/grheadlogic.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rundialogs {

// The group list: Up and Down move the selection, Delete removes the
// selected group while that is allowed; other keys take their usual way.
class CGrHeadListCtrl : public QTreeWidget
{
public:
    explicit CGrHeadListCtrl(QWidget *parent) : QTreeWidget(parent) {}
    std::function<void(int delta)> moveSelection;
    std::function<void()> deleteSelected;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class CGrHeadPropDlg : public QDialog
{
public:
    explicit CGrHeadPropDlg(QWidget *parent = nullptr);

    // The form's groups and whether it already breaks on data columns; the
    // form also answers which tags exist and fills the tag lists.
    void LoadGroups(const FormDocument &doc, bool dataBreak);

    GrHeadState &state() { return m_state; }

    CGrHeadListCtrl *groupList() const { return m_groups; }
    QTreeWidget *kindList() const { return m_kinds; }
    QTreeWidget *tagList() const { return m_tags; }
    QLineEdit *tagsEdit() const { return m_tagsEdit; }
    QLineEdit *heightEdit(bool footer) const { return footer ? m_footer : m_header; }
    QCheckBox *box(int id) const;
    QPushButton *button(int id) const;

    // A row chosen in the group list (what a click does).
    void SelectGroup(int row);
    // The break-tag edit lost the focus.
    void TagsEdited();
    // Button 1116: the chosen tag into the break tags at the caret.
    void PasteIntoBreakTags();

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGroups();
    void showSelected();
    void fillTags(int kind);

    GrHeadState m_state;
    const FormDocument *m_doc = nullptr;
    bool m_busy = false;
    QString m_shownTags;
    CGrHeadListCtrl *m_groups;
    QPushButton *m_insert, *m_append, *m_delete, *m_paste;
    QLineEdit *m_header, *m_footer, *m_tagsEdit;
    QTreeWidget *m_kinds, *m_tags;
    QCheckBox *m_eachPage, *m_pageBreak, *m_footerFirst;
};

}  // namespace rundialogs
