/*
 * Lists the properties a grid accepts and applies one property value to a grid's settings. A value
 * goes one of two ways: parts that depend on what the user picked, and the switch of layout, are
 * handed to the grid's own edit methods, while plain settings are written into its settings record
 * through helpers that take its undo recorder. The result is 0 when the object is no grid, the
 * property is unknown or a range check here refuses the value; otherwise it comes from the edit
 * itself.
 */
#include "engine/grid/gridprops.h"

#include "engine/grid/gridobj.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs_p.h"

using printobj::setField;
using printobj::setText;

namespace {

// An undo kind whose restore builds the grid's sample rows again.
constexpr int kUndoSampleSetting = 8;

} // namespace

// Each id listed here has its own case in SetGridProperty, so a new property needs an entry in
// both places.
std::vector<PropertyId> GridPropertyIds()
{
    using P = PropertyId;
    return {P::Color,          P::CornerSize,      P::CornerFlags,   P::Font,
            P::Style,          P::HAlign,          P::DispType,      P::Pattern,
            P::LineKind,       P::LineWidth,       P::TextOrTag,     P::ConditionOrTag,
            P::VAlign,         P::DataSet,         P::GridRows,      P::GridRowsToData,
            P::MergeStart,     P::MergeEnd,        P::MergeInterval, P::MergeLineKind,
            P::MergeLineWidth, P::FrameAlways,     P::GridPackRows,  P::Hidden,
            P::GridColumnsToData, P::GridType,     P::GridCsvNumber, P::GridCsvFile,
            P::GridCsvSkipFirst, P::GridCsvTitleRow, P::GridCsvSwap, P::GridFromSubtotal,
            P::GridSubtotalLevel, P::GridTitlesFromTable, P::GridCsvFirstColumn};
}

int SetGridProperty(CDrawObj &object, const PROPVALUE &p)
{
    auto *grid = dynamic_cast<CGridObj *>(&object);
    if (!grid)
        return 0;
    GRIDDEFAULT &d = grid->d;
    CUndoItem &undo = grid->m_undo;
    // Shared path of the plain integer settings: the field is passed by reference with the grid's
    // recorder, so an undo entry can accompany the change. It does no range check; a case that
    // needs one makes it first.
    auto set = [&](int &field) { return setField(undo, grid, kUndoSetting, field, p.value); };
    switch (PropertyId(p.id)) {
    // Colours, fonts' styles, alignment, draw values, hatch and row lines go
    // to the part of the grid the user picked.
    case PropertyId::Color: return grid->SetSelectionColor(p.subId, COLORREF(p.colour));
    case PropertyId::Font: return grid->SetSelectionFont(p.font);
    // The value holds style bits to toggle, not the final style, so sending the same bits twice
    // does not act like setting them once.
    case PropertyId::Style: return grid->ToggleSelectionStyle(p.value);
    case PropertyId::HAlign: return grid->SetSelectionAlign(p.value);
    case PropertyId::DispType: return grid->SetSelectionDrawValue(p.value, 0);
    case PropertyId::VAlign: return grid->SetSelectionDrawValue(p.value, 1);
    case PropertyId::Pattern: return grid->SetSelectionHatch(p.value);
    case PropertyId::LineKind: return grid->SetRowLineKind(p.value);
    // This text is a column title, while the grid's own tag arrives as ConditionOrTag below.
    case PropertyId::TextOrTag: return grid->SetEditedTitle(p.text);
    // The corners are recorded as a corner change, whose undo also sets
    // the frame's corner size.
    case PropertyId::CornerSize: {
        const int changed = setField(undo, grid, kUndoCorner, d.round, p.value);
        // The frame keeps its own corner size, so it is refreshed from the setting with equal
        // width and height: 30 gives 30 by 30.
        grid->m_roundness = SIZE{d.round, d.round};
        return changed;
    }
    case PropertyId::CornerFlags:
        // Only the low eight bits are kept, so 0x105 is stored as 5.
        return setField(undo, grid, kUndoCorner, d.RoundCorners, p.value & 0xFF);
    case PropertyId::LineWidth: return grid->SetPickedLineWidth(p.value);
    case PropertyId::ConditionOrTag: {
        // An unchanged tag returns before the owner is called. After that the order matters: the
        // owner needs the old name, which d.Tag holds only until setText replaces it.
        if (d.Tag == p.text)
            return 0;
        // The data bindings follow the renamed tag in the same step.
        if (grid->Owner)
            grid->Owner->ApplyDataObjectSetting(d.Tag, p.text, undo.CurrentStep());
        return setText(undo, grid, d.Tag, p.text);
    }
    case PropertyId::DataSet: return set(d.DATAKAIPG);
    case PropertyId::GridRows: {
        // 0 is accepted and makes the drawn rows follow the data (GrowsWithRows); 100 is refused
        // with nothing recorded.
        if (p.value < 0 || p.value > grid::kMaxRowsSetting)
            return 0;
        // Recorded as settings of the sample rows: they are made again now
        // and on undo.
        const int changed = setField(undo, grid, kUndoSampleSetting, d.Rows, p.value);
        setField(undo, grid, kUndoSampleSetting, d.CurRows, p.value);
        if (changed) {
            grid->m_nGridRowCount = d.CurRows;
            grid->MakeSampleData();
        }
        return changed;
    }
    // Matters only while Rows is above 0: with Rows 20, a value of 0 keeps a fixed number of rows
    // and 1 lets them follow the data.
    case PropertyId::GridRowsToData: return set(d.RowExpFG);
    case PropertyId::MergeStart: return set(d.Marg[0]);
    case PropertyId::MergeEnd: return set(d.Marg[1]);
    case PropertyId::MergeInterval: return set(d.Marg[2]);
    case PropertyId::MergeLineKind: return set(d.Marg[3]);
    case PropertyId::MergeLineWidth: return set(d.Marg[4]);
    case PropertyId::FrameAlways: return set(d.FRAMEDIDP);
    case PropertyId::GridPackRows: return set(d.packLine);
    case PropertyId::Hidden: return set(d.UnDispFG);
    case PropertyId::GridColumnsToData: return set(d.existColmLine);
    // Not a plain field write, because column widths and row heights have to be carried over
    // between the two layouts.
    case PropertyId::GridType: return grid->SetFlexible(p.value);
    case PropertyId::GridCsvNumber:
        // A number outside 0 to 6 leaves the setting as it was and reports no change.
        return p.value >= 0 && p.value <= 6 ? set(d.AddCsvNo) : 0;
    case PropertyId::GridCsvFile: return setText(undo, grid, d.AddCsvFile, p.text, kUndoSetting);
    case PropertyId::GridCsvSkipFirst: return set(d.AddCsvSkipFirst);
    case PropertyId::GridCsvTitleRow: return set(d.AddCsvTitleRow);
    case PropertyId::GridCsvSwap: return set(d.AddCsvSwapXY);
    case PropertyId::GridFromSubtotal: return set(d.InpTableDat[0]);
    case PropertyId::GridSubtotalLevel: return set(d.InpTableDat[1]);
    case PropertyId::GridTitlesFromTable: return set(d.InpTableDat[2]);
    case PropertyId::GridCsvFirstColumn: return set(d.AddCsvStartColumn);
    default: return 0;
    }
}
