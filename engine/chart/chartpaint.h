#pragma once
// Drawing pieces the chart renderers share: item colours, fills of marks and
// segments, the styled fonts of texts and the number texts of labels.

#include "engine/chart/graphrecords.h"
#include "platform/dc/gdiobjects.h"
#include "platform/wintypes.h"

#include <QString>

#include <vector>

class CFDC;
class CGraphObj;
class DrawerHost;

namespace chart {

// The colour of item i when the chart has no item definitions.
COLORREF DefaultItemColour(int i);

// The fill code and colour of item i: its definition (i mod their number), or
// the default colour with code 0.
void ItemFill(const CGraphObj &g, int i, int *code, std::int32_t *colour);

// Draws a rectangle with the current pen, filled by a fill code: codes below
// 10 with their brush, 10 and above with the gradient from the colour to
// white; colour -1 leaves it unfilled.
void FillCodedRect(CFDC *dc, const RECT &r, int code, std::int32_t colour);

// The item labels a key shows: the run of labels of the nearest key at or
// below it (a key without labels of its own shows the labels before it).
int CollectKeyLabels(const std::vector<LABEL_ITEM> &labels, int key, std::vector<QString> &out);

// The colour mark of item `index` in a legend (pies and bands).
void DrawItemMark(CFDC *dc, DrawerHost &host, const CGraphObj &g, int index, const RECT &rect);

// "%3.1f％" of a percentage, and a value with thousands separators.
QString PercentText(double percent);
QString ValueText(double value);

// The font of a chart text with its style bits applied and its colour (-1
// keeps the current one) selected for the life of the scope.
class TextScope {
public:
    TextScope(CFDC *dc, const FontRef &font, int styleBits, COLORREF colour);
    ~TextScope();
    TextScope(const TextScope &) = delete;
    TextScope &operator=(const TextScope &) = delete;

private:
    CFDC *m_dc;
    CFont m_styled;
    CFont *m_previousFont = nullptr;
    bool m_fontSelected = false;
    COLORREF m_previousColour = 0;
    bool m_colourSet = false;
};

} // namespace chart

// Selects the fill of a bar or segment: colour -1 the null brush whatever the
// code; codes below 10 their brush, codes 10 and above the null brush after filling the
// four corners with the gradient from the colour to white. Returns the brush
// selected before (null when nothing was selected).
CGdiObject *SelectBarFill(CFDC *dc, int fillCode, std::int32_t colour, CBrush *brush,
                          const POINT corners[4]);
