#pragma once
// The canvas's context menus: which menu fits the situation at a right click,
// and the items (command id and text) of each menu. The view enables and
// ticks each item by the command's update rule.

#include <QString>

#include <vector>

namespace designer {

// Menu resources by situation.
namespace ContextMenu {
constexpr int kNone = 0;
constexpr int kObjects = 133;     // one plain object or several objects
constexpr int kHandZoom = 152;    // a hand or zoom tool is active
constexpr int kGrid = 154;
constexpr int kTable = 156;       // a table or a cross table
constexpr int kLadder = 196;      // nothing selected on a ladder form
constexpr int kSticker = 197;     // nothing selected on a sticker form
constexpr int kForm = 198;        // nothing selected on other forms
constexpr int kChart = 233;
constexpr int kTile = 260;        // a tile, or nothing selected in tile mode
} // namespace ContextMenu

struct ContextSituation {
    bool freeLineDrawing = false;
    bool handOrZoomTool = false;
    int selected = 0;             // number of selected objects
    int printType = -1;           // of the single selected object
    bool tileMode = false;
    int layoutMode = 0;           // 0 normal, 1 sticker, 2 ladder, 4 cross-tab
};

// The menu for the situation; kNone for a data object or while a free line
// is being drawn.
int ChooseContextMenu(const ContextSituation &situation);

struct MenuItem {
    int id = 0;                   // 0 a separator
    QString text;
};
std::vector<MenuItem> ContextMenuItems(int menu);

} // namespace designer
