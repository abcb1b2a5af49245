// The chart's side of the canvas edits: what a move or a resize records
// before it changes the chart's place.

#include "engine/chart/graphobj.h"
#include "engine/model/propaccess.h"

void CGraphObj::RecordUndo(int kind, int value)
{
    const int step = Undo.CurrentStep();
    switch (kind) {
    case kUndoCreated:
    case kUndoDeleted:
    case kUndoZOrder:
        Undo.AddIndexValue(kind, value, this, step);
        return;
    case kUndoRectMoved:
    case kUndoRectResized: {
        // The place the chart has now, saved where the settings keep it.
        const RECT kept = Data.Setting.RectSetting;
        Data.Setting.RectSetting = m_rect;
        Undo.RecordRect(kind, &Data.Setting.RectSetting, this, step);
        Data.Setting.RectSetting = MakeNormalRect(kept);
        return;
    }
    default: return;
    }
}
