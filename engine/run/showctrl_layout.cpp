// CShowCtrl: the small run setters and the aggregate picker.

#include "engine/run/showctrl.h"

#include "engine/model/drawobj.h"

#include <QStringList>

#include <algorithm>
#include <climits>

int CShowCtrl::SetDataMargin(int x, int y)
{
    m_nMarginX = x;
    m_nMarginY = y;
    return 1;
}

double PickAggregate(int code, double sum, int count, double maximum, double minimum)
{
    switch (code) {
    case 0: return sum;
    case 1: return count == 0 ? 0 : sum / count;
    case 2: return count;
    case 3: return maximum;
    case 4: return minimum;
    default: return 0;
    }
}
