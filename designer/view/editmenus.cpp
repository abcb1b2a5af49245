/*
 * Picks the context menu that suits the state of the canvas and builds the entries of a given
 * menu. ChooseContextMenu tests the situation from the most to the least pressing condition and
 * returns at the first match. ContextMenuItems turns such a menu number into an ordered list of
 * ids and texts, with lists used by several menus built by helpers. The two functions share no
 * state, only the ContextMenu numbers.
 */
#include "designer/view/editmenus.h"

namespace designer {

namespace {

// Print types the menus tell apart.
constexpr int kPrintData = 0;
constexpr int kPrintGrid = 8;
constexpr int kPrintTable = 9;
constexpr int kPrintChart = 10;
constexpr int kPrintCross = 11;
constexpr int kPrintTile = 12;
constexpr int kPrintLast = 13;

constexpr int kLayoutSticker = 1;
constexpr int kLayoutLadder = 2;

MenuItem item(int id, const char16_t *text)
{
    return MenuItem{id, QString::fromUtf16(text)};
}

std::vector<MenuItem> lockItems()
{
    return {item(32800, u"選択ロック（一回毎）"), item(32792, u"追加選択ロック"),
            item(32793, u"選択ロック全解除")};
}

// Appends in place and returns the same list, so chained calls add their entries from left to
// right. The right side must be another list, since a vector cannot insert its own range.
std::vector<MenuItem> &operator<<(std::vector<MenuItem> &items, const std::vector<MenuItem> &more)
{
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// The form menus 196-198: the tools, the layout settings, paste and tag search.
std::vector<MenuItem> formItems(int menu)
{
    std::vector<MenuItem> items{item(32770, u"解除"), item(32795, u"移動"),
                                item(32799, u"ズーム"), item(0, u""),
                                item(32791, u"用紙設定")};
    if (menu == ContextMenu::kLadder)
        items << std::vector<MenuItem>{item(32838, u"ラダー領域設定"),
                                       item(7001, u"ラダーグループ設定")};
    else if (menu == ContextMenu::kSticker)
        items.push_back(item(32822, u"シールタイプ設定"));
    items << std::vector<MenuItem>{item(0, u""), item(57637, u"貼り付け(&P)"),
                                   item(32864, u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け"),
                                   item(32845, u"Tag検索")};
    // The ladder menu ends without the lock entries: it has 5 + 2 + 4 = 11 entries, while the
    // sticker menu has 5 + 1 + 4 + 4 = 14.
    if (menu != ContextMenu::kLadder)
        items << std::vector<MenuItem>{item(0, u"")} << lockItems();
    return items;
}

} // namespace

// The order of the tests is the priority: a free line being drawn suppresses the menu, and the
// hand or zoom tool wins over any selection.
int ChooseContextMenu(const ContextSituation &s)
{
    if (s.freeLineDrawing)
        return ContextMenu::kNone;
    if (s.handOrZoomTool)
        return ContextMenu::kHandZoom;
    if (s.selected == 1) {
        switch (s.printType) {
        // This returns at once, so a single object of type 0 gets no menu even in tile mode.
        case kPrintData: return ContextMenu::kNone;
        case kPrintGrid: return ContextMenu::kGrid;
        case kPrintTable:
        case kPrintCross: return ContextMenu::kTable;
        case kPrintChart: return ContextMenu::kChart;
        case kPrintTile: return ContextMenu::kTile;
        default:
            // Types 8 to 12 have their own cases, so 1 to 7 and 13 get the object menu; 14 or -1
            // gets none.
            return s.printType >= 1 && s.printType <= kPrintLast ? ContextMenu::kObjects
                                                                 : ContextMenu::kNone;
        }
    }
    // With several objects selected their print types no longer matter.
    if (s.selected > 1)
        return ContextMenu::kObjects;
    // Reached with nothing selected; tile mode outranks the layout mode.
    if (s.tileMode)
        return ContextMenu::kTile;
    if (s.layoutMode == kLayoutLadder)
        return ContextMenu::kLadder;
    if (s.layoutMode == kLayoutSticker)
        return ContextMenu::kSticker;
    return ContextMenu::kForm;
}

std::vector<MenuItem> ContextMenuItems(int menu)
{
    const MenuItem properties = item(32801, u"プロパティ（&P）");
    const MenuItem copy = item(57634, u"コピー（&C）");
    const MenuItem paste = item(57637, u"貼り付け(&P)");
    const MenuItem remove = item(57632, u"削除（&D）");
    // Id 0 marks a separator rather than a command.
    const MenuItem separator = item(0, u"");
    std::vector<MenuItem> items;
    switch (menu) {
    case ContextMenu::kObjects:
        // Id 32770 reads differently here than in the form menus, so the id, not the text,
        // identifies a command.
        items = {properties, item(32770, u"選択"), item(32940, u"格子に合わせる"), separator,
                 copy, paste, item(32948, u"複写"), remove, separator,
                 item(32852, u"グループ設定"), item(32854, u"グループ解除"),
                 item(32856, u"カラム幅調整"), separator};
        items << lockItems() << std::vector<MenuItem>{
            separator, item(32820, u"テキストオブジェクトに切り替え"),
            item(32846, u"Tag名をCSVタイトル欄から取得")};
        break;
    case ContextMenu::kHandZoom:
        items = {item(32770, u"解除"), item(32795, u"移動"), item(32799, u"ズーム")};
        break;
    case ContextMenu::kGrid:
        items = {properties, copy, paste, remove, separator, item(152, u"列の挿入"),
                 item(153, u"列の削除"), separator};
        items << lockItems();
        break;
    case ContextMenu::kTable:
        items = {properties, remove, separator, item(157, u"タイトル列の挿入"),
                 item(158, u"タイトル列の削除"), item(152, u"列の挿入"), item(153, u"列の削除"),
                 item(32945, u"列の移動"), item(32856, u"カラム幅調整"), separator};
        items << lockItems();
        break;
    case ContextMenu::kChart:
        items = {properties, item(32849, u"ｸﾞﾗﾌ種類（&S）"), copy, paste, remove, separator};
        items << lockItems();
        break;
    case ContextMenu::kTile:
        items = {remove, item(32967, u"タイル追加")};
        break;
    case ContextMenu::kLadder:
    case ContextMenu::kSticker:
    case ContextMenu::kForm:
        items = formItems(menu);
        break;
    // An unlisted menu number yields an empty list.
    default:
        break;
    }
    return items;
}

} // namespace designer
