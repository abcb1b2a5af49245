#pragma once
// Drawing of every symbology through the drawing device: the one entry
// DrawBarcode (units, y direction, human-readable font, dispatch by type
// name, device restored), the off-screen picture path of workbooks and pages,
// the warning box, the bar painter and its human-readable text, and the
// drawers of each symbology on top of the encoders.
//
// Drawers answer 1 (drawn) or 0 (not drawn) and show no messages: refused data
// leaves the frame empty on paper and shows the yellow warning box on screen.

#include "engine/barcode/barlist.h"
#include "platform/wintypes.h"

#include <QString>

class CFDC;
class CFont;

// Everything DrawBarcode takes besides device, type name and data.
struct BarcodeDrawSettings {
    int orientation = 0;     // 0 normal, 1 turned right, 2 turned left
    CFont *font = nullptr;   // human-readable text; may be null
    int textPosition = 0;    // 0 none, 1 below the bars, 2 above them
    int plannedLength = -1;  // -1: the data's own length
    int fit = 0;             // fractional modules that fill the frame
    double ratio = 0.0;      // wide-to-narrow ratio of ITF, NW7, CODE39
    int qrVersion = 0;       // 0 automatic
    int qrGrow = 0;          // a too small version may grow
    int qrMask = -1;         // -1 automatic
    int qrLevel = 0;         // 0 L, 1 M, 2 Q, 3 H
    int pdfRows = 0;
    int pdfColumns = 0;
    int pdfLevel = 0;
    int matrixSize = 100;
    int qrBinary = 0;        // the data is Base64
    // Thin modules (below 3.18 units) get the warning box under the symbol;
    // the control marks refused data only.
    int thinWarning = 1;
};

// Draws one symbol into the frame x, y, w, h (the device's logical units;
// with y up, h is negative). printing: the engine's print flag. Returns 1
// when a symbol was drawn, 0 when nothing was.
int DrawBarcode(int printing, CFDC *dc, const QString &typeName, const QString &data, int x,
                int y, int w, int h, const BarcodeDrawSettings &settings);
// The same, through an off-screen picture handed to the workbook or page
// writer; 0 on a device in neither of those output modes.
int DrawBarcodeViaBitmap(int printing, CFDC *dc, const QString &typeName, const QString &data,
                         int x, int y, int w, int h, const BarcodeDrawSettings &settings);

// The yellow box over a frame whose data is refused or whose modules are thin;
// nothing on a printing device.
void DrawWarningBox(CFDC *dc, const RECT &rect);

// The frame and text settings a bar drawer works in (drawing units and y sign
// as DrawBarcode chose them).
struct BarDrawArgs {
    RECT frame{};
    int fontHeight = 0;
    int textPosition = 0;
    int orientation = 0;
    int plannedLength = -1;
    int ySign = 1;
    int thinWarning = 1;
    int fit = 0;
};

// Paints a bar list (drawing units) along the orientation's run; returns the
// frame with its end edge along the run moved to where the run ended.
RECT PaintBarList(CFDC *dc, const BarList &bars, const RECT &frame, int fontHeight,
                  int orientation, int textPosition, int ySign);
// Writes the characters of text evenly along the frame, with the selected font.
void DrawBarcodeText(CFDC *dc, const QString &text, const RECT &frame, int fontHeight,
                     int orientation, int textPosition, int ySign);

// The bar symbologies.
int DrawJAN13(CFDC *dc, const QString &data, const BarDrawArgs &args, bool extendedGuards);
int DrawJAN8(CFDC *dc, const QString &data, const BarDrawArgs &args, bool extendedGuards);
int DrawUPCA(CFDC *dc, const QString &data, const BarDrawArgs &args);
int DrawUPCE(CFDC *dc, const QString &data, const BarDrawArgs &args);
int DrawITF(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio);
int DrawNW7(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio);
int DrawCode39(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio);
// startSet 1 A, 2 B, 3 C; -2 or -3 the GS1-128 mode starting in B or C.
int DrawCode128(CFDC *dc, const QString &data, const BarDrawArgs &args, int startSet);
int DrawEAN128(CFDC *dc, const QString &data, const BarDrawArgs &args);

// The customer barcode into x, y, w, h (drawing units); pixelsPerPitch is used
// with ySign -1 only.
int DrawCustomerBarcode(CFDC *dc, const QString &data, int x, int y, int w, int h,
                        int orientation, int pixelsPerPitch, int ySign, bool variantF);

// The two-dimensional codes into the rectangle (left, top, right, bottom).
int DrawQrCode(CFDC *dc, const QString &text, const RECT &rect, int model, int level,
               int version, int mask, int grow, int ySign, int thinWarning, int fit,
               int binary);
int DrawPdf417(CFDC *dc, const QString &text, const RECT &rect, int rows, int columns,
               int level, int orientation, int ySign, int fit);
int DrawDataMatrix(CFDC *dc, const QString &text, const RECT &rect, int sizeCode, int ySign,
                   int thinWarning, int fit, bool gs1);

// Customer pitch in device pixels when printing at dpi with the pitch base
// (frame length / 133 in device pixels).
int CustomerPixelsForDevice(int dpi, double pitchBase);

// Frames and module sizes the drawers derive, exposed for tests.
// The frame of the text of an extended-guard symbol, from the painted frame.
RECT ExtendedGuardTextFrame(const BarSymbol &symbol, RECT painted, int fontHeight,
                            int orientation, int textPosition, int ySign, double extension);
