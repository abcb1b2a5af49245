/*
 * Supplies neutral answers for the services the object drawers ask of their host, so that a page
 * can be drawn with no engine behind it. Lookups answer zero, false, null, -1 or an empty list,
 * while pens, the picture cache, the clock and the clipping reset do real work. An engine
 * overrides the answers it knows better.
 */
#include "engine/drawers/drawerhost.h"

#include "engine/device/fdc.h"
#include "engine/macro/macrohost.h"

namespace {

// Answers no reference: a page drawn without an engine has no items.
class NoItemsMacroHost : public MacroHost
{
public:
    int ExpandSystemVariables(MacroVariableRequest &) override { return 0; }
    int GetTableValueForMacro(int, const QString &, QString &, int, const QString *,
                              int) override
    {
        return 0;
    }
    int ReferSubCsv(int, int, int, QString &) override { return 0; }
    int ReplaceBySubCsv(int, int, int, QString &) override { return 0; }
};

} // namespace

DrawerHost::~DrawerHost() = default;

CPen *DrawerHost::SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap, int join)
{
    return m_pens.Select(dc, width, kind, colour, endCap, join);
}

int DrawerHost::DrawBarcodeSymbol(CFDC *, const QString &, const QString &, int, int, int, int,
                                  int)
{
    return 0;
}

// The context borrows m_images by pointer, so it must not be used after this host is gone.
ImageDrawContext DrawerHost::imageContext()
{
    ImageDrawContext context;
    context.cache = &m_images;
    context.designCanvas = m_bDesignCanvas != 0;
    return context;
}

int DrawerHost::GetBandOffset(int, int)
{
    return 0;
}

bool DrawerHost::HasMainCrossTable() const
{
    return false;
}

int DrawerHost::CrossTableRowTop(int)
{
    return 0;
}

int DrawerHost::CrossTabPageNumber(int page)
{
    return page;
}

int DrawerHost::CrossTabPageCount()
{
    return 1;
}

bool DrawerHost::BreakPageNumber(int, int *, int *)
{
    return false;
}

bool DrawerHost::LadderBandTop(int, int, int *)
{
    return false;
}

int DrawerHost::IsObjectHidden(const CDrawObj *)
{
    return 0;
}

MacroHost *DrawerHost::macroHost()
{
    // One static instance serves all hosts: it holds no state, and callers must not delete it.
    static NoItemsMacroHost host;
    return &host;
}

void DrawerHost::ReportMacroError(int, const QString &, const QString &) {}

void DrawerHost::SetStickerClip(CFDC *dc, int)
{
    // With no sticker cell to go back to, a null region lifts the clipping altogether.
    if (dc)
        dc->SelectClipRgn(nullptr);
}

QDateTime DrawerHost::CurrentDateTime() const
{
    return QDateTime::currentDateTime();
}

int DrawerHost::LadderGroupKind(int)
{
    return -1;
}

int DrawerHost::FontCount() const
{
    return 0;
}

CFont *DrawerHost::FontAt(int) const
{
    return nullptr;
}

int DrawerHost::FindFontIndex(const CFont *) const
{
    // -1 is also the index by which FontAt is asked for the default font.
    return -1;
}

CFont *DrawerHost::DefaultFont() const
{
    return nullptr;
}

QList<AttributeLabelFont> DrawerHost::AttributeLabelFonts() const
{
    return {};
}
