#include "ui/common/messageasker.h"

#include <QMessageBox>

namespace uicommon {

namespace {
MessageAsker &current()
{
    static MessageAsker asker;
    return asker;
}
QuestionAsker &currentQuestion()
{
    static QuestionAsker asker;
    return asker;
}
} // namespace

QuestionAsker SetQuestionAsker(QuestionAsker asker)
{
    QuestionAsker before = std::move(currentQuestion());
    currentQuestion() = std::move(asker);
    return before;
}

bool AskUser(QWidget *parent, const QString &caption, const QString &text)
{
    if (currentQuestion())
        return currentQuestion()(parent, caption, text);
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

MessageAsker SetMessageAsker(MessageAsker asker)
{
    MessageAsker before = std::move(current());
    current() = std::move(asker);
    return before;
}

void TellUser(QWidget *parent, const QString &caption, const QString &text)
{
    if (current()) {
        current()(parent, caption, text);
        return;
    }
    QMessageBox::warning(parent, caption, text);
}

} // namespace uicommon
