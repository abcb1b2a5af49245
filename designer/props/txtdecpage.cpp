#include "designer/props/txtdecpage.h"

#include <algorithm>

int DirectionCodeOf(bool vertical, bool turned90, bool address)
{
    if (!vertical)
        return 0;
    return turned90 ? 11 : address ? 101 : 1;
}

void SplitDirectionCode(int code, bool *vertical, bool *turned90, bool *address)
{
    *vertical = code % 10 != 0;
    *turned90 = code / 10 % 10 != 0;
    *address = code / 100 % 10 != 0;
}

namespace {

QString spun(const QString &text, int step, int minimum, int maximum)
{
    const int typed = ReadPageNumber(text).value_or(0);
    return QString::number(std::clamp(typed - step, minimum, maximum));
}

// Reads a number in range; on failure fills the prompt.
bool readInRange(const QString &text, int minimum, int maximum, int *value, QString *prompt)
{
    const std::optional<int> typed = ReadPageNumber(text);
    if (typed && *typed >= minimum && *typed <= maximum) {
        *value = *typed;
        return true;
    }
    if (prompt)
        *prompt = typed ? PageRangePrompt(minimum, maximum) : PageNumberPrompt();
    return false;
}

} // namespace

void TxtDecPageLogic::LoadDirection(int code)
{
    SplitDirectionCode(code, &vertical, &turned90, &address);
}

void TxtDecPageLogic::LoadEvenSpacing(const QString &sheetText)
{
    evenOn = !sheetText.isEmpty();
    evenCountText = sheetText == QStringLiteral("-1") ? QString() : sheetText;
}

void TxtDecPageLogic::LoadOffsets(const TextOffsetBlock &block)
{
    updateOffsets = block.update != 0;
    offsetAuto = block.offsetSet == 0;
    offsetXText = QString::number(offsetAuto ? 0 : block.x);
    offsetYText = QString::number(offsetAuto ? 0 : block.y);
}

void TxtDecPageLogic::Activate()
{
    m_shownCharSpace = ReadPageNumber(charSpaceText).value_or(0);
    m_shownLineSpace = ReadPageNumber(lineSpaceText).value_or(0);
}

bool TxtDecPageLogic::rotated() const
{
    return !rotationText.isEmpty() && rotationText != QStringLiteral("0");
}

TxtDecEnables TxtDecPageLogic::Enables() const
{
    TxtDecEnables e;
    const bool turn = rotated();
    const bool count = counted();
    e.layouts = !turn && !count && !(multiSelection && evenOn);
    e.alignments = !turn;
    e.evenCheck = !turn && layout <= 0;
    e.evenCount = evenOn && !turn;
    e.spacing = !turn && !count;
    e.vertical = !turn && !count;
    e.verticalOptions = e.vertical && vertical;
    e.shrink = !count;
    e.rotation = !evenOn && !vertical && shrink != 1 && layout <= 0;
    e.kinsoku = layout == 2 || layout == 3;
    e.background = !multiSelection;
    e.backgroundColour = e.background && background != kColorNotSet;
    e.numberFormat = convert == 1;
    e.dateFormat = convert == 2;
    e.rounding = convert == 1;
    e.decimals = convert == 1 && rounding > 0;
    e.diagonal = pageMode != 0 && convert != 2;
    e.offsetAuto = !multiSelection || updateOffsets;
    e.offsets = e.offsetAuto && !offsetAuto;
    return e;
}

TxtDecVisibility TxtDecPageLogic::Visible() const
{
    TxtDecVisibility v;
    v.textChange = pageMode != 0;
    v.references = pageMode != 0;
    v.shrink = pageMode != 0;
    v.diagonal = pageMode != 0;
    v.kinsoku = pageMode == 1;
    v.update = multiSelection;
    return v;
}

void TxtDecPageLogic::clearVertical()
{
    if (vertical || turned90 || address)
        directionChanged = true;
    vertical = false;
    turned90 = false;
    address = false;
}

void TxtDecPageLogic::SetRotationText(const QString &text)
{
    rotationText = text;
    // Any change of the angle ends vertical writing and its turned characters.
    if (vertical || turned90)
        directionChanged = true;
    vertical = false;
    turned90 = false;
    if (!rotated())
        return;
    hAlign = 0;
    vAlign = 0;
    layout = 0;
    if (evenOn)
        evenChanged = true;
    evenOn = false;
    evenCountText.clear();
    charSpaceText = QStringLiteral("0");
    lineSpaceText = QStringLiteral("0");
    clearVertical();
}

void TxtDecPageLogic::SetEvenOn(bool on)
{
    evenOn = on;
    evenChanged = true;
    if (on)
        layout = 0;
    else
        evenCountText.clear();
}

void TxtDecPageLogic::SetEvenCount(const QString &text)
{
    evenCountText = text == QStringLiteral("0") ? QString() : text;
    evenChanged = true;
    if (evenCountText.isEmpty())
        return;
    layout = 0;
    if (shrink == 1)
        shrinkChanged = true;
    shrink = 0;
    charSpaceText = QStringLiteral("0");
    lineSpaceText = QStringLiteral("0");
    clearVertical();
}

void TxtDecPageLogic::ChooseLayout(int code)
{
    if (code < 0 || code > 3)
        return;
    layout = code;
    if (evenOn)
        evenChanged = true;
    evenOn = false;
    evenCountText.clear();
    if (code <= 1)
        kinsoku = 0;
}

void TxtDecPageLogic::SetVertical(bool on)
{
    vertical = on;
    turned90 = false;
    if (!on)
        address = false;
    directionChanged = true;
}

void TxtDecPageLogic::SetTurned90(bool on)
{
    turned90 = on && vertical;
    if (turned90)
        address = false;
    directionChanged = true;
}

void TxtDecPageLogic::SetAddress(bool on)
{
    address = on && vertical;
    if (address)
        turned90 = false;
    directionChanged = true;
}

void TxtDecPageLogic::SetShrink(bool on)
{
    shrink = on ? 1 : 0;
    shrinkChanged = true;
}

void TxtDecPageLogic::ChooseConvert(int code)
{
    if (code < 0 || code > 2)
        return;
    convert = code;
    rounding = 0;
    decimalsText = QStringLiteral("0");
    if (code != 1)
        numberFormat.clear();
    if (code != 2)
        dateFormat.clear();
    // A date has no empty-field diagonal; the others start without one.
    diagonal = code == 2 ? -1 : 0;
}

void TxtDecPageLogic::ChooseRounding(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    rounding = mode;
    if (mode == 0)
        decimalsText = QStringLiteral("0");
}

void TxtDecPageLogic::ChooseBackground(bool present)
{
    background = present ? COLORREF(0xFFFFFF) : kColorNotSet;
    backgroundChanged = true;
}

void TxtDecPageLogic::SetBackgroundColour(COLORREF colour)
{
    background = colour;
    backgroundChanged = true;
}

void TxtDecPageLogic::SetOffsetAuto(bool on)
{
    offsetAuto = on;
    if (on) {
        offsetXText = QStringLiteral("0");
        offsetYText = QStringLiteral("0");
        return;
    }
    // A third and a sixth of the font height sit the text well inside a frame.
    offsetXText = QString::number(std::clamp(fontHeight / 3, 0, kMaxOffset));
    offsetYText = QString::number(std::clamp(fontHeight / 6, 0, kMaxOffset));
}

void TxtDecPageLogic::SetUpdateOffsets(bool on)
{
    updateOffsets = on;
}

void TxtDecPageLogic::SpinCharSpace(int step)
{
    charSpaceText = spun(charSpaceText, step, kMinSpace, kMaxSpace);
}

void TxtDecPageLogic::SpinLineSpace(int step)
{
    lineSpaceText = spun(lineSpaceText, step, kMinSpace, kMaxSpace);
}

void TxtDecPageLogic::SpinDecimals(int step)
{
    decimalsText = spun(decimalsText, step, 0, kMaxDecimals);
}

QString TxtDecPageLogic::EvenSpacingText() const
{
    if (!evenOn)
        return QString();
    return evenCountText.isEmpty() ? QStringLiteral("-1") : evenCountText;
}

TextOffsetBlock TxtDecPageLogic::Offsets() const
{
    TextOffsetBlock block;
    block.update = updateOffsets ? 1 : 0;
    if (offsetAuto) {
        block.x = TextOffsetBlock::kAutomatic;
        block.y = TextOffsetBlock::kAutomatic;
        return block;
    }
    block.offsetSet = 1;
    block.x = std::clamp(ReadPageNumber(offsetXText).value_or(0), 0, kMaxOffset);
    block.y = std::clamp(ReadPageNumber(offsetYText).value_or(0), 0, kMaxOffset);
    return block;
}

int TxtDecPageLogic::RoundingCode() const
{
    if (rounding < 0)
        return 0xFF;
    if (rounding == 0)
        return 0;
    return std::clamp(ReadPageNumber(decimalsText).value_or(0), 0, kMaxDecimals) * 10
        + rounding;
}

PageFocus TxtDecPageLogic::Leave(QString *prompt)
{
    if (!readInRange(charSpaceText, kMinSpace, kMaxSpace, &charSpace, prompt))
        return PageFocus::CharSpace;
    if (!readInRange(lineSpaceText, kMinSpace, kMaxSpace, &lineSpace, prompt))
        return PageFocus::LineSpace;
    if (evenOn && !evenCountText.isEmpty()) {
        // The record keeps the count in one signed byte.
        int count = 0;
        if (!readInRange(evenCountText, 1, 127, &count, prompt))
            return PageFocus::EvenCount;
    }
    if (rounding > 0 && !readInRange(decimalsText, 0, kMaxDecimals, &decimals, prompt))
        return PageFocus::Decimals;
    if (rounding <= 0)
        decimals = 0;
    if (!offsetAuto) {
        int x = 0;
        int y = 0;
        if (!readInRange(offsetXText, 0, kMaxOffset, &x, prompt))
            return PageFocus::OffsetX;
        if (!readInRange(offsetYText, 0, kMaxOffset, &y, prompt))
            return PageFocus::OffsetY;
    }
    charSpaceChanged = charSpaceChanged || charSpace != m_shownCharSpace;
    lineSpaceChanged = lineSpaceChanged || lineSpace != m_shownLineSpace;
    const std::optional<int> angle = ReadPageNumber(rotationText);
    if (!angle || *angle < -kMaxRotation || *angle > kMaxRotation) {
        if (prompt)
            *prompt = angle ? QStringLiteral("回転角度は-180度～180度の間に設定してください。")
                            : PageNumberPrompt();
        return PageFocus::Rotation;
    }
    rotation = *angle;
    return PageFocus::None;
}
