#pragma once
// The code by which the designer's step guide and help choose the steps of a
// form: 3, 5, 6 or 8 for the control-form types 1 to 4, otherwise the
// layout mode (0 plain, 1 sticker, 2 ladder, 4 cross-tab).

#include "engine/run/showctrl.h"

inline int FormContextCode(const CShowCtrl &engine)
{
    static constexpr int kControlContexts[] = {3, 5, 6, 8};
    const int type = engine.m_doc.control.m_nCtrlFormType;
    return type >= 1 && type <= 4 ? kControlContexts[type - 1] : engine.m_doc.layout.m_nSheetType;
}
