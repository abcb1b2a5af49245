#pragma once
// "ｸﾞﾗﾌ選択": the dialog in which the user picks a chart's kind among 21
// choices (push-like buttons in the groups "平面", "角柱", "円柱" and "３D
// （立体）") and, for a stock chart, which price columns its data holds. It
// only shows and returns the choice; the caller converts it with
// chartdesign::ChoiceToChartType. The stock choice cannot be newly chosen:
// its variants are shown only for a chart that is a stock chart already.

#include <QDialog>
#include <QString>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QToolButton;

namespace uichart {

// The dialog's values and rules, without widgets.
class GraphSelectLogic {
public:
    int choice = 0;    // 0-20
    int variant = 0;   // 0-3

    void SetChoice(int c, int v)
    {
        choice = c;
        variant = v;
    }
    // The stock variants and their note are shown for the stock choice only.
    bool VariantsShown() const;
    // A click on a choice button.
    void Choose(int c) { choice = c; }
    // OK: false when a value lies outside its range (the dialog stays).
    bool Valid() const;

    struct ChoiceText {
        const char *text;
        const char *group;
    };
    // The button text and group of each choice, in choice order.
    static const std::array<ChoiceText, 21> &Choices();
    static const std::array<const char *, 4> &VariantTexts();
};

class CGraphSelectDlg : public QDialog {
public:
    explicit CGraphSelectDlg(QWidget *parent = nullptr);

    void SetChoice(int choice, int variant);
    // The values after OK.
    void GetChoice(int &choice, int &variant) const;
    GraphSelectLogic &Logic() { return m_logic; }

    QToolButton *ChoiceButton(int choice) const { return m_choices[size_t(choice)]; }
    QRadioButton *VariantButton(int variant) const { return m_variants[size_t(variant)]; }
    QLabel *VariantNote() const { return m_note; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showValues();

    GraphSelectLogic m_logic;
    std::array<QToolButton *, 21> m_choices{};
    std::array<QRadioButton *, 4> m_variants{};
    QButtonGroup *m_choiceGroup = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace uichart
