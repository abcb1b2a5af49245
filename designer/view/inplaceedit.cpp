/*
 * Wraps one of two Qt editors in a single widget, so its user need not know which is in use. The
 * constructor creates either m_line or m_text and leaves the other null; methods that differ
 * between the two test m_line. The line edit keeps the length limit itself, while keepLimit does
 * so for the text box after a change. Key presses pass through eventFilter before the editor sees
 * them, and some become calls of moveOn or giveUp.
 */
#include "designer/view/inplaceedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace designer {

// A limit of 0 or less means no cut here; with limit 5, "ABCDEFG" becomes "ABCDE". Lengths count
// UTF-16 units, so a character outside the basic plane takes two.
QString LimitInPlaceText(const QString &text, int maxLength)
{
    if (maxLength <= 0 || text.size() <= maxLength)
        return text;
    return text.left(maxLength);
}

InPlaceEditBox::InPlaceEditBox(QWidget *parent, bool multiLine, bool wrap, int maxLength)
    : QWidget(parent), m_maxLength(maxLength), m_multiLine(multiLine)
{
    setObjectName(QStringLiteral("inPlaceEdit"));
    QWidget *edit = nullptr;
    // A box that wraps but is not multi-line also gets the text editor, yet Return still moves on
    // there.
    if (multiLine || wrap) {
        m_text = new QPlainTextEdit(this);
        m_text->setFrameShape(QFrame::NoFrame);
        m_text->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Qt's default document margin would shift the text away from the box's edge.
        m_text->document()->setDocumentMargin(0);
        connect(m_text, &QPlainTextEdit::textChanged, this, &InPlaceEditBox::keepLimit);
        edit = m_text;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setMaxLength(maxLength);
        edit = m_line;
    }
    edit->setObjectName(QStringLiteral("inPlaceEditor"));
    edit->installEventFilter(this);
    setFocusProxy(edit);
}

QWidget *InPlaceEditBox::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_text;
}

QString InPlaceEditBox::text() const
{
    return m_line ? m_line->text() : m_text->toPlainText();
}

void InPlaceEditBox::setText(const QString &text)
{
    const QString limited = LimitInPlaceText(text, m_maxLength);
    if (m_line)
        m_line->setText(limited);
    else
        m_text->setPlainText(limited);
}

void InPlaceEditBox::setReadOnly(bool readOnly)
{
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_text->setReadOnly(readOnly);
}

bool InPlaceEditBox::isReadOnly() const
{
    return m_line ? m_line->isReadOnly() : m_text->isReadOnly();
}

void InPlaceEditBox::selectAll()
{
    if (m_line) {
        m_line->selectAll();
    } else {
        m_text->selectAll();
        m_text->ensureCursorVisible();
    }
}

void InPlaceEditBox::setEditFont(const QFont &font)
{
    editor()->setFont(font);
}

void InPlaceEditBox::copy()
{
    if (m_line)
        m_line->copy();
    else
        m_text->copy();
}

void InPlaceEditBox::paste()
{
    if (m_line)
        m_line->paste();
    else
        m_text->paste();
}

void InPlaceEditBox::keepLimit()
{
    // The text box has no limit of its own: a paste or a key past it is cut.
    const QString text = m_text->toPlainText();
    if (m_maxLength <= 0 || text.size() <= m_maxLength)
        return;
    // Blocked so that replacing the text does not emit textChanged and call keepLimit from within
    // itself.
    const QSignalBlocker block(m_text);
    m_text->setPlainText(text.left(m_maxLength));
    // Replacing the text puts the cursor at the start; typing should go on at the end.
    m_text->moveCursor(QTextCursor::End);
}

void InPlaceEditBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    editor()->setGeometry(rect());
}

bool InPlaceEditBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor() || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    int step = 0;
    switch (key->key()) {
    // Shift+Tab usually arrives as Key_Backtab; either form gives step -1.
    case Qt::Key_Tab: step = shift ? -1 : 1; break;
    case Qt::Key_Backtab: step = -1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A text that keeps its line breaks takes Return as a new line.
        if (m_multiLine)
            return false;
        step = shift ? -1 : 1;
        break;
    case Qt::Key_Escape:
        if (giveUp)
            giveUp();
        return true;
    default: return false;
    }
    // The key is swallowed even with no callback set, so Tab neither shifts Qt's focus nor enters
    // the text.
    if (moveOn)
        moveOn(step);
    return true;
}

} // namespace designer
