#pragma once
// The duplicate dialog (471 "複写") as a widget over DuplicateDialogLogic:
// direction, step method, copies and offset with their spins, the text-link
// box and "初期値". The logic decides; this only binds the fields.

#include "engine/edit/duplicatedialog.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace designer {

class CFukusya : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 471;

    CFukusya(const DuplicateValues &last, int selectionCount, bool textFieldSelected,
             QWidget *parent = nullptr);

    // The values as the fields show them now.
    DuplicateValues values() const;
    const DuplicateDialogLogic &logic() const { return m_logic; }

    QRadioButton *downButton() const { return m_down; }
    QRadioButton *rightButton() const { return m_right; }
    QRadioButton *areaButton() const { return m_area; }
    QRadioButton *largestButton() const { return m_largest; }
    QSpinBox *copiesBox() const { return m_copies; }
    QSpinBox *offsetBox() const { return m_offset; }
    QCheckBox *textLinkBox() const { return m_textLink; }

private:
    // Shows the logic's values in the fields.
    void showLogic();
    // Takes what the fields show into the logic.
    void takeFields();

    DuplicateDialogLogic m_logic;
    QRadioButton *m_down = nullptr;
    QRadioButton *m_right = nullptr;
    QRadioButton *m_auto = nullptr;
    QRadioButton *m_area = nullptr;
    QRadioButton *m_largest = nullptr;
    QSpinBox *m_copies = nullptr;
    QSpinBox *m_offset = nullptr;
    QCheckBox *m_textLink = nullptr;
};

} // namespace designer
