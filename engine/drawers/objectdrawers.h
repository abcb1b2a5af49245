#pragma once
// The drawers of the simple form objects, one per print type, each run through
// the object drawing frame (drawframe.h) onto the drawing device: shapes
// (lines, rectangles, rounded rectangles, ellipses), free lines, static texts
// and data text fields, approval stamps, page numbers and tiles. Each returns
// the lowest y it reached on the page, never above 0; an object not drawn
// returns 0.
//
// Coordinates are 0.1 mm with y up. Pens come from the host's pen cache;
// brushes, fonts and macro contexts live for one drawn copy; whatever a drawer
// selects into the device it selects back before it returns.

#include "engine/drawers/drawerhost.h"
#include "engine/model/printinfo.h"
#include "platform/wintypes.h"

#include <QDate>
#include <QString>

class CDrawObj;
class CFDC;
class FormObjectOwner;
class CLinePrntObj;
class CPolyLinePrntObj;
class CStaticPrntObj;
class CStrPrntObj;
class CStampPrntObj;
class CPagePrntObj;
class CTyleObject;
class CShowCtrl;
class MacroHost;

// Most points a free line draws.
constexpr int kMaxPolylineDrawPoints = 300;

// Print type 1: line, rectangle, rounded rectangle or ellipse.
int DrawLineObject(CLinePrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host);
// Print type 2: free line.
int DrawPolylineObject(CPolyLinePrntObj &object, CFDC *dc, const PrintInfo &info,
                       DrawerHost &host);
// Print type 5: static text (a fixed text, today's date or the time).
int DrawStaticObject(CStaticPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                     int pageIndex);
// Print type 6: data text field.
int DrawDataTextObject(CStrPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                       int pageIndex);
// Print type 13: approval stamp.
int DrawStampObject(CStampPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host);
// One seal into the rectangle; usePerson non-zero shows the object's person name.
void DrawStampShape(const CStampPrntObj &object, CFDC *dc, DrawerHost &host, RECT rect,
                    const QString &name, const QString &date, int usePerson);
// Print type 3: page number.
int DrawPageObject(CPagePrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host);
// Print type 12: tile (designer only; prints nothing). The tile keeps the engine.
void DrawTileObject(CTyleObject &tile, CFDC *dc, DrawerHost &host, FormObjectOwner *engine);

// Calls the drawer of the object's print type; 0 for kinds without a drawer here.
int DrawPrintObject(CDrawObj *object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                    int pageIndex);

// ---- macro steps of the data text field ---------------------------------------------------

// Computes the value of the current loaded row with the load macro and stores it.
void RunObjectLoadMacro(CStrPrntObj &object, RowValues &values, PrintInfo &state, int flag,
                        MacroHost *macros);
// The text the field shows for a row ("error" for a display macro that refers
// to its own field while it is evaluated).
QString EvaluateObjectDisplayMacro(const CStrPrntObj &object, int row, int flag, DrawerHost &host);

// ---- geometry and texts, exposed for tests ----------------------------------------------

// The two barbs of an arrow head at tip, for a line coming from tail, of a
// line `lineWidth` wide: false (no head) when the two points coincide.
bool ArrowBarbs(POINT tip, POINT tail, int lineWidth, POINT barbs[2]);

// Where the parts of a seal go in its rectangle.
struct SealGeometry {
    RECT circle{};          // the circle's box
    int personPenWidth = 0; // line width of a personal seal
    int personFontHeight = 0;
    RECT personBox{};       // the name of a personal seal
    int chordY[2] = {0, 0}; // the two lines of an approval seal
    int chordX1 = 0;
    int chordX2 = 0;
    int approvalFontHeight = 0;
    RECT titleBox{};
    RECT dateBox{};
    RECT nameBox{};         // depends on the name's length
};
SealGeometry ComputeSealGeometry(const RECT &rect, int nameLength);
// The date an approval seal shows: today in "%y.%m.%d" when dateAsPrint, else
// a date of 6 or 8 digits as yy.mm.dd, any other text unchanged.
QString SealDateText(const QString &date, bool dateAsPrint, const QDate &today);

// Everything the page-number text depends on.
struct PageNumberInput {
    int format = 0;          // m_nFormat
    QString userFormat;      // m_strFormat
    int layout = 0;          // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    int number = 1;          // n: the number to show
    int total = 1;           // t: the page count to show
    bool hasTableOrLadder = false;
    bool breakKnown = false; // format 4: the break numbering below is valid
    int pageInBreak = 0;
    int breakPages = 0;
    int crossPageCount = 0;  // cross tabulation: the page count of format 3
    int blockCount = 0;      // cross tabulation: the block count + 1 of format 5
};
QString BuildPageNumberText(const PageNumberInput &input);
