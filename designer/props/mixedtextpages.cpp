#include "designer/props/mixedtextpages.h"

#include <algorithm>

void MixedTextPageLogic::Activate()
{
    enables.evenCount = false;
    enables.turned90 = false;
    enables.address = false;
    offsetAuto = offsets.offsetSet == 0;
    if (offsetAuto) {
        offsetXText = QStringLiteral("0");
        offsetYText = QStringLiteral("0");
    } else {
        offsetXText = QString::number(offsets.x);
        offsetYText = QString::number(offsets.y);
    }
    enables.offsetAuto = offsets.update != 0;
    enables.offsets = !offsetAuto;
    resetTextChange();
}

void MixedTextPageLogic::resetTextChange()
{
    numberFormat.clear();
    dateFormat.clear();
    decimalsText = QStringLiteral("0");
    enables.numberFormat = false;
    enables.dateFormat = false;
    enables.decimals = false;
    enables.rounding = false;
    enables.numberReference = false;
    enables.dateReference = false;
}

void MixedTextPageLogic::ChooseEvenSpacing(int choice)
{
    evenChoice = choice;
    if (choice == 0) {
        evenCountText.clear();
        enables.evenCount = false;
        enables.verticalChoices = true;
        enables.shrinkChoices = true;
        return;
    }
    enables.evenCount = true;
    if (!evenCountText.isEmpty()) {
        enables.shrinkChoices = false;
        shrink = -1;
    }
}

void MixedTextPageLogic::SetEvenCount(const QString &text)
{
    evenCountText = text == QStringLiteral("0") ? QString() : text;
    if (!evenCountText.isEmpty()) {
        enables.verticalChoices = false;
        enables.turned90 = false;
        enables.address = false;
        enables.shrinkChoices = false;
        return;
    }
    enables.verticalChoices = true;
    enables.turned90 = false;
    enables.address = false;
    enables.shrinkChoices = false;
}

void MixedTextPageLogic::ChooseVertical(int choice)
{
    verticalChoice = choice;
    enables.turned90 = choice == 1;
    enables.address = choice == 1;
}

void MixedTextPageLogic::SetTurned90(bool on)
{
    turned90 = on;
    if (on)
        address = false;
}

void MixedTextPageLogic::SetAddress(bool on)
{
    address = on;
    if (on)
        turned90 = false;
}

void MixedTextPageLogic::ChooseConvert(int code)
{
    convert = code;
    if (code == 0) {
        resetTextChange();
        return;
    }
    if (code == 1) {
        dateFormat.clear();
        enables.numberFormat = true;
        enables.rounding = true;
        enables.numberReference = true;
        enables.dateFormat = false;
        enables.decimals = false;
        enables.dateReference = false;
        return;
    }
    decimalsText = QStringLiteral("0");
    rounding = 0;
    numberFormat.clear();
    enables.dateFormat = true;
    enables.dateReference = true;
    enables.numberFormat = false;
    enables.decimals = false;
    enables.rounding = false;
    enables.numberReference = false;
}

void MixedTextPageLogic::ChooseRounding(int mode)
{
    rounding = mode;
    if (mode == 0)
        decimalsText = QStringLiteral("0");
    enables.decimals = mode != 0;
}

void MixedTextPageLogic::SetUpdate(bool on)
{
    offsets.update = on ? 1 : 0;
    enables.offsetAuto = on;
}

void MixedTextPageLogic::SetOffsetAuto(bool on)
{
    offsetAuto = on;
    if (on) {
        offsetXText.clear();
        offsetYText.clear();
    } else {
        offsetXText = QString::number(std::clamp(fontHeight / 3, 0, 100));
        offsetYText = QString::number(std::clamp(fontHeight / 6, 0, 100));
    }
    enables.offsets = !on;
    writeOffsets();
}

void MixedTextPageLogic::SetOffsetText(bool xAxis, const QString &text)
{
    (xAxis ? offsetXText : offsetYText) = text;
    writeOffsets();
}

void MixedTextPageLogic::writeOffsets()
{
    if (offsetAuto) {
        offsets.offsetSet = 0;
        offsets.x = TextOffsetBlock::kAutomatic;
        offsets.y = TextOffsetBlock::kAutomatic;
        return;
    }
    offsets.offsetSet = 1;
    // Out of range is refused when the page is left; the block never holds it.
    offsets.x = std::clamp(ReadPageNumber(offsetXText).value_or(0), 0, 100);
    offsets.y = std::clamp(ReadPageNumber(offsetYText).value_or(0), 0, 100);
}

QString MixedTextPageLogic::EvenSpacingText() const
{
    if (evenChoice < 0)
        return kEvenSpacingNotSelected;
    if (evenChoice == 0)
        return QString();
    return evenCountText.isEmpty() ? QStringLiteral("-1") : evenCountText;
}

int MixedTextPageLogic::DirectionCode() const
{
    if (verticalChoice < 0)
        return kDirectionUnchanged;
    if (verticalChoice == 0)
        return 0;
    return turned90 ? 11 : address ? 101 : 1;
}

int MixedTextPageLogic::Decimals() const
{
    return std::clamp(ReadPageNumber(decimalsText).value_or(0), 0, TxtDecPageLogic::kMaxDecimals);
}

PageFocus MixedTextPageLogic::Leave(QString *prompt)
{
    const auto refuse = [prompt](const std::optional<int> &typed, int minimum, int maximum) {
        if (prompt)
            *prompt = typed ? PageRangePrompt(minimum, maximum) : PageNumberPrompt();
    };
    if (evenChoice == 1 && !evenCountText.isEmpty()) {
        const std::optional<int> count = ReadPageNumber(evenCountText);
        if (!count || *count < 1 || *count > 127) {
            refuse(count, 1, 127);
            return PageFocus::EvenCount;
        }
    }
    if (convert == 1 && rounding != 0) {
        const std::optional<int> digits = ReadPageNumber(decimalsText);
        if (!digits || *digits < 0 || *digits > TxtDecPageLogic::kMaxDecimals) {
            refuse(digits, 0, TxtDecPageLogic::kMaxDecimals);
            return PageFocus::Decimals;
        }
    }
    if (!offsetAuto) {
        for (const bool xAxis : {true, false}) {
            const std::optional<int> typed = ReadPageNumber(xAxis ? offsetXText : offsetYText);
            if (!typed || *typed < 0 || *typed > 100) {
                refuse(typed, 0, 100);
                return xAxis ? PageFocus::OffsetX : PageFocus::OffsetY;
            }
        }
    }
    return PageFocus::None;
}

void CharCountPageLogic::Spin(int step)
{
    const int typed = ReadPageNumber(countText).value_or(0);
    countText = QString::number(std::clamp(typed - step, 0, 999));
}

int CharCountPageLogic::CountToApply() const
{
    const std::optional<int> count = ReadPageNumber(countText);
    return count && *count > 0 ? *count : 0;
}
