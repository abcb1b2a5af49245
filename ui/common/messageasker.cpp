#include "ui/common/messageasker.h"

#include <QMessageBox>

namespace uicommon {

namespace {
MessageAsker &current()
{
    static MessageAsker asker;
    return asker;
}
} // namespace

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
