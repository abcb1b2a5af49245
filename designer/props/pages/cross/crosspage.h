/*
 * Declares a property page that owns one logic object and the controls around it. Two pairs of
 * show and read methods move values between controls and logic, and act() wraps a change in
 * reading before and showing after, so a change starts from what the controls currently hold.
 */
#pragma once
// "クロス設定" (256): the cross settings page of the cross table's sheet, a
// thin widget over CrossPageLogic on the sheet's cross settings. Controls
// carry their dialog ids as object names.

#include "designer/props/pages/cross/crosspagelogic.h"
#include "designer/props/proppage.h"

#include <array>

class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tablepages {
class StepSpin;
}

namespace crosspages {

class CTable_ClossPropPage : public CPropPage {
public:
    static constexpr int kDialogId = 256;
    static constexpr int kPageCode = 25;

    explicit CTable_ClossPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    // Hands out the page's own logic object, not a copy: a change made through it skips act(), so
    // it neither reads the controls first nor shows the result.
    CrossPageLogic &Logic() { return m_logic; }

private:
    void showValues();
    void readValues();
    void showEntry();
    void readEntry();
    // Reads the controls, runs the change and shows the result.
    template <class F>
    void act(F change);

    // Held by value, so edits stay in the page until the logic's Leave writes them to the sheet.
    CrossPageLogic m_logic;
    tablepages::StepSpin *m_fixed = nullptr, *m_title = nullptr, *m_repeat = nullptr,
                         *m_judge = nullptr, *m_widen = nullptr, *m_lineWidth = nullptr,
                         *m_entryColumn = nullptr, *m_entryWidth = nullptr,
                         *m_grouping = nullptr, *m_lineMove = nullptr;
    QCheckBox *m_everyPage = nullptr, *m_fold = nullptr, *m_keepEqual = nullptr,
              *m_vertical = nullptr, *m_link = nullptr;
    // Same length as the shrink array in the logic's values; the two sizes have to change
    // together.
    std::array<QCheckBox *, 4> m_shrink{};
    QLineEdit *m_gap = nullptr, *m_split = nullptr, *m_judgeColumn = nullptr,
              *m_totalSuffix = nullptr, *m_emphasisSuffix = nullptr, *m_entryText = nullptr;
    std::array<QRadioButton *, 2> m_splitMode{}, m_fill{}, m_edges{}, m_entryFill{},
        m_entryTextColour{};
    std::array<QRadioButton *, 3> m_position{};
    QComboBox *m_totalRow = nullptr, *m_emphasisRow = nullptr, *m_direction = nullptr;
    ColourSwatchButton *m_fillColour = nullptr, *m_entryFillColour = nullptr,
                       *m_entryTextColourButton = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_add = nullptr, *m_delete = nullptr;
    bool m_updating = false;
};

} // namespace crosspages
