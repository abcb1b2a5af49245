/*
 * Turns clicks on two stacked arrow buttons into stepped(1) or stepped(-1); it keeps no value, and
 * a held button emits once per repeat.
 */
#include "ui/common/updownbuttons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(QWidget *parent) : QWidget(parent)
{
    auto *pair = new QVBoxLayout(this);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setFixedSize(18, 12);
        // Held down, the value goes on stepping, as a spin control's does.
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, such as in the edit field.
        button->setFocusPolicy(Qt::NoFocus);
        pair->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}
