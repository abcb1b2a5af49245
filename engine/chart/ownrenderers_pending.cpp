#include "engine/chart/ownrenderers.h"

int CPieRenderer::LoadData(int) { return 0; }
int CPieRenderer::CollectLabels(int) { return 0; }
void CPieRenderer::Draw(CFDC *, const RECT &, int) {}
int CBandRenderer::LoadData(int) { return 0; }
int CBandRenderer::CollectLabels(int) { return 0; }
void CBandRenderer::Draw(CFDC *, const RECT &, int) {}
int CRadarRenderer::LoadData(int) { return 0; }
void CRadarRenderer::Draw(CFDC *, const RECT &, int) {}
int CStockRenderer::LoadData(int) { return 0; }
void CStockRenderer::Draw(CFDC *, const RECT &, int) {}
