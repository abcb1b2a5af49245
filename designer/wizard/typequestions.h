#pragma once
// The form-type questions without widgets: up to three yes-or-no questions
// lead to a picture of the resulting form type; a click on the picture
// answers 0 summary table, 1 single sheet or 2 ladder.

namespace wizard {

class TypeQuestions
{
public:
    // Radio ids: first question 1094/1095, second 1097/1099, third 1100/1101.
    static constexpr int kFirstOne = 1094, kFirstMany = 1095;
    static constexpr int kSecondOneLine = 1097, kSecondLines = 1099;
    static constexpr int kThirdBlank = 1100, kThirdRuled = 1101;

    int first = -1;
    int second = -1;
    int third = -1;
    bool secondShown = false;
    bool thirdShown = false;
    // The result picture: 0 hidden, 1 single sheet, 2 ladder, 3 summary table.
    int resultKind = 0;

    // A click on one of the six radios.
    void Click(int radio);
    // A click on the result picture: the answer, or -1 while the picture is
    // hidden (the path is not finished and the dialog cannot end with OK).
    int ClickResult() const;
    // The confirmation picture's bitmap for an answer (428, 364, 429).
    static int ConfirmationBitmap(int answer);
    // The result picture's bitmap for a kind (447, 449, 448; 0 none).
    static int ResultBitmap(int kind);

private:
    void ShowSecondQuestion(bool show);
    void ShowThirdQuestion(bool show);
};

} // namespace wizard
