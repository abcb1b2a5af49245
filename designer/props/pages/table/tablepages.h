#pragma once
// The table sheet's position ("表示位置", 308), ruled-line ("罫線", 309),
// character ("文字設定", 164) and colour ("色設定", 288) pages: thin widgets
// over the logic of tablepagelogic.h, on the sheet's table working copy.
// Controls carry their dialog ids as object names.

#include "designer/props/pages/table/tablepagelogic.h"
#include "designer/props/proppage.h"

#include <QRadioButton>
#include <QSpinBox>

#include <array>
#include <functional>

class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tablepages {

// A number field with arrows whose step the page decides (bounds, texts
// that stay); the minimum shows as empty when `emptyAtMinimum`.
class StepSpin : public QSpinBox {
public:
    StepSpin(QWidget *parent, const QString &name, int minimum, int maximum,
             bool emptyAtMinimum = false);
    std::function<int(int value, int steps)> step;
    // The field as its text (empty at the minimum when so made).
    QString Text() const;
    void SetText(const QString &text);
    void stepBy(int steps) override;

private:
    bool m_empty = false;
};

// Leaving a page: true when its check found nothing, else its message is
// shown and the page stays.
bool PageMayLeave(QWidget *page, const QString &message);

// The index of the checked radio, or `fallback` when none is.
template <size_t N>
int CheckedIndex(const std::array<QRadioButton *, N> &radios, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked())
            return int(i);
    return fallback;
}

class CTablePosPropPage : public CPropPage {
public:
    explicit CTablePosPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TablePosPageLogic &Logic() { return m_logic; }

private:
    void showFields();
    void readFields();

    TablePosPageLogic m_logic;
    std::array<StepSpin *, 4> m_xy{};     // page-1 x, y, later x, y
    std::array<QSpinBox *, 2> m_end{};    // page-1 end, later end
    QCheckBox *m_linked = nullptr;
    QPushButton *m_copy = nullptr;
    bool m_updating = false;
};

class CTableLinePropPage : public CPropPage {
public:
    explicit CTableLinePropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TableLinePageLogic &Logic() { return m_logic; }

private:
    void showFields();
    void readFields();

    TableLinePageLogic m_logic;
    StepSpin *m_keisendot = nullptr, *m_defVer = nullptr, *m_titleWidth = nullptr;
    StepSpin *m_titleHeight = nullptr, *m_rowWidth = nullptr, *m_gap = nullptr;
    StepSpin *m_nCount = nullptr, *m_nWidth = nullptr, *m_bottomWidth = nullptr;
    StepSpin *m_bottomHeight = nullptr;
    std::array<QRadioButton *, 2> m_outline{};
    std::array<QRadioButton *, 3> m_titleKind{};
    std::array<QRadioButton *, 4> m_rowKind{};
    std::array<QRadioButton *, 4> m_nKind{};
    std::array<QRadioButton *, 2> m_bottomKind{};
    bool m_updating = false;
};

class CTableStrPropPage : public CPropPage {
public:
    explicit CTableStrPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TableStrPageLogic &Logic() { return m_logic; }
    int IsDetailFontChanged() const { return m_logic.IsDetailFontChanged(); }

private:
    void FillFontCombos();
    void fillSizes(int area, int selected);
    void fontChosen(int area);
    void otherFaceChosen(int area);
    void showFields();
    void readFields();

    TableStrPageLogic m_logic;
    std::array<QComboBox *, 3> m_face{};
    std::array<QComboBox *, 3> m_size{};
    std::array<std::array<QRadioButton *, 4>, 3> m_drawType{};
    std::array<std::array<QRadioButton *, 3>, 3> m_vpos{};
    QSpinBox *m_addSpace = nullptr;
    bool m_updating = false;
};

class CTableColorPropPage : public CPropPage {
public:
    explicit CTableColorPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TableColorPageLogic &Logic() { return m_logic; }
    ColourSwatchButton *Button(TableColorPageLogic::Colour colour) const
    {
        return m_buttons[size_t(colour)];
    }
    // Shows each swatch with its colour (none for -1).
    void UpdateSwatches();

private:
    void showFields();

    TableColorPageLogic m_logic;
    std::array<ColourSwatchButton *, TableColorPageLogic::kColours> m_buttons{};
    std::array<std::array<QRadioButton *, 2>, TableColorPageLogic::kFills> m_fill{};
    std::array<QComboBox *, TableColorPageLogic::kFills> m_patterns{};
    std::array<QRadioButton *, 2> m_bandStart{};
    bool m_updating = false;
};

} // namespace tablepages
