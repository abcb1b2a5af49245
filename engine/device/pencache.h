#pragma once
// The engine's cache of pens per device: drawers ask for a pen by width, line
// kind, colour, end cap and join, and pens with equal attributes are made once
// and shared by every object of a page. The cache belongs to the engine, is
// emptied when the device changes, and deletes its pens with itself.

#include "platform/dc/gdiobjects.h"

#include <memory>
#include <vector>

class CFDC;

class PenCache
{
public:
    PenCache() = default;
    ~PenCache();
    PenCache(const PenCache &) = delete;
    PenCache &operator=(const PenCache &) = delete;

    // Selects the pen into the device and returns the pen selected before.
    // width: logical units, 0 no pen (the null pen), -1 counts as 1. colour -1
    // counts as black. Width 1, kind 0, black is the stock black pen. kind 0
    // solid, 1 dotted (8 on, 8 off), 2 dashed (32 on, 8 off), any other kind a
    // cosmetic solid pen of width 1. endCap 0 flat, 1 round, 2 square; join 1
    // mitre, other values round. A pen that cannot be made gives the stock black pen.
    CPen *Select(CFDC *dc, int width, int kind, COLORREF colour, int endCap, int join);
    void Clear();
    int size() const { return int(m_entries.size()); }

    // Makes the pen the cache would make (not the stock cases); false on failure.
    static bool MakePen(CPen *pen, int width, int kind, COLORREF colour, int endCap, int join);

private:
    // CPenInfo: one cached pen and the attributes it was made from.
    struct CPenInfo {
        int width = 0;
        int kind = 0;
        COLORREF colour = 0;
        int endCap = 0;
        int join = 0;
        std::unique_ptr<CPen> pen;
    };

    const CFDC *m_device = nullptr;
    std::vector<CPenInfo> m_entries;
};
