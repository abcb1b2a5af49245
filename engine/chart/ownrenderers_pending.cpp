/*
 * Stub renderers: loading reports 0 and drawing leaves the device untouched.
 */
#include "engine/chart/ownrenderers.h"

int CRadarRenderer::LoadData(int) { return 0; }
void CRadarRenderer::Draw(CFDC *, const RECT &, int) {}
int CStockRenderer::LoadData(int) { return 0; }
void CStockRenderer::Draw(CFDC *, const RECT &, int) {}
