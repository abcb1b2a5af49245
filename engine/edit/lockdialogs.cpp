/*
 * Keeps the boxes of the lock dialog and its all box in step and hands the six flags to the
 * editor, and holds the password prompt's text until the editor compares it.
 */
#include "engine/edit/lockdialogs.h"

#include "engine/edit/formeditor.h"

#include <algorithm>

QString LockDlgLogic::KindCaption(KindLock kind)
{
    switch (kind) {
    case KindLock::Rect: return QStringLiteral("四角");
    case KindLock::Line: return QStringLiteral("線");
    case KindLock::FreeLine: return QStringLiteral("自由線");
    case KindLock::Static: return QStringLiteral("スタティック");
    case KindLock::Text: return QStringLiteral("テキスト");
    case KindLock::Other: return QStringLiteral("それ以外");
    }
    return QString();
}

LockDlgLogic::LockDlgLogic(const std::array<int, kKindLockCount> &flags)
{
    // Any nonzero flag is stored as 1. m_all is left false here even when all six flags come in
    // set.
    for (size_t i = 0; i < m_kinds.size(); ++i)
        m_kinds[i] = flags[i] ? 1 : 0;
}

void LockDlgLogic::ClickAll(bool checked)
{
    m_all = checked;
    m_kinds.fill(checked ? 1 : 0);
}

void LockDlgLogic::ClickKind(KindLock kind, bool checked)
{
    m_kinds[size_t(kind)] = checked ? 1 : 0;
    // The new state is stored first, so the scan sees it. Unchecking needs no scan, as one clear
    // box is enough to clear m_all.
    if (checked) {
        if (std::all_of(m_kinds.begin(), m_kinds.end(), [](int flag) { return flag != 0; }))
            m_all = true;
    } else {
        m_all = false;
    }
}

int LockDlgLogic::Apply(FormEditor &editor) const
{
    return editor.SetKindLocks(m_kinds);
}

PasswardLogic::~PasswardLogic()
{
    m_typed.fill(QChar(0));
}

QString PasswardLogic::Caption() const
{
    return m_caption.isEmpty() ? QStringLiteral("パスワード") : m_caption;
}

bool PasswardLogic::Matches(const FormEditor &editor) const
{
    return editor.CheckSelectLockPassword(m_typed);
}
