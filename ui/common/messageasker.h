#pragma once
// The one way the dialogs show a short message to the user: a message box
// by default; tests put an asker of their own in its place and read what was
// said.

#include <QString>

#include <functional>

class QWidget;

namespace uicommon {

using MessageAsker = std::function<void(QWidget *parent, const QString &caption,
                                        const QString &text)>;

// Puts `asker` in place (empty: the message box again); returns the one before.
MessageAsker SetMessageAsker(MessageAsker asker);

// Shows `text` with `caption` over `parent` and returns when it was read.
void TellUser(QWidget *parent, const QString &caption, const QString &text);

// The same for a Yes/No question: true for Yes.
using QuestionAsker = std::function<bool(QWidget *parent, const QString &caption,
                                         const QString &text)>;
QuestionAsker SetQuestionAsker(QuestionAsker asker);
bool AskUser(QWidget *parent, const QString &caption, const QString &text);

// A Yes/No question that only its two buttons answer: Esc and the window's
// close button leave it standing, so a key pressed in haste cannot throw
// away what the question is about. True for Yes. (The question asker above
// stands in for it in tests as well.)
bool AskYesOrNoOnly(QWidget *parent, const QString &caption, const QString &text);

} // namespace uicommon
