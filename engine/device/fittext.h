#pragma once
// Shrink-to-fit text: the font height of the text is lowered step by step
// until the measured block fits its rectangle, then the text is drawn at that
// height. Horizontal text is measured with the text layout, vertical text with
// the vertical layout. The caller's font is selected again afterwards.

#include "engine/device/textdevice.h"
#include "platform/wintypes.h"

#include <QString>

class CFDC;

// The designer lowers a one-line text proportionally first; the control
// lowers it one unit per pass and clamps positive heights at 10 units too.
enum class FitRules { Designer, Control };

// vertical 0: p1 tags, p2 character spacing, p3 line spacing, p4 non-zero
// draws with even spacing. vertical non-zero: p2 character spacing, p3 column
// spacing, p4 even spacing; p1 unused. Nothing is drawn for an empty text or
// rectangle; a text that does not fit even at 10 units is drawn at the last
// height tried.
void DrawTextFitted(int vertical, TextDevice &device, QString &text, RECT *rect, UINT flags,
                    int p1, int p2, int p3, int p4, FitRules rules = FitRules::Designer);
void DrawTextFitted(int vertical, CFDC *dc, QString &text, RECT *rect, UINT flags, int p1,
                    int p2, int p3, int p4, FitRules rules = FitRules::Designer);

// The font height (lfHeight) DrawTextFitted draws the text with.
int FittedFontHeight(int vertical, TextDevice &device, const QString &text, const RECT &rect,
                     UINT flags, int p1, int p2, int p3, int p4,
                     FitRules rules = FitRules::Designer);
