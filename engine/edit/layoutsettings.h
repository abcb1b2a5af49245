#pragma once
// The write-back of the designer's layout dialogs: the sticker sheet, one
// sticker's display area, the ladder bands, the form's compatibility
// switches and the logo. Each Apply is one user action: every changed value
// is recorded first, then stored; nothing is recorded when nothing changed.
// Lengths as the form stores them.

#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <vector>

class CRaderGroup;

class FormDocument;
class FormEditor;

namespace layoutsettings {

// The sticker sheet (0.01 mm; the height stored negative; order 1 column by
// column).
struct StickerSheetValues {
    int hstart = 0;
    int vstart = 0;
    int columns = 0;
    int rows = 0;
    int width = 0;
    int height = 0;
    int order = 0;
    friend bool operator==(const StickerSheetValues &, const StickerSheetValues &) = default;
};
StickerSheetValues CurrentStickerSheet(const FormDocument &doc);
// Kind 13 on the engine's recorder, marker 103. A moved start takes the
// objects of the first label and the display area along, as dragging the
// label's edge on the ruler does, so that the labels keep their layout.
// 1 when anything changed.
int ApplyStickerSheet(FormEditor &editor, FormDocument &doc, const StickerSheetValues &values);

// The display area of one sticker (0.1 mm; frame 0 none, 1 rectangle, 2
// rounded, 3 ellipse).
struct DisplayAreaValues {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int shape = 0;
    int corner = 0;
    friend bool operator==(const DisplayAreaValues &, const DisplayAreaValues &) = default;
};
DisplayAreaValues CurrentDisplayArea(const FormDocument &doc);
// Kind 27 on the view's recorder, no marker. 1 when anything changed.
int ApplyDisplayArea(FormEditor &editor, FormDocument &doc, const DisplayAreaValues &values);

// The ladder bands (0.01 mm, stored order) and the alternate-row fill.
struct LadderAreaValues {
    std::array<int, 9> values{};
    COLORREF colour = kColorNotSet;
    int stripe = 0;
    int stripeStart = 0;
};
// Kind 13, marker 104. A changed report-footer height (value 8) also records
// the document's report-footer flag (kind 42) when one is given and sets it:
// 1 while the height is below -1. 0 nothing changed, 1 changed, 2 changed
// with the report-footer height.
int ApplyLadderArea(FormEditor &editor, FormDocument &doc, const LadderAreaValues &values,
                    int *reportFooterFlag = nullptr);

// The compatibility switches as their dialog shows them (each 0 or 1;
// wideLines is the opposite of the stored table-line flag).
struct OtherSettings {
    int wideLines = 0;
    int fontHeightMatch = 0;
    int ladderFineHeights = 0;
    int macroRecursion = 0;
    int barcodeRectFit = 0;
    friend bool operator==(const OtherSettings &, const OtherSettings &) = default;
};
OtherSettings CurrentOtherSettings(const FormDocument &doc);
struct OtherSettingsResult {
    bool changed = false;
    bool fontHeightChanged = false;
    int macroSwitched = -1;   // -1 unchanged, 0 switched off, 1 on
};
// Kind 37 for each changed value in one step, but the macro switch, which is
// stored without a record.
OtherSettingsResult ApplyOtherSettings(FormEditor &editor, FormDocument &doc,
                                       const OtherSettings &values);

// The logo mode (0 normal, 1 text, 2 image) and its text, recorded with the
// operation settings' kind 36. 1 when either changed.
int ApplyLogoSettings(FormEditor &editor, FormDocument &doc, int mode, const QString &text);

// The ladder group dialog's OK: the edited groups with the one structural
// change (mode 1 a group inserted at `index`, -1 group `index` removed, 0
// none), as one undo step closed by marker 105. A form that breaks on its
// data columns (`dataBreak`) has those break settings reset to -1 in the
// same step (kind 21), since the groups break it from now on. 1 when
// applied, 0 when refused (nothing recorded).
int ApplyLadderGroups(FormEditor &editor, FormDocument &doc, const std::vector<CRaderGroup> &groups,
                      int mode, int index, bool dataBreak);

} // namespace layoutsettings
