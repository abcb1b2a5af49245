#include "designer/props/strsenpage.h"

#include <algorithm>

void StrSenPageLogic::Load(int kind, int frameWidth, int kindOfLine, COLORREF frameColour)
{
    frameKind = kind;
    width = frameWidth;
    lineKind = kindOfLine;
    colour = frameColour;
    widthText = HasFrame() ? QString::number(width) : QString();
}

void StrSenPageLogic::ChooseFrame(int kind)
{
    if (kind < 0 || kind > 2)
        return;
    frameKind = kind;
    if (kind == 0) {
        width = -1;
        widthText.clear();
        return;
    }
    if (width <= 0) {
        width = 1;
        widthText = QStringLiteral("1");
    }
    if (lineKind < 0)
        lineKind = 0;
    if (colour == kColorNotSet)
        colour = 0;
}

void StrSenPageLogic::Spin(int step)
{
    const int typed = ReadPageNumber(widthText).value_or(0);
    widthText = QString::number(std::clamp(typed - step, 0, kMaxWidth));
}

PageFocus StrSenPageLogic::Leave(QString *prompt)
{
    if (!HasFrame())
        return PageFocus::None;
    const std::optional<int> typed = ReadPageNumber(widthText);
    if (!typed || *typed < 0 || *typed > kMaxWidth) {
        if (prompt)
            *prompt = typed ? PageRangePrompt(0, kMaxWidth) : PageNumberPrompt();
        return PageFocus::Width;
    }
    width = *typed;
    return PageFocus::None;
}
