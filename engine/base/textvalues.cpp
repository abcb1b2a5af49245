/*
 * Scales in double arithmetic, so the intermediate product cannot overflow int.
 */
#include "engine/base/textvalues.h"

#include <cmath>

int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return int(std::llround(double(a) * double(b) / double(c)));
}
