// What the display-condition page asks of the engine.

#include "engine/run/showctrl.h"

void CShowCtrl::ClearMacroErrorReported()
{
    m_doc.options.m_bMacroErrorReported = 0;
}
