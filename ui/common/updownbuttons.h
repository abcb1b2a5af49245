#pragma once
// An up-down control beside an edit field: two small arrow buttons, the upper
// one raising the field's value by one step, the lower one lowering it. The
// owner decides what a step does to its field (limits, related fields).

#include <QWidget>

class QToolButton;

class UpDownButtons : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget *parent = nullptr);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    // +1 for the upper arrow, -1 for the lower one.
    void stepped(int direction);

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};
