/*
 * Forwards pen requests to m_pens and returns its pen unchanged.
 */
#include "engine/run/showctrl.h"

CPen *CShowCtrl::SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap, int join)
{
    return m_pens.Select(dc, width, kind, colour, endCap, join);
}
