#pragma once
// What lies under the objects on the canvas: the white sheet (or a sticker
// form's display area on a darker sheet), the page background, the template
// picture with its corner marks, the dotted outline of the editing area and,
// when wanted, the frame of the default printer's printable area. All in form
// units (0.1 mm, y up, origin at the printable area's top-left corner).

#include "platform/wintypes.h"

#include <utility>
#include <vector>

class CFDC;
class CShowCtrl;

namespace designer {

inline constexpr COLORREF kPaperColour = 0xFFFFFF;
inline constexpr COLORREF kOuterAreaColour = 0x999999;
inline constexpr COLORREF kStickerAreaColour = 0xBBBBBB;
inline constexpr COLORREF kOutlineColour = 0xAAAAAA;
inline constexpr COLORREF kPrinterAreaColour = 0xFFAA55;
inline constexpr COLORREF kTemplateMarkColour = 0x0000FF;
inline constexpr int kTemplateMarkSize = 100;

struct PaperLook {
    RECT printable{50, 50, 2050, 2920};  // 0.1 mm from the paper's top-left, y down
    int paperWidth = 2100;
    int paperHeight = 2970;
    // A sticker form's display area (0.1 mm from the paper's top-left).
    int areaLeft = 0;
    int areaTop = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    int areaFrame = 0;          // 0 none, 1 square, 2 rounded, 3 ellipse
    int furtherPages = 0;       // pages beside the first on one sheet
    int firstPageStart = 0;
    int firstPageEnd = 0;
    bool printerFrame = false;
    RECT printerArea{50, 50, 2050, 2920};
};

// The paper look of the engine's form, for the view's printable area.
PaperLook PaperLookOf(const CShowCtrl &engine, const RECT &printable, int paperWidth,
                      int paperHeight);

// x from and to of the editing area's outline: the printable width, or the
// first of several pages on one sheet.
std::pair<int, int> OutlineSpan(int printableWidth, int furtherPages, int start, int end);

// The paper step of the canvas; nothing but the sheet on a printing device.
void DrawPaper(CFDC &device, CShowCtrl &engine, const PaperLook &look);

// Binding-hole marks on the screen: two crossed circles 80 mm apart, 12 mm
// inside the chosen edge (0 top, 1 left, 2 right, 3 the long edge), and a
// 3 mm tick at the middle of that edge.
struct BindingHole {
    POINT centre;
};
std::vector<BindingHole> BindingHolePlaces(const PaperLook &look, int edge, bool landscape);
void DrawBindingHoles(CFDC &device, const PaperLook &look, int edge, bool landscape);

// Four red triangles on the corners of a template picture, pointing out.
void DrawTemplateCorners(CFDC &device, const RECT &picture);

} // namespace designer
