#pragma once
// The two text pages of the sheet for objects of different kinds, without
// widgets: "文字設定" (even spacing, vertical writing, frame without data,
// shrinking, number or date text, the text offset) and "文字数設定" (a width
// by character count). Every choice starts unchanged; only what the user
// touches reaches the objects.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"
#include "designer/props/txtdecpage.h"

#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The even-spacing text of an untouched mixed sheet.
inline const QString kEvenSpacingNotSelected = QStringLiteral("NotSelect");
constexpr int kDirectionUnchanged = 0xFF;

struct MixedTextEnables {
    bool evenCount = false;
    bool verticalChoices = true;
    bool turned90 = false;
    bool address = false;
    bool shrinkChoices = true;
    bool numberFormat = false;
    bool dateFormat = false;
    bool decimals = false;
    bool rounding = false;
    bool numberReference = false;
    bool dateReference = false;
    bool offsetAuto = false;
    bool offsets = false;
};

class MixedTextPageLogic {
public:
    int evenChoice = -1;      // 0 "割付しない", 1 "割付する"
    QString evenCountText;
    int verticalChoice = -1;  // 0 "縦書きしない", 1 "縦書きする"
    bool turned90 = false;
    bool address = false;
    int frameAlways = -1;
    int shrink = -1;
    int convert = -1;         // 0 "無し", 1 "数値書式", 2 "日付"
    QString numberFormat;
    QString dateFormat;
    QString decimalsText = QStringLiteral("0");
    int rounding = 0;
    // The sheet's offset block (written at once on every change) and the
    // font height the proposed offsets come from.
    TextOffsetBlock offsets;
    int fontHeight = 0;
    bool offsetAuto = true;
    QString offsetXText;
    QString offsetYText;

    MixedTextEnables enables;

    // Becoming active: the count, rotation and address boxes off, the offsets
    // from the sheet's block, the text-change group reset as for "無し".
    void Activate();

    void ChooseEvenSpacing(int choice);
    void SetEvenCount(const QString &text);
    void ChooseVertical(int choice);
    void SetTurned90(bool on);
    void SetAddress(bool on);
    void ChooseFrameAlways(int value) { frameAlways = value; }
    void ChooseShrink(int value) { shrink = value; }
    void ChooseConvert(int code);
    void ChooseRounding(int mode);
    void SetUpdate(bool on);
    void SetOffsetAuto(bool on);
    void SetOffsetText(bool xAxis, const QString &text);

    // Leaving: the sheet's even-spacing text and the direction code.
    QString EvenSpacingText() const;
    int DirectionCode() const;
    int Decimals() const;
    PageFocus Leave(QString *prompt);

private:
    void resetTextChange();
    void writeOffsets();
};

class CharCountPageLogic {
public:
    QString countText;
    // The spin button: the typed number less the step.
    void Spin(int step);
    // The count to apply; 0 (nothing) for an empty, zero or negative count.
    int CountToApply() const;
};

// "文字設定" (dialog 362) of the mixed sheet; stores no page code.
class CComnHukuSelPropPage : public CPropPage {
public:
    explicit CComnHukuSelPropPage(CEditPropSheet &sheet);
    MixedTextPageLogic &Logic() { return m_logic; }
    QRadioButton *EvenButton(int i) const { return m_even[size_t(i)]; }
    QLineEdit *CountEdit() const { return m_count; }
    QRadioButton *VerticalButton(int i) const { return m_vertical[size_t(i)]; }
    QCheckBox *TurnedBox() const { return m_turned; }
    QCheckBox *AddressBox() const { return m_address; }
    QCheckBox *UpdateBox() const { return m_update; }
    QCheckBox *AutoBox() const { return m_auto; }
    QLineEdit *OffsetEdit(int i) const { return i == 0 ? m_offsetX : m_offsetY; }

    void SeedUnchanged() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    // Both text pages' settings (the count from "文字数設定").
    void Apply() override;

private:
    void refresh();
    void writeOffsets();

    MixedTextPageLogic m_logic;
    bool m_updating = false;
    std::array<QRadioButton *, 2> m_even{};
    QLineEdit *m_count = nullptr;
    std::array<QRadioButton *, 2> m_vertical{};
    QCheckBox *m_turned = nullptr;
    QCheckBox *m_address = nullptr;
    std::array<QRadioButton *, 2> m_frame{};
    std::array<QRadioButton *, 2> m_shrink{};
    std::array<QRadioButton *, 3> m_converts{};
    QLineEdit *m_numberFormat = nullptr;
    QPushButton *m_numberReference = nullptr;
    QLineEdit *m_dateFormat = nullptr;
    QPushButton *m_dateReference = nullptr;
    std::array<QRadioButton *, 4> m_roundings{};
    QLineEdit *m_decimals = nullptr;
    std::array<QPushButton *, 2> m_decimalSpins{};
    QCheckBox *m_update = nullptr;
    QCheckBox *m_auto = nullptr;
    QLineEdit *m_offsetX = nullptr;
    QLineEdit *m_offsetY = nullptr;
};

// "文字数設定" (dialog 253) of the mixed sheet.
class CComnLenSetPropPage : public CPropPage {
public:
    explicit CComnLenSetPropPage(CEditPropSheet &sheet);
    CharCountPageLogic &Logic() { return m_logic; }
    QLineEdit *CountEdit() const { return m_count; }

    bool ReadValues() override;
    // The count alone, when the sheet has no "文字設定" page to send it.
    void Apply() override;

private:
    CharCountPageLogic m_logic;
    QLineEdit *m_count = nullptr;
};

CPropPage *MakeMixedTextPage(CEditPropSheet &sheet);
CPropPage *MakeCharCountPage(CEditPropSheet &sheet);
