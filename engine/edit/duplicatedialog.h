#pragma once
// The logic of the duplicate dialog (471 "複写"): its values, what opening it
// with a selection shows, the spin limits and "初期値". The widget only binds
// these fields; the view keeps the accepted values for the next use and then
// calls FormEditor::CopySelection and FormEditor::DuplicateSelection.

#include <QString>

struct DuplicateValues {
    int stepMethod = 1;   // 0 "自動" (never offered), 1 "領域指定", 2 "項目の最大値（幅,高）"
    int copies = 3;       // "複写個数"
    int direction = 0;    // 0 "下に", 1 "右に"
    int offset = 0;       // "オフセット", 0.1 mm
    int textLink = 0;     // "テキストのリンク情報もコピーする"
    friend bool operator==(const DuplicateValues &, const DuplicateValues &) = default;
};

class DuplicateDialogLogic {
public:
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 99;
    static constexpr int kMaxOffset = 99;

    // Opens with the values of the last use, the number of selected objects
    // and whether a text field is among them (the link box is shown and
    // checked then).
    DuplicateDialogLogic(const DuplicateValues &last, int selectionCount, bool textFieldSelected);

    static QString Title() { return QStringLiteral("複写"); }

    DuplicateValues &Values() { return m_values; }
    const DuplicateValues &Values() const { return m_values; }
    // One object: the step-method radios are disabled (the value is kept).
    bool StepMethodEnabled() const { return m_selectionCount != 1; }
    bool TextLinkVisible() const { return m_textLinkVisible; }

    // The spins: copies within 1..99, the offset within 0..99.
    void SpinCopies(int delta);
    void SpinOffset(int delta);
    // "初期値".
    void ResetToDefaults();
    // OK duplicates only with a positive number of copies.
    bool Accepts() const { return m_values.copies > 0; }

private:
    DuplicateValues m_values;
    int m_selectionCount = 0;
    bool m_textLinkVisible = false;
};
