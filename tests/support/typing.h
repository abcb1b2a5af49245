#pragma once
// Typing into a field as a user does: Latin letters key by key, anything
// else committed by the input method, as Japanese is.

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Types `text` into `field`, which takes the focus; what the field held is
// selected first and replaced.
inline void TypeText(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QString latin;
    auto flush = [&] {
        QTest::keyClicks(field, latin);
        latin.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            latin += c;
            continue;
        }
        flush();
        QInputMethodEvent typed;
        typed.setCommitString(QString(c));
        QApplication::sendEvent(field, &typed);
    }
    flush();
}

} // namespace testsupport
