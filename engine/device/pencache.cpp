/*
 * Pens are looked up by comparing five attributes and made when no entry matches. Select evens out
 * the special values first, answers null and black pens from stock, then searches the list and
 * falls back on MakePen for a miss. A change of device address empties the list, so entries belong
 * to the device in m_device.
 */
#include "engine/device/pencache.h"

#include "engine/device/fdc.h"

namespace {

constexpr COLORREF kNotSet = 0xFFFFFFFFu;

UINT endCapStyle(int endCap)
{
    switch (endCap) {
    case 0: return PS_ENDCAP_FLAT;
    case 2: return PS_ENDCAP_SQUARE;
    default: return PS_ENDCAP_ROUND;
    }
}

CPen *previousPen(CGdiObject *previous)
{
    // The stock call hands back a general object, so its kind is checked before the cast; anything
    // else becomes null.
    return previous && previous->kind() == CGdiObject::Kind::Pen ? static_cast<CPen *>(previous)
                                                                  : nullptr;
}

} // namespace

PenCache::~PenCache() = default;

void PenCache::Clear()
{
    m_entries.clear();
    m_device = nullptr;
}

bool PenCache::MakePen(CPen *pen, int width, int kind, COLORREF colour, int endCap, int join)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = colour;
    const UINT shape = endCapStyle(endCap) | (join == 1 ? PS_JOIN_MITER : PS_JOIN_ROUND);
    static const DWORD dotted[2] = {8, 8};
    static const DWORD dashed[2] = {32, 8};
    switch (kind) {
    case 0: return pen->CreatePen(int(PS_GEOMETRIC | PS_SOLID | shape), width, &brush) != 0;
    case 1:
        return pen->CreatePen(int(PS_GEOMETRIC | PS_USERSTYLE | shape), width, &brush, 2, dotted)
               != 0;
    case 2:
        return pen->CreatePen(int(PS_GEOMETRIC | PS_USERSTYLE | shape), width, &brush, 2, dashed)
               != 0;
    default: return pen->CreatePen(int(PS_COSMETIC | PS_SOLID), 1, &brush) != 0;
    }
}

CPen *PenCache::Select(CFDC *dc, int width, int kind, COLORREF colour, int endCap, int join)
{
    if (!dc)
        return nullptr;
    if (dc != m_device) {
        m_entries.clear();
        m_device = dc;
    }
    if (width == -1)
        width = 1;
    // This comes before the stock test and the search, so that unset and black share one pen.
    if (colour == kNotSet)
        colour = 0;
    if (width == 0)
        return previousPen(dc->SelectStockObject(NULL_PEN));
    if (width == 1 && kind == 0 && colour == 0)
        return previousPen(dc->SelectStockObject(BLACK_PEN));
    for (const CPenInfo &entry : m_entries) {
        // Values are compared as passed: kinds 3 and 7 give equal cosmetic pens but separate
        // entries.
        if (entry.width == width && entry.kind == kind && entry.colour == colour
            && entry.endCap == endCap && entry.join == join)
            return dc->SelectPen(entry.pen.get());
    }
    auto pen = std::make_unique<CPen>();
    if (!MakePen(pen.get(), width, kind, colour, endCap, join))
        return previousPen(dc->SelectStockObject(BLACK_PEN));
    // The pointer is taken before the move empties pen; the heap object stays put when the vector
    // grows.
    CPen *made = pen.get();
    m_entries.push_back(CPenInfo{width, kind, colour, endCap, join, std::move(pen)});
    return dc->SelectPen(made);
}
