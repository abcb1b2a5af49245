#pragma once
// The item information of the status bar: what the four item panes say about
// the selected object, or about the form's data options when nothing is
// selected. The texts are made from plain values (ItemInfoInput) so that they
// can be checked kind by kind; CollectItemInfo reads those values from the
// engine's selection.

#include <QString>

#include <array>
#include <optional>

class CShowCtrl;

namespace designer {

// The name of a display-page code in pane 2; empty for other codes.
QString PageDisplayName(int mode);
// The name of a ladder section in pane 4; empty for other codes.
QString GroupPositionName(int section);

// The values the panes are made from.
struct ItemInfoInput {
    int selected = 0;           // number of selected objects
    int kind = 0;               // object kind of the single selected object
    int layoutMode = 0;         // 0 normal, 1 sticker, 2 ladder, 4 cross-tab
    QString tag;
    QString secondText;         // a shape's condition, a field's picture, ...
    int pageDisplay = 0;
    int section = -1;           // ladder section code
    // Grids.
    int gridRows = 0;
    int gridColumns = 0;
    int gridPage = 0;           // 0 top page, 1 every break, 2 last page, 3 all pages
    bool gridHidden = false;
    bool gridPacksRows = false;
    // Tables and cross tables.
    int totalArea = -1;         // 0 last only, 1 every page, 2 breaks and last page
    int columns = 0;
    bool subCrossTable = false;
    int columnArea = -1;        // picked column: 0 title, 1 detail, 2 total; -1 none
    int columnNumber = 0;
    // Charts.
    bool chartByRows = false;
    QString chartDataName;
    int chartRow = 0;
    // The form's data options (nothing selected).
    std::array<int, 4> shiftColumns{-1, -1, -1, -1};
    std::array<int, 4> breakColumns{-1, -1, -1, -1};
    int stickerCountColumn = 0;
    bool topFormEveryBreak = false;
    int skippedRows = 0;
    bool firstRowTitles = false;
    QString importMacro;
};

// Pane texts 1 to 4; a pane without a value is left as it was (after the
// clearing of a full refresh: empty).
using ItemInfoTexts = std::array<std::optional<QString>, 4>;

// The panes for the selection. partial 1 refreshes only the ladder section.
ItemInfoTexts FormatItemInfo(const ItemInfoInput &input, int partial = 0);

// The values of the engine's selection and form.
ItemInfoInput CollectItemInfo(CShowCtrl &engine);

} // namespace designer
