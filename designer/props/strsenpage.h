#pragma once
// The text's ruled-lines page "罫線" without widgets: no frame, a box or an
// underline, with its width (0.1 mm, held as the edit's text while the page
// is open), line kind and colour.

#include "designer/props/textpagecommon.h"
#include "platform/wintypes.h"

#include <QString>

constexpr int kRuledLinesPageCode = 13;

class StrSenPageLogic {
public:
    // The record keeps the width in one signed byte.
    static constexpr int kMaxWidth = 127;

    int frameKind = -1;  // 0 none, 1 box, 2 underline; -1 unchanged
    int width = -1;      // -1 without a frame
    QString widthText;
    int lineKind = -1;   // 0 solid, 1 dotted, 2 dashed
    COLORREF colour = kColorNotSet;

    // The launcher's values; a frame shows its width as text.
    void Load(int kind, int frameWidth, int kindOfLine, COLORREF frameColour);

    bool HasFrame() const { return frameKind == 1 || frameKind == 2; }
    // The width, its spin button, the line kinds and "罫線色" follow the frame.
    bool ControlsEnabled() const { return HasFrame(); }

    // "無し", "外枠" or "アンダーライン". A new frame proposes width 1, solid,
    // black for what was unset.
    void ChooseFrame(int kind);
    // The spin button: the typed number less the step, never below 0.
    void Spin(int step);

    // Leaving: the width from its text when a frame is chosen.
    PageFocus Leave(QString *prompt);
};
