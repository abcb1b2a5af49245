#pragma once
// The two text pages of the sheet for objects of different kinds, without
// widgets: "文字設定" (even spacing, vertical writing, frame without data,
// shrinking, number or date text, the text offset) and "文字数設定" (a width
// by character count). Every choice starts unchanged; only what the user
// touches reaches the objects.

#include "designer/props/textpagecommon.h"
#include "designer/props/txtdecpage.h"

#include <QString>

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
