// The table property sheet's working copy and its write-back.

#include "engine/table/design/tablesheet.h"

#include "engine/model/designhost.h"
#include "engine/table/design/tablecolumns.h"

#include <algorithm>
#include <cstring>

namespace tabledesign {

namespace {

// CTblPrtObj::UndoStep acts on these kinds. For 31 it rebuilds the break columns, the column
// flags, the frame and the sample rows; for 4 and 9 it gives the value back and looks only at its
// address for anything that must follow.
constexpr int kEntryPoint = 4;
constexpr int kEntrySetting = 9;
constexpr int kEntryRedraw = 31;

// The recorders a field is saved with: colours, other ints, font numbers.
enum class Saved { Colour, Int, Font };

// Records the old value under the current step and stores the new one when
// they differ; 1 when the field changed.
int setInt(CTblPrtObj &t, int &field, int value, Saved saved = Saved::Int)
{
    if (field == value)
        return 0;
    // The recorder gets the address of the field and not the old value, so it has to run before
    // the assignment below.
    const int step = t.m_undo.CurrentStep();
    switch (saved) {
    case Saved::Colour: t.m_undo.RecordInt9(kEntrySetting, &field, &t, step); break;
    case Saved::Font: t.m_undo.RecordInt15(kEntrySetting, &field, &t, step); break;
    case Saved::Int: t.m_undo.RecordInt8(kEntrySetting, &field, &t, step); break;
    }
    field = value;
    return 1;
}

int setColour(CTblPrtObj &t, COLORREF &field, COLORREF value)
{
    if (field == value)
        return 0;
    t.m_undo.RecordInt9(kEntrySetting, &field, &t, t.m_undo.CurrentStep());
    field = value;
    return 1;
}

int setPoint(CTblPrtObj &t, POINT &field, POINT value)
{
    if (field.x == value.x && field.y == value.y)
        return 0;
    // Both coordinates go into one entry, even when only one of them differs, so a single undo
    // gives the whole point back.
    t.m_undo.RecordPoint(kEntryPoint, &field, &t, t.m_undo.CurrentStep());
    field = value;
    return 1;
}

// The document is marked changed and the design view repainted.
void repaint(CTblPrtObj &t, int changed)
{
    if (changed && t.Document())
        t.Document()->InvalidateAll();
}

} // namespace

TableSheetCopy CopyTableForSheet(const CTblPrtObj &table, POINT viewOffset, int crossTabForm)
{
    TableSheetCopy copy;
    copy.s = table.s;
    copy.printType = table.m_nPrintType;
    copy.halfPitch = table.m_nCharPitch / 2;
    copy.viewOffset = viewOffset;
    // The row pitch is the font height with SpDot added above and below: a height of 30 and a
    // SpDot of 4 give 38.
    copy.rowPitch = table.m_nFontHeight + 2 * table.s.SpDot;
    copy.fittedFontHeight = table.m_nFontHeight;
    copy.crossTabForm = crossTabForm;
    return copy;
}

int SetAreaPositions(CTblPrtObj &t, POINT pnt, POINT nextpnt, int endline, int nextendline,
                     int samePg)
{
    int changed = setPoint(t, t.s.pnt, pnt);
    changed |= setPoint(t, t.s.nextpnt, nextpnt);
    changed |= setInt(t, t.s.endline, endline);
    changed |= setInt(t, t.s.nextendline, nextendline);
    changed |= setInt(t, t.s.SamePg, samePg);
    // The drawing origin goes back to the first page's area after any of the five changes, even
    // when only an end line differs.
    if (changed)
        t.m_areaOrigin = t.s.pnt;
    repaint(t, changed);
    return changed;
}

int SetAreaFonts(CTblPrtObj &t, int titleFont, int detailFont, int detailChanged,
                 int summaryFont, const std::function<void()> &flagGrids)
{
    int changed = setInt(t, t.s.titleFontNumber, titleFont);
    // Without detailChanged the detail number is not even compared, so a differing detailFont is
    // ignored. With it, the new measuring and flagGrids follow even if the number stays the same.
    if (detailChanged) {
        // The rows are measured again with the new font before the next drawing.
        changed |= setInt(t, t.s.detailFontNumber, detailFont, Saved::Font);
        t.m_bRemeasure = 1;
        if (flagGrids)
            flagGrids();
    }
    changed |= setInt(t, t.s.bottomFontNumber, summaryFont);
    repaint(t, changed);
    return changed;
}

int SetTextLayout(CTblPrtObj &t, int titleDrawType, int titleVpos, int detailDrawType,
                  int detailVpos, int addSpace, int summaryDrawType, int summaryVpos)
{
    // Here and in the setters below, |= lets every field be compared and recorded; a || would stop
    // at the first change. The repaint waits for the last field, so one call brings at most one.
    int changed = setInt(t, t.s.drawTypeTitle, titleDrawType);
    changed |= setInt(t, t.s.Tytlvpos, titleVpos);
    changed |= setInt(t, t.s.drawTypeDetail, detailDrawType);
    changed |= setInt(t, t.s.Vpos, detailVpos);
    changed |= setInt(t, t.s.AddSpace, addSpace);
    changed |= setInt(t, t.s.BtmDrawType, summaryDrawType);
    changed |= setInt(t, t.s.BottomVpos, summaryVpos);
    repaint(t, changed);
    return changed;
}

int SetTitleColors(CTblPrtObj &t, COLORREF u, COLORREF tx, COLORREF y)
{
    int changed = setColour(t, t.s.colorU, u);
    changed |= setColour(t, t.s.colorT, tx);
    changed |= setColour(t, t.s.colorY, y);
    repaint(t, changed);
    return changed;
}

int SetDetailColors(CTblPrtObj &t, COLORREF c, COLORREF p, COLORREF f, COLORREF v, COLORREF h,
                    COLORREF band, int bandStart)
{
    int changed = setColour(t, t.s.colorC, c);
    changed |= setColour(t, t.s.colorP, p);
    changed |= setColour(t, t.s.colorF, f);
    changed |= setColour(t, t.s.colorV, v);
    changed |= setColour(t, t.s.colorH, h);
    changed |= setColour(t, t.s.bandColor, band);
    changed |= setInt(t, t.s.bandStart, bandStart);
    repaint(t, changed);
    return changed;
}

int SetSummaryColors(CTblPrtObj &t, COLORREF b, COLORREF m, COLORREF w)
{
    int changed = setColour(t, t.s.colorB, b);
    changed |= setColour(t, t.s.colorM, m);
    changed |= setColour(t, t.s.colorW, w);
    repaint(t, changed);
    return changed;
}

int SetFillPatterns(CTblPrtObj &t, int title, int detail, int summary, int band)
{
    int changed = setInt(t, t.s.TYTLAMI, title);
    changed |= setInt(t, t.s.AMI, detail);
    changed |= setInt(t, t.s.BOTTOMAMI, summary);
    changed |= setInt(t, t.s.BANDAMI, band);
    repaint(t, changed);
    return changed;
}

int SetHideColumns(CTblPrtObj &t, int hide)
{
    const int changed = setInt(t, t.s.HIDECOLM, hide);
    repaint(t, changed);
    return changed;
}

int SetKeiSkipSame(CTblPrtObj &t, int first, int second)
{
    int changed = setInt(t, t.s.KEISKIPSAME[0], first);
    changed |= setInt(t, t.s.KEISKIPSAME[1], second);
    repaint(t, changed);
    return changed;
}

int SetSecondLineSplit(CTblPrtObj &t, int count, const std::array<int, 2> &positions,
                       const std::array<int, 2> &indents)
{
    int changed = setInt(t, t.s.splitCount, count);
    // Both positions and both indents are stored whatever the count says, so a count of 0 or 1
    // does not clear the other values.
    for (size_t i = 0; i < 2; ++i) {
        changed |= setInt(t, t.s.splitPos[i], positions[i]);
        changed |= setInt(t, t.s.splitIndent[i], indents[i]);
    }
    repaint(t, changed);
    return changed;
}

int SetKubunSyukei(CTblPrtObj &t, const TBLSETTING &w)
{
    TBLSETTING &s = t.s;
    // All five values are compared before anything is recorded, so an unchanged group leaves no
    // entry and causes no repaint.
    if (s.kubunCount == w.kubunCount && s.kubunLevel == w.kubunLevel
        && s.kubunColumn == w.kubunColumn && s.kubunPlacement == w.kubunPlacement
        && s.kubunFlags == w.kubunFlags)
        return 0;
    const int step = t.m_undo.CurrentStep();
    // These use kind 31 instead of 9 because the break columns and flags have to be rebuilt when
    // they are undone. Only the values that differ get an entry, and each is recorded before the
    // assignments further down overwrite it.
    for (auto [field, value] : {std::pair{&s.kubunCount, w.kubunCount},
                                std::pair{&s.kubunLevel, w.kubunLevel},
                                std::pair{&s.kubunColumn, w.kubunColumn},
                                std::pair{&s.kubunPlacement, w.kubunPlacement}}) {
        if (*field != value)
            t.m_undo.RecordInt8(kEntryRedraw, field, &t, step);
    }
    // The flags are recorded as one buffer, so a change to a single flag keeps the whole set for
    // the undo.
    if (s.kubunFlags != w.kubunFlags)
        t.m_undo.RecordBuffer(kEntryRedraw, s.kubunFlags.data(), int(s.kubunFlags.size()), &t,
                              step);
    s.kubunCount = w.kubunCount;
    s.kubunLevel = w.kubunLevel;
    s.kubunColumn = w.kubunColumn;
    s.kubunPlacement = w.kubunPlacement;
    s.kubunFlags = w.kubunFlags;
    repaint(t, 1);
    return 1;
}

int WriteBackTableSheet(CTblPrtObj &t, const TableSheetCopy &copy, const TableWriteBackHooks &h)
{
    const TBLSETTING &w = copy.s;
    // Joins the sheet's step: every record of the write-back names it.
    UndoStep step(t.m_undo.History());
    // Every setter from here on compares for itself, so an unchanged copy records nothing through
    // them. `changed` gathers their results; what the hooks do is not counted in it.
    int changed = SetAreaPositions(t, w.pnt, w.nextpnt, w.endline, w.nextendline, w.SamePg);
    CTblPrtObj::LineSettings line;
    line.Keisendot = w.Keisendot;
    line.OutlineType = w.OutlineType;
    line.TytlHi = w.TytlHi;
    line.TytlKeisendot = w.TytlKeisendot;
    line.TytlKeisensyu = w.TytlKeisensyu;
    line.GyoSenSyu = w.GyoSenSyu;
    line.GYODOT = QString::number(w.GYODOT);
    line.SpDot = w.SpDot;
    line.BottomHi = w.BottomHi;
    line.BottomKeisendot = w.BottomKeisendot;
    // SetLineSettings takes these as text and turns them back into numbers. A 0 becomes empty text
    // and is read as 0 again, while a width of -1 becomes empty text and is read as -1, so a width
    // of 0 has to be written out as "0".
    line.DefVerDot = w.DefVerDot > 0 ? QString::number(w.DefVerDot) : QString();
    line.nGyoCount = w.NGyoCnt[0] > 0 ? QString::number(w.NGyoCnt[0]) : QString();
    line.nGyoWidth = w.NGyoCnt[1] >= 0 ? QString::number(w.NGyoCnt[1]) : QString();
    // The reverse of the mapping in SetLineSettings: a stored 9 is passed as 3 and becomes 9 again
    // there.
    line.nGyoKind = w.NGyoCnt[2] == 9 ? 3 : w.NGyoCnt[2];
    line.BottomKeisensyu = w.BottomKeisensyu;
    changed |= t.SetLineSettings(line);
    changed |= SetAreaFonts(t, w.titleFontNumber, w.detailFontNumber, copy.detailFontChanged,
                            w.bottomFontNumber, h.flagGrids);
    changed |= SetTextLayout(t, w.drawTypeTitle, w.Tytlvpos, w.drawTypeDetail, w.Vpos, w.AddSpace,
                             w.BtmDrawType, w.BottomVpos);
    // Hooks may be left empty, and calling an empty std::function would throw, so each one is
    // tested first.
    if (h.applyRound)
        h.applyRound();
    changed |= SetTitleColors(t, w.colorU, w.colorT, w.colorY);
    changed |= SetDetailColors(t, w.colorC, w.colorP, w.colorF, w.colorV, w.colorH, w.bandColor,
                               w.bandStart);
    changed |= SetSummaryColors(t, w.colorB, w.colorM, w.colorW);
    changed |= SetFillPatterns(t, w.TYTLAMI, w.AMI, w.BOTTOMAMI, w.BANDAMI);
    // The log is replayed in the order it was written, before the new column layout reaches the
    // table. One renumbering can shift the columns the next one meets, so the entries must not be
    // sorted or grouped by operation.
    for (const ColumnLogEntry &entry : copy.columnLog) {
        if (entry.operation == 0 && h.renumberInsert)
            h.renumberInsert(entry.column);
        else if (entry.operation == 1 && h.renumberDelete)
            h.renumberDelete(entry.column);
    }
    changed |= ApplyColumnLayout(t, w);
    changed |= SetHideColumns(t, w.HIDECOLM);
    changed |= SetKeiSkipSame(t, w.KEISKIPSAME[0], w.KEISKIPSAME[1]);
    changed |= t.SetKurikosi(w.KurikosiKind, w.Kurikosi, w.KurikosiColumn);
    changed |= SetSecondLineSplit(t, w.splitCount, w.splitPos, w.splitIndent);
    // The first number is the area: 1 title, 2 detail, 3 summary. For colours the second picks the
    // list, 0 for text and 1 for fill.
    changed |= t.ReplaceColorList(1, 0, w.TytlClmTxColor);
    changed |= t.ReplaceColorList(1, 1, w.TytlClmPsColor);
    changed |= t.ReplaceFontList(1, w.TytlFont);
    // In these calls the type comes first and the area second, the other way round from the colour
    // lists: type 0 is the display type and type 1 the vertical position.
    changed |= t.ReplaceColumnValueList(0, 1, w.TYTLDRAWCOLMTYP);
    changed |= t.ReplaceColumnValueList(1, 1, w.TYTLCOLMVPOS);
    changed |= t.ReplaceTitleLineList(w.tytlkeisen);
    changed |= t.ReplaceColorList(2, 1, w.VerPsColor);
    changed |= t.ReplaceColorList(2, 0, w.VerTxColor);
    changed |= t.ReplaceFontList(2, w.MeiFont);
    changed |= t.ReplaceColumnValueList(0, 2, w.DRAWCOLMTYP);
    // Types 2 to 4 are accepted for area 2 only, so the title and summary blocks have no such
    // calls.
    changed |= t.ReplaceColumnValueList(2, 2, w.MojiTate);
    changed |= t.ReplaceColumnValueList(3, 2, w.DrawMode);
    changed |= t.ReplaceColumnValueList(4, 2, w.Kinsok);
    changed |= t.ReplaceColumnValueList(1, 2, w.COLMVPOS);
    changed |= t.ReplaceOffsetList(w.colmOffset);
    changed |= t.ReplaceKugiriList(w.Kugiri);
    changed |= t.ReplaceControlList(w.Cntrol);
    changed |= SetKubunSyukei(t, w);
    if (t.s.HSHIDE != w.HSHIDE) {
        changed |= setInt(t, t.s.HSHIDE, w.HSHIDE);
        repaint(t, 1);
    }
    // Replacing the total levels also rebuilds the break columns and column flags, and it works on
    // the columns already stored by ApplyColumnLayout above.
    changed |= t.ReplaceSyoukeiList(w.Syoukei);
    if (h.applyMargins)
        h.applyMargins();
    changed |= t.ReplaceColorList(3, 1, w.BtmClmPsColor);
    changed |= t.ReplaceColorList(3, 0, w.BtmClmTxColor);
    changed |= t.ReplaceFontList(3, w.BottomFont);
    changed |= t.ReplaceColumnValueList(0, 3, w.BOTTOMDRAWCOLMTYP);
    changed |= t.ReplaceColumnValueList(1, 3, w.BOTTOMCOLMVPOS);
    changed |= t.ReplaceOffsetList(w.colmOffset);
    if (h.resetPageCount)
        h.resetPageCount();
    // Cleared even when nothing changed. The sample rows are filled last, so that they are made
    // from the complete new settings.
    t.ClearTableLink();
    if (changed)
        t.FillSampleRows();
    return changed;
}

} // namespace tabledesign
