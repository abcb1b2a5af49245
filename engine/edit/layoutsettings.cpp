// The write-back of the designer's layout dialogs: sticker sheet, sticker
// display area, ladder bands, the compatibility settings and the logo. Each
// OK is one undo step whose entries give back exactly what it changed.

#include "engine/edit/layoutsettings.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/layoutbands.h"
#include "engine/edit/recordedwriter.h"
#include "engine/model/formdocument.h"

#include <algorithm>

namespace {

// Layout values are the engine's records; the display area is the view's.
constexpr int kUndoLayout = 13;
// UndoEntry restores this kind from the view's recorder, so its values must be recorded there and
// not on the engine's.
constexpr int kUndoDisplayArea = 27;
constexpr int kUndoLogo = 36;
constexpr int kUndoOtherSettings = 37;
constexpr int kUndoReportFooterFlag = 42;
constexpr int kMarkerSticker = 103;
constexpr int kMarkerLadder = 104;
// Undoing an entry of this kind also rereads the distributor header and requests new layout and
// data.
constexpr int kUndoBreakSetting = 21;
constexpr int kMarkerLadderGroups = 105;

// The step of an action that is no dialog: opened at its first change.
std::function<int()> ownStep(UndoHistory &history, int &number)
{
    // The step opens when the writer first asks for a number, so an action that changes nothing
    // opens none. Both captures are references: the caller's number must start at 0, which means
    // not opened yet, and must outlive the writer.
    return [&history, &number] {
        if (number == 0)
            number = history.OpenStep();
        return number;
    };
}

// A dialog's writes share the session's step.
std::function<int()> dialogStep(UndoHistory &history)
{
    return [&history] { return history.DialogStep(); };
}

} // namespace

namespace layoutsettings {

StickerSheetValues CurrentStickerSheet(const FormDocument &doc)
{
    const LayoutSettings &l = doc.layout;
    // The braces fill StickerSheetValues by position, so this order must follow the order of its
    // members.
    return {l.m_nStickerStartX, l.m_nStickerStartY, l.m_nStickerCols, l.m_nStickerRows,
            l.m_nStickerWidth,  l.m_nStickerHeight, l.m_nStickerOrder};
}

int ApplyStickerSheet(FormEditor &editor, FormDocument &doc, const StickerSheetValues &v)
{
    LayoutSettings &l = doc.layout;
    UndoHistory &history = doc.m_undoHistory;
    UndoDialogSession session(history);
    // The start moves as the ruler's label edges do, with what the label holds.
    const auto narrow = [](int value) { return std::clamp(value, -32768, 32767); };
    // The start is compared and moved within the 16-bit range: a request of 40000 counts as 32767.
    // Both flags are taken before the ruler calls, which change the stored start.
    const bool movedX = l.m_nStickerStartX != narrow(v.hstart);
    const bool movedY = l.m_nStickerStartY != narrow(v.vstart);
    LayoutBands bands(editor, doc);
    constexpr int kLabelLeft = 101;
    constexpr int kLabelTop = 111;
    // The ruler calls run while the old start is still stored, so that the label's objects move
    // with it. Storing the new start first would leave no move to make.
    if (movedX)
        bands.ApplyRulerValue(kLabelLeft, narrow(v.hstart), 1);
    if (movedY)
        bands.ApplyRulerValue(kLabelTop, narrow(v.vstart), 1);
    RecordedWriter w(editor.State().m_undo, kUndoLayout, dialogStep(history));
    // After the ruler calls the start already holds its new value, so the sets below would see no
    // change in it. Without this line a dialog that only moved the start would return 0 and never
    // close its step with the marker.
    w.changed = movedX || movedY;
    w.set(l.m_nStickerStartX, v.hstart);
    w.set(l.m_nStickerStartY, v.vstart);
    w.set(l.m_nStickerCols, v.columns);
    w.set(l.m_nStickerRows, v.rows);
    w.set(l.m_nStickerWidth, v.width);
    w.set(l.m_nStickerHeight, v.height);
    w.set(l.m_nStickerOrder, v.order);
    if (!w.changed)
        return 0;
    // The marker closes the step. UndoLastStep works from the back of the history, so it meets the
    // marker first and asks before any value is restored.
    session.End(kMarkerSticker);
    return 1;
}

DisplayAreaValues CurrentDisplayArea(const FormDocument &doc)
{
    const PaperSettings &p = doc.paper;
    return {p.m_nLabelLeft, p.m_nLabelTop, p.m_nLabelWidth, p.m_nLabelHeight, p.m_nLabelShape,
            p.m_nLabelCorner};
}

int ApplyDisplayArea(FormEditor &editor, FormDocument &doc, const DisplayAreaValues &v)
{
    PaperSettings &p = doc.paper;
    int step = 0;
    // The values go to the view's recorder while the step number comes from the document's
    // history, which keeps the order of undo across both recorders.
    RecordedWriter w(editor.State().m_view.m_undo, kUndoDisplayArea,
                     ownStep(doc.m_undoHistory, step));
    w.set(p.m_nLabelLeft, v.left);
    w.set(p.m_nLabelTop, v.top);
    w.set(p.m_nLabelWidth, v.width);
    w.set(p.m_nLabelHeight, v.height);
    w.set(p.m_nLabelShape, v.shape);
    w.set(p.m_nLabelCorner, v.corner);
    return w.changed ? 1 : 0;
}

// Stores the bands and the stripe settings in one dialog step, and the report-footer flag with
// them when the footer height changed and the caller passed the flag.
int ApplyLadderArea(FormEditor &editor, FormDocument &doc, const LadderAreaValues &v,
                    int *reportFooterFlag)
{
    LayoutSettings &l = doc.layout;
    UndoHistory &history = doc.m_undoHistory;
    UndoDialogSession session(history);
    RecordedWriter w(editor.State().m_undo, kUndoLayout, dialogStep(history));
    constexpr size_t kReportFooter = 8;
    // This must be read before the loop below overwrites the stored height.
    const bool footerChanged = l.m_nLadderValues[kReportFooter] != v.values[kReportFooter];
    for (size_t i = 0; i < v.values.size(); ++i)
        w.set(l.m_nLadderValues[i], v.values[i]);
    w.set(l.m_bLadderStripe, v.stripe);
    w.setColour(l.m_clrLadderStripe, v.colour);
    w.set(l.m_bLadderStripeStart, v.stripeStart);
    if (footerChanged && reportFooterFlag) {
        // The kind applies to the sets that follow, so the flag has to come after all the layout
        // values. Its own kind makes an undo request the data again, which kind 13 does not.
        w.setKind(kUndoReportFooterFlag);
        // The height read here is already the new one: -500 sets the flag to 1, while -1 and 0 set
        // it to 0.
        w.set(*reportFooterFlag, l.m_nLadderValues[kReportFooter] < -1 ? 1 : 0);
    }
    if (!w.changed)
        return 0;
    session.End(kMarkerLadder);
    return footerChanged ? 2 : 1;
}

OtherSettings CurrentOtherSettings(const FormDocument &doc)
{
    const FormOptions &o = doc.options;
    // The first member is the inverse of the stored flag; ApplyOtherSettings inverts it back when
    // writing.
    return {o.m_bDrawLineNew ? 0 : 1, o.m_bFontSizeOriented, o.m_bLadderHeightError,
            o.m_bMacroRecursion, o.m_bZipBarcodeRectFit};
}

OtherSettingsResult ApplyOtherSettings(FormEditor &editor, FormDocument &doc, const OtherSettings &v)
{
    FormOptions &o = doc.options;
    OtherSettingsResult result;
    // Compared before the writer stores the new value, since afterwards the two would be equal.
    result.fontHeightChanged = o.m_bFontSizeOriented != v.fontHeightMatch;
    int step = 0;
    RecordedWriter w(editor.State().m_undo, kUndoOtherSettings,
                     ownStep(doc.m_undoHistory, step));
    w.setFlag(o.m_bFontSizeOriented, v.fontHeightMatch);
    w.setFlag(o.m_bDrawLineNew, v.wideLines ? 0 : 1);
    w.setFlag(o.m_bLadderHeightError, v.ladderFineHeights);
    w.setFlag(o.m_bZipBarcodeRectFit, v.barcodeRectFit);
    // The writer knows nothing of the macro switch, so its result is taken here and the branch
    // below raises it separately. If only that switch changes, the result says changed but no undo
    // step is opened.
    result.changed = w.changed;
    if (o.m_bMacroRecursion != v.macroRecursion) {
        // Not undoable: the warning told the user what the switch does.
        o.m_bMacroRecursion = v.macroRecursion;
        result.macroSwitched = v.macroRecursion ? 1 : 0;
        result.changed = true;
    }
    return result;
}

int ApplyLogoSettings(FormEditor &editor, FormDocument &doc, int mode, const QString &text)
{
    UnderlaySettings &u = doc.underlay;
    int step = 0;
    // Mode and text share one step: the first that differs opens it and the second reuses its
    // number, so one undo restores both.
    RecordedWriter w(editor.State().m_undo, kUndoLogo, ownStep(doc.m_undoHistory, step));
    w.set(u.m_nOemLogoMode, mode);
    w.set(u.m_strOemLogo, text);
    return w.changed ? 1 : 0;
}

// Lets LayoutBands apply the group change first, then resets the column breaks in the same dialog
// step. Undo runs backwards, so the breaks return before the group list.
int ApplyLadderGroups(FormEditor &editor, FormDocument &doc, const std::vector<CRaderGroup> &groups,
                      int mode, int index, bool dataBreak)
{
    UndoHistory &history = doc.m_undoHistory;
    UndoDialogSession session(history);
    // The groups first: a refused insertion leaves the break settings too.
    if (!LayoutBands(editor, doc).EditLadderGroups(groups, mode, index))
        return 0;
    if (dataBreak) {
        DataSettings &d = doc.data;
        RecordedWriter w(editor.State().m_undo, kUndoBreakSetting, dialogStep(history));
        // The list holds pointers, so the loop writes into the document's own arrays. Columns
        // already at -1 add no record.
        for (auto *columns : {&d.m_nDistBreak, &d.m_nDistSlide, &d.m_nDbBreak, &d.m_nDbSlide}) {
            for (int &column : *columns)
                w.set(column, -1);
        }
    }
    session.End(kMarkerLadderGroups);
    return 1;
}

} // namespace layoutsettings
