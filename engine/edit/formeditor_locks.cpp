// FormEditor: the selection lock (a list of objects that cannot be selected,
// saved with the form, guarded by the form's selection-lock password) and the
// kind locks of the object lock dialog.
//
// The lock is an editing aid against picking objects by accident, not an
// access control: the form file is readable and editable as text.

#include "engine/edit/formeditor.h"

#include "engine/base/printpassword.h"
#include "engine/model/formdocument.h"

#include <algorithm>

namespace {

constexpr int kUndoKindLocks = 16;

const QString kWrongPassword = QStringLiteral("パスワードが違います");
const QString kAskWithPassword =
    QStringLiteral("ロックパスワードが設定されています。\n実行しますか？");

} // namespace

void FormEditor::LockSelection()
{
    m_doc.locks.m_lockedObjects.clear();
    AddSelectionToLock();
}

void FormEditor::AddSelectionToLock()
{
    std::vector<CDrawObj *> &locked = m_doc.locks.m_lockedObjects;
    const bool any = !m_state.m_selection.empty();
    for (CDrawObj *object : m_state.m_selection) {
        if (std::find(locked.begin(), locked.end(), object) == locked.end())
            locked.push_back(object);
    }
    // Locked objects cannot stay selected; no repaint, the view repaints after
    // the command.
    m_state.m_selection.clear();
    m_state.m_selectedGroups.fill(0);
    if (any && m_doc.m_pView)
        m_doc.m_pView->SetModified();
}

void FormEditor::UnlockAll()
{
    if (!m_doc.locks.m_lockedObjects.empty() && m_doc.m_pView)
        m_doc.m_pView->SetModified();
    m_doc.locks.m_lockedObjects.clear();
}

bool FormEditor::CheckSelectLockPassword(const QString &typed) const
{
    // The stored text is a verifier (or the plain password of an older
    // file); the typed text is compared, never kept or logged.
    return CheckFormPassword(m_doc.locks.m_strSelectLockPassword, typed);
}

namespace {

// Asks for the password and checks it; false (after the message on a
// mismatch) when the command must not run.
bool passwordAccepted(const FormEditor &editor, DesignHost *view)
{
    QString typed;
    if (!view || !view->AskPassword(QString(), &typed))
        return false;
    const bool matches = editor.CheckSelectLockPassword(typed);
    typed.fill(QChar(0));
    if (!matches)
        view->ShowMessage(kWrongPassword);
    return matches;
}

} // namespace

int FormEditor::LockSelectionCommand()
{
    DesignHost *view = m_doc.m_pView;
    if (!m_doc.locks.m_strSelectLockPassword.isEmpty()) {
        if (!m_doc.locks.m_lockedObjects.empty()) {
            if (!passwordAccepted(*this, view))
                return 0;
        } else if (!view
                   || !view->AskQuestion(QString(), kAskWithPassword,
                                         QuestionButtons::OkCancel)) {
            return 0;
        }
    }
    LockSelection();
    return 1;
}

int FormEditor::AddSelectionToLockCommand()
{
    DesignHost *view = m_doc.m_pView;
    if (!m_doc.locks.m_strSelectLockPassword.isEmpty()
        && (!view || !view->AskQuestion(QString(), kAskWithPassword, QuestionButtons::OkCancel)))
        return 0;
    AddSelectionToLock();
    return 1;
}

int FormEditor::UnlockAllCommand()
{
    if (!m_doc.locks.m_strSelectLockPassword.isEmpty()
        && !passwordAccepted(*this, m_doc.m_pView))
        return 0;
    UnlockAll();
    return 1;
}

int FormEditor::SetKindLocks(const std::array<int, kKindLockCount> &locks)
{
    std::array<int, kKindLockCount> wanted{};
    for (size_t i = 0; i < wanted.size(); ++i)
        wanted[i] = locks[i] ? 1 : 0;
    if (wanted == m_state.m_kindLocks)
        return 0;
    // All six are recorded, so that an undo gives each flag back as it was.
    UndoStep step(m_doc.m_undoHistory);
    for (int &flag : m_state.m_kindLocks)
        m_state.m_undo.RecordInt(kUndoKindLocks, &flag, nullptr, step.Number());
    m_state.m_kindLocks = wanted;
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 1;
}
