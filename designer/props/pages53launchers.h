#pragma once
// The launchers of the free line, page number, image and barcode sheets
// (registered in the launcher table of launchers.cpp).

class CEditPropSheet;
struct LaunchRequest;

int LaunchPolyLineSheet(CEditPropSheet &sheet, const LaunchRequest &request);
int LaunchPageNumberSheet(CEditPropSheet &sheet, const LaunchRequest &request);
// The image and barcode pages of their own join these sheets as they land;
// until then the sheets hold the display, position, corner and condition pages.
int LaunchImageSheet(CEditPropSheet &sheet, const LaunchRequest &request);
int LaunchBarcodeSheet(CEditPropSheet &sheet, const LaunchRequest &request);
