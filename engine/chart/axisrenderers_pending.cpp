// Placeholder bodies of the bar, line and horizontal-bar renderers: they
// keep the links and draw nothing until the renderers themselves are built
// (their own files replace this one).

#include "engine/chart/axisrenderers.h"

void CBarRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                        RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
    NumericX = 0;
    ItemCount = 0;
    PlotRect = {};
}
int CBarRenderer::LoadData(int) { return 0; }
void CBarRenderer::Draw(CFDC *, const RECT &, int) {}
void CBarRenderer::DrawLegendMark(CFDC *, int, const RECT &) {}

void CLineRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                         RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
}
int CLineRenderer::LoadData(int) { return 0; }
void CLineRenderer::Draw(CFDC *, const RECT &, int) {}
void CLineRenderer::BuildSamplePoints() {}

void CHBarRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                         RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
    ItemCount = 0;
}
int CHBarRenderer::LoadData(int) { return 0; }
void CHBarRenderer::Draw(CFDC *, const RECT &, int) {}
