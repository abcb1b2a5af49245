/*
 * Routes messages and Yes/No questions either to a replaceable function or, while that is empty,
 * to a modal message box. AskUser and AskYesOrNoOnly share one question function, so replacing it
 * redirects both. The setters return the previous function, so a caller can put it back
 * afterwards.
 */
#include "ui/common/messageasker.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace uicommon {

namespace {
MessageAsker &current()
{
    // Created on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static MessageAsker asker;
    return asker;
}
QuestionAsker &currentQuestion()
{
    static QuestionAsker asker;
    return asker;
}

// The box of AskYesOrNoOnly. No stays the escape button, so that a program
// that answers a box by its escape button still gets No, but neither Esc nor
// a close request reaches it.
class YesOrNoBox : public QMessageBox
{
public:
    YesOrNoBox(QWidget *parent, const QString &caption, const QString &text)
        : QMessageBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                      parent)
    {
        setEscapeButton(button(QMessageBox::No));
        // Customising the window hints drops the default title bar buttons, so the title has to be
        // asked for again.
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                       & ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Swallowed here because QMessageBox would answer Esc by clicking the escape button, No.
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

bool AskYesOrNoOnly(QWidget *parent, const QString &caption, const QString &text)
{
    if (currentQuestion())
        return currentQuestion()(parent, caption, text);
    YesOrNoBox box(parent, caption, text);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QuestionAsker SetQuestionAsker(QuestionAsker asker)
{
    // A moved-from std::function has an unspecified state, so the new one must be assigned right
    // away.
    QuestionAsker before = std::move(currentQuestion());
    currentQuestion() = std::move(asker);
    return before;
}

bool AskUser(QWidget *parent, const QString &caption, const QString &text)
{
    if (currentQuestion())
        return currentQuestion()(parent, caption, text);
    // Unlike in YesOrNoBox, Esc or closing the window answers No here.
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
