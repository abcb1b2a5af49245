#pragma once
// The logic of two small dialogs of the canvas, without widgets: the object
// lock dialog (which object kinds cannot be selected) and the password
// prompt of the selection lock. The designer's QDialogs bind their fields to
// these classes.

#include "engine/edit/editstate.h"

#include <QString>

#include <array>

class FormEditor;

// Dialog 184: six kind boxes that mirror the editor's kind locks, and "全て",
// which exists only in the dialog and follows the six both ways.
class LockDlgLogic {
public:
    static constexpr int kDialogId = 184;
    static QString Title() { return QStringLiteral("オブジェクトロック設定"); }
    static QString Note() { return QStringLiteral("指定したオブジェクトの選択が不可能になります"); }
    static QString AllCaption() { return QStringLiteral("全て"); }
    static QString KindCaption(KindLock kind);

    // The six boxes start from the editor's flags; "全て" starts unchecked.
    explicit LockDlgLogic(const std::array<int, kKindLockCount> &flags);

    // "全て" clicked: every box takes its new state.
    void ClickAll(bool checked);
    // A kind box clicked: the last of six checked checks "全て"; any
    // unchecked one unchecks it.
    void ClickKind(KindLock kind, bool checked);

    bool All() const { return m_all; }
    bool Kind(KindLock kind) const { return m_kinds[size_t(kind)] != 0; }
    const std::array<int, kKindLockCount> &Flags() const { return m_kinds; }
    // OK: the six flags go to the editor as one undo step; 1 when they changed.
    int Apply(FormEditor &editor) const;

private:
    std::array<int, kKindLockCount> m_kinds{};
    bool m_all = false;
};

// Dialog 485: asks for the form's selection-lock password. The entry is
// masked; the typed text is only compared and is wiped when the dialog ends.
class PasswardLogic {
public:
    static constexpr int kDialogId = 485;
    static QString Prompt() { return QStringLiteral("設定しているパスワードを入力してください"); }
    static QString WrongPassword() { return QStringLiteral("パスワードが違います"); }

    // A caption set before the dialog opens replaces "パスワード".
    explicit PasswardLogic(const QString &caption = QString()) : m_caption(caption) {}
    ~PasswardLogic();
    PasswardLogic(const PasswardLogic &) = delete;
    PasswardLogic &operator=(const PasswardLogic &) = delete;

    QString Caption() const;
    void SetTyped(const QString &typed) { m_typed = typed; }
    // Whether the typed text is the form's selection-lock password.
    bool Matches(const FormEditor &editor) const;

private:
    QString m_caption;
    QString m_typed;
};
