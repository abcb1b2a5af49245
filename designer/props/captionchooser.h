#pragma once
// "表示プロパティー": which property of the objects the canvas shows as
// their caption text (0 face name ... 8 selection lock). The caller sets the
// value before the run and reads it after OK; a value outside 0-8 shows no
// button chosen and reads back as -1.

#include <QDialog>

#include <array>

class QRadioButton;

class CDispPropatyData : public QDialog {
public:
    static constexpr int kChoices = 9;
    explicit CDispPropatyData(QWidget *parent);

    static const std::array<const char16_t *, kChoices> &ChoiceTexts();
    static QString Hint();
    // The value as the buttons read it back: -1 outside 0-8.
    static int Normalised(int value) { return value >= 0 && value < kChoices ? value : -1; }

    void SetValue(int value);
    int Value() const;
    QRadioButton *Choice(int i) const { return m_choices[size_t(i)]; }

private:
    std::array<QRadioButton *, kChoices> m_choices{};
};
