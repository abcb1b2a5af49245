#include "designer/props/linepages.h"

#include <algorithm>

void LineSenPageLogic::Activate(const ShapeSheetItems &sheet)
{
    m_showSharpJoin = sheet.joinsAllowed != 0;
    sharpJoin = m_showSharpJoin ? sheet.sharpJoin : 0;
    m_showArrows = sheet.objectKind == 3 && sheet.shapeCode == 0;
}

void LineSenPageLogic::SpinWidth(int steps)
{
    lineWidth = std::clamp(lineWidth + steps, 0, kMaxLineWidth);
}

bool LineSenPageLogic::SetWidthText(const QString &text, QString *message)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        if (message)
            *message = QStringLiteral("整数を入力してください。");
        return false;
    }
    if (value < 0 || value > kMaxLineWidth) {
        if (message)
            *message = QStringLiteral("%1 から %2 までの値を入力してください。")
                           .arg(0)
                           .arg(kMaxLineWidth);
        return false;
    }
    lineWidth = value;
    return true;
}

void LineSenPageLogic::Leave(ShapeSheetItems &sheet) const
{
    sheet.sharpJoin = sharpJoin;
}

void LineColorPageLogic::Activate(const ShapeSheetItems &sheet)
{
    objectKind = sheet.objectKind;
    // A free line's shape code is its open flag; the other kinds' is the shape.
    m_canFill = objectKind == 7 ? sheet.shapeCode == 0 : sheet.shapeCode != 0;
    if (!m_canFill) {
        fill = kColorNotSet;
        return;
    }
    fillChoice = fill != kColorNotSet ? 1 : 0;
}

void LineColorPageLogic::ChooseNoFill()
{
    fillChoice = 0;
    fill = kColorNotSet;
    second = kColorNotSet;
}

void LineColorPageLogic::ChooseFill()
{
    fillChoice = 1;
    fill = RGB(255, 255, 255);
    second = RGB(255, 255, 255);
}

void LineColorPageLogic::ChoosePattern(int code)
{
    if (code >= 0 && code < kPatternCount)
        pattern = code;
}
