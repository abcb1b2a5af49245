/*
 * Follows the answers through a short decision tree and keeps the resulting form type ready. Click
 * stores an answer, resets the questions that depend on it and sets resultKind, where 0 means the
 * path is unfinished. ClickResult then turns the finished path into the dialog's answer, whose
 * numbers differ from the kinds: kind 3 is answer 0.
 */
#include "designer/wizard/typequestions.h"

namespace wizard {

void TypeQuestions::ShowSecondQuestion(bool show)
{
    secondShown = show;
    second = -1;
}

void TypeQuestions::ShowThirdQuestion(bool show)
{
    thirdShown = show;
    third = -1;
}

void TypeQuestions::Click(int radio)
{
    switch (radio) {
    case kFirstOne:
        first = 0;
        resultKind = 1;
        ShowSecondQuestion(false);
        ShowThirdQuestion(false);
        break;
    case kFirstMany:
        first = 1;
        resultKind = 0;
        ShowSecondQuestion(true);
        ShowThirdQuestion(false);
        break;
    case kSecondOneLine:
        second = 0;
        // One line per record does not settle the type yet, so a picture shown earlier is hidden
        // until the third question is answered.
        resultKind = 0;
        ShowThirdQuestion(true);
        break;
    case kSecondLines:
        second = 1;
        resultKind = 2;
        ShowThirdQuestion(false);
        break;
    case kThirdBlank:
        third = 0;
        resultKind = 3;
        break;
    case kThirdRuled:
        third = 1;
        resultKind = 2;
        break;
    default: break;
    }
}

int TypeQuestions::ClickResult() const
{
    if (resultKind == 0)
        return -1;
    // This must come before the next test: after kFirstOne the third answer is -1, and that test
    // would return 2.
    if (first == 0)
        return 1;
    if (second == 1 || third != 0)
        return 2;
    return 0;
}

int TypeQuestions::ConfirmationBitmap(int answer)
{
    switch (answer) {
    case 1: return 428;
    case 2: return 364;
    case 0: return 429;
    default: return 0;
    }
}

int TypeQuestions::ResultBitmap(int kind)
{
    switch (kind) {
    case 1: return 447;
    case 2: return 449;
    case 3: return 448;
    default: return 0;
    }
}

} // namespace wizard
