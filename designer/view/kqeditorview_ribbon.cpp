// The view's share of the ribbon combos: the chosen line type, line width or
// font becomes one property request on the selection.

#include "designer/view/kqeditorview.h"

#include "engine/edit/formeditor.h"
#include "engine/model/propaccess.h"
#include "engine/run/showctrl.h"

namespace designer {

bool CKQEditorView::ApplyRibbonProperty(int propertyId, int value, CFont *font)
{
    FormEditor &editor = m_engine.Editor();
    if (!formLoaded() || editor.Selection().empty())
        return false;
    EndInPlaceEdit();
    PROPVALUE request;
    request.id = propertyId;
    request.value = value;
    request.font = font;
    const bool any = editor.ApplyPropertyToSelection(&request) != 0;
    if (any)
        SetModified();
    changed();
    return any;
}

} // namespace designer
