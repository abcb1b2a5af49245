/*
 * Writes the engine's record-count and printing fields directly; nothing is counted, laid out or
 * drawn here.
 */
#include "engine/run/runstate.h"

#include "engine/run/showctrl.h"

namespace runstate {

void RestartRecordCount(CShowCtrl &engine)
{
    engine.m_nRecordCounter = 0;
    engine.m_bRecordOpen = 0;
}

void SetPrinting(CShowCtrl &engine, bool printing)
{
    engine.m_bPrinting = printing ? 1 : 0;
}

} // namespace runstate
